// The message boxes the user sees when no test prompt is installed: the icon and buttons each
// request asks for, the caption, and the answer of every button and of closing the box.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/Prompt.h"

// The three enum types become Qt metatypes so QTest::addColumn and QFETCH can carry them as data
// columns.
Q_DECLARE_METATYPE(platform::PromptIcon)
Q_DECLARE_METATYPE(platform::PromptButtons)
Q_DECLARE_METATYPE(platform::PromptAnswer)

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// What the box showed, seen from inside its own event loop.
struct ShownBox {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Asks through platform::MessageBox and, once the box is up, records it and lets `act` answer it.
PromptAnswer AskAndAnswer(std::u16string_view text, std::u16string_view caption, PromptIcon icon,
                          PromptButtons buttons, ShownBox& shown, const std::function<void(QMessageBox&)>& act) {
  // A zero-delay timer fires only once an event loop runs, which here is the modal loop
  // platform::MessageBox enters, so the box is on screen when the lambda looks for it.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    // The visible QMessageBox among the top-level widgets is the one just shown; hidden ones are
    // passed over.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* shownBox = qobject_cast<QMessageBox*>(window); shownBox != nullptr && shownBox->isVisible()) box = shownBox;
    }
    QVERIFY(box != nullptr);
    shown = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
    act(*box);
  });
  // Returns what platform::MessageBox answers after `act` has clicked or closed the box.
  return platform::MessageBox(text, caption, icon, buttons);
}

}  // namespace

class PromptQTest : public QObject {
  Q_OBJECT

 private slots:
  // The application name is what an empty caption turns into, as anEmptyCaptionIsTheProgramsName
  // checks.
  void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Quorvantrix")); }

  void eachIconIsShown_data() {
    QTest::addColumn<PromptIcon>("icon");
    // Expected icons are plain ints because QMessageBox::Icon has no metatype declared here;
    // PromptIcon::Error shows as QMessageBox::Critical.
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << PromptIcon::None << int(QMessageBox::NoIcon);
    QTest::newRow("information") << PromptIcon::Information << int(QMessageBox::Information);
    QTest::newRow("warning") << PromptIcon::Warning << int(QMessageBox::Warning);
    QTest::newRow("question") << PromptIcon::Question << int(QMessageBox::Question);
    QTest::newRow("error") << PromptIcon::Error << int(QMessageBox::Critical);
  }
  void eachIconIsShown() {
    QFETCH(PromptIcon, icon);
    QFETCH(int, expected);
    ShownBox shown;
    const PromptAnswer answer = AskAndAnswer(u"Datei fehlt", u"Fehler", icon, PromptButtons::Ok, shown,
                                             [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    QCOMPARE(int(shown.icon), expected);
    QCOMPARE(shown.text, QStringLiteral("Datei fehlt"));
    QCOMPARE(shown.caption, QStringLiteral("Fehler"));
    QCOMPARE(answer, PromptAnswer::Ok);
  }

  void anEmptyCaptionIsTheProgramsName() {
    ShownBox shown;
    AskAndAnswer(u"Text", {}, PromptIcon::None, PromptButtons::Ok, shown,
                 [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    QCOMPARE(shown.caption, QStringLiteral("Quorvantrix"));
  }

  // Every button of every set answers as itself; closing answers Cancel where there is one.
  void eachButtonAnswersAsItself_data() {
    QTest::addColumn<PromptButtons>("buttons");
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<int>("clicked");  // 0: the box is closed without a button
    QTest::addColumn<PromptAnswer>("answer");
    // The flags are ints so a row can combine them with | and compare them with the box's
    // standardButtons().
    const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes, no = QMessageBox::No,
              retry = QMessageBox::Retry;
    QTest::newRow("OK: OK") << PromptButtons::Ok << ok << ok << PromptAnswer::Ok;
    // A box with only OK answers Ok when closed, while every set with Cancel answers Cancel;
    // Yes/No has no closed row.
    QTest::newRow("OK: closed") << PromptButtons::Ok << ok << 0 << PromptAnswer::Ok;
    QTest::newRow("OK/Cancel: OK") << PromptButtons::OkCancel << (ok | cancel) << ok << PromptAnswer::Ok;
    QTest::newRow("OK/Cancel: Cancel") << PromptButtons::OkCancel << (ok | cancel) << cancel << PromptAnswer::Cancel;
    QTest::newRow("OK/Cancel: closed") << PromptButtons::OkCancel << (ok | cancel) << 0 << PromptAnswer::Cancel;
    QTest::newRow("Yes/No: Yes") << PromptButtons::YesNo << (yes | no) << yes << PromptAnswer::Yes;
    QTest::newRow("Yes/No: No") << PromptButtons::YesNo << (yes | no) << no << PromptAnswer::No;
    QTest::newRow("Yes/No/Cancel: Yes") << PromptButtons::YesNoCancel << (yes | no | cancel) << yes << PromptAnswer::Yes;
    QTest::newRow("Yes/No/Cancel: No") << PromptButtons::YesNoCancel << (yes | no | cancel) << no << PromptAnswer::No;
    QTest::newRow("Yes/No/Cancel: Cancel")
        << PromptButtons::YesNoCancel << (yes | no | cancel) << cancel << PromptAnswer::Cancel;
    QTest::newRow("Yes/No/Cancel: closed") << PromptButtons::YesNoCancel << (yes | no | cancel) << 0 << PromptAnswer::Cancel;
    QTest::newRow("Retry/Cancel: Retry") << PromptButtons::RetryCancel << (retry | cancel) << retry << PromptAnswer::Retry;
    QTest::newRow("Retry/Cancel: Cancel")
        << PromptButtons::RetryCancel << (retry | cancel) << cancel << PromptAnswer::Cancel;
    QTest::newRow("Retry/Cancel: closed") << PromptButtons::RetryCancel << (retry | cancel) << 0 << PromptAnswer::Cancel;
  }
  void eachButtonAnswersAsItself() {
    QFETCH(PromptButtons, buttons);
    QFETCH(int, shownButtons);
    QFETCH(int, clicked);
    QFETCH(PromptAnswer, answer);
    ShownBox shown;
    const PromptAnswer given = AskAndAnswer(u"Weiter?", {}, PromptIcon::Question, buttons, shown, [&](QMessageBox& box) {
      if (clicked == 0) {
        box.close();
      } else {
        // The int from the data column is turned back into the standard button whose push button
        // is clicked.
        box.button(QMessageBox::StandardButton(clicked))->click();
      }
    });
    // Checks that the box offered exactly the set's buttons, not merely that the clicked one
    // existed.
    QCOMPARE(int(shown.buttons), shownButtons);
    QCOMPARE(given, answer);
  }
};

// QTEST_MAIN supplies main, creating the application object before the slots run in declaration
// order, each _data slot feeding the slot of the same name.
QTEST_MAIN(PromptQTest)
#include "PromptQTest.moc"
