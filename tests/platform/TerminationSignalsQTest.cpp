// A stop request from the system (SIGTERM) while a message box waits for its user: the box
// answers as if closed, and every later box and dialog too, at once, so that the program ends.
// The test owns its process: once the request came, no event loop of it runs again.
#include <signal.h>

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/Prompt.h"
#include "platform/TerminationSignals.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// Where the program would wait for its user after all, this answers in the user's place, with the
// answer that a stop must never give, so that the test fails instead of hanging. It counts passes
// of the event loop, never time: the request is handled in the pass after it was raised.
class StandInUser : public QObject {
 public:
  StandInUser() { m_passes.start(0, this); }

 protected:
  void timerEvent(QTimerEvent*) override {
    if (++m_count < kPatience) return;
    m_count = 0;
    QWidget* window = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::Retry, QMessageBox::Ok}) {
        if (QAbstractButton* button = box->button(answer)) return button->click();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->accept();
    }
  }

 private:
  static constexpr int kPatience = 1000;
  QBasicTimer m_passes;
  int m_count = 0;
};

}  // namespace

class TerminationSignalsQTest : public QObject {
  Q_OBJECT

 private slots:
  void aStopRequestAnswersTheOpenBoxAndEveryLaterOneAsClosed() {
    platform::EndOnTermination();
    StandInUser user;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QCOMPARE(platform::MessageBox(u"Sie haben Einstellungen geändert.\nSollen diese auf dem Gerät gespeichert werden?", u"Frage",
                                  PromptIcon::Question, PromptButtons::YesNoCancel),
             PromptAnswer::Cancel);
    QCOMPARE(platform::MessageBox(u"Weiter?", u"Frage", PromptIcon::Question, PromptButtons::YesNo), PromptAnswer::No);
    QCOMPARE(platform::MessageBox(u"Erneut versuchen?", u"Fehler", PromptIcon::Error, PromptButtons::RetryCancel),
             PromptAnswer::Cancel);
    QDialog dialog;
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  }
};

QTEST_MAIN(TerminationSignalsQTest)
#include "TerminationSignalsQTest.moc"
