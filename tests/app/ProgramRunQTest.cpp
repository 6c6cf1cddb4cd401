// The built program itself, started offscreen with temporary XDG homes from a folder other than
// its own: it finds its language container beside itself, starts and ends when the system asks it
// to stop, also while a message box waits for its user.
#include <signal.h>

#include <QProcess>
#include <QtTest>
#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tools/DisplayImageInstaller.h"

namespace {

// Starts the program with the stop request already sent, and waits until it has ended. The
// request is blocked until the program takes it, and the program handles it in its first event
// loop: the main dialog's in a start without failure, the failure's message box otherwise, both
// of which would wait for a user forever.
void RunAndStop(const std::filesystem::path& temp, QProcess& program) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_DATA_HOME", QString::fromStdString((temp / "data").string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((temp / "config").string()));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(temp.string()));
  program.setProgram(QStringLiteral(QV_PROGRAM));
  program.setChildProcessModifier([] {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  });
  program.start();
  QVERIFY(program.waitForStarted());
  QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
  QVERIFY(program.waitForFinished(300000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

}  // namespace

class ProgramRunQTest : public QObject {
  Q_OBJECT

 private slots:
  void startsShowsItsWindowAndStopsWhenAsked() {
    qvtest::TempFolder temp;
    QVERIFY(InstallDisplayImages(temp.Path() / "data" / "Quorvantrix"));
    QProcess program;
    RunAndStop(temp.Path(), program);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(std::filesystem::is_directory(temp.Path() / "data" / "Quorvantrix" / "Segami" / "Fedresu"));
  }

  // A data root without the display images: the start's one message box is open when the
  // request is handled, and the program ends as a failed start.
  void aStartWithoutDisplayImagesStopsWhenAskedWhileItsMessageShows() {
    qvtest::TempFolder temp;
    QProcess program;
    RunAndStop(temp.Path(), program);
    QCOMPARE(program.exitCode(), 1);
  }
};

QTEST_GUILESS_MAIN(ProgramRunQTest)
#include "ProgramRunQTest.moc"
