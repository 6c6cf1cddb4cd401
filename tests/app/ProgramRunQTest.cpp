// The built program itself, started offscreen with temporary XDG homes (the display images
// installed in the data root) from a folder other than its own: it finds its language container
// beside itself, starts, shows its main dialog and ends with exit code 0 when the system asks it
// to stop.
#include <signal.h>

#include <QProcess>
#include <QtTest>
#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tools/DisplayImageInstaller.h"

class ProgramRunQTest : public QObject {
  Q_OBJECT

 private slots:
  void startsShowsItsWindowAndStopsWhenAsked() {
    qvtest::TempFolder temp;
    QVERIFY(InstallDisplayImages(temp.Path() / "data" / "Quorvantrix"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", QString::fromStdString((temp.Path() / "data").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((temp.Path() / "config").string()));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(temp.Path().string()));
    program.setProgram(QStringLiteral(QV_PROGRAM));
    // The program starts with the stop request blocked, so it waits until the program takes it.
    // The program handles it in its first event loop, which in a start without failure is the
    // main dialog's, entered once the dialog shows; a failure's message box would end the start
    // with exit code 1 instead.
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
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(std::filesystem::is_directory(temp.Path() / "data" / "Quorvantrix" / "Segami" / "Fedresu"));
  }
};

QTEST_GUILESS_MAIN(ProgramRunQTest)
#include "ProgramRunQTest.moc"
