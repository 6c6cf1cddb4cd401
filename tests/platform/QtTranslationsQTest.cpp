// Qt's own texts for a user whose UI language is German: the message boxes' standard buttons
// and the file dialog's controls.
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "platform/Prompt.h"
#include "platform/QtTranslations.h"

Q_DECLARE_METATYPE(platform::PromptButtons)

namespace {

using platform::PromptButtons;

// The captions of the buttons that a box of `buttons` shows, without their shortcut marks.
QStringList ButtonCaptions(PromptButtons buttons) {
  QStringList captions;
  QTimer::singleShot(0, [&captions] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    for (QAbstractButton* button : box->buttons()) captions << button->text().remove(u'&');
    box->close();
  });
  platform::MessageBox(u"Weiter?", u"Frage", platform::PromptIcon::Question, buttons);
  captions.sort();
  return captions;
}

}  // namespace

class QtTranslationsQTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(platform::InstallQtTranslations()); }

  void messageBoxButtonsSpeakTheUsersLanguage_data() {
    QTest::addColumn<PromptButtons>("buttons");
    QTest::addColumn<QStringList>("captions");  // sorted
    QTest::newRow("OK") << PromptButtons::Ok << QStringList{"OK"};
    QTest::newRow("OK/Cancel") << PromptButtons::OkCancel << QStringList{"Abbrechen", "OK"};
    QTest::newRow("Yes/No") << PromptButtons::YesNo << QStringList{"Ja", "Nein"};
    QTest::newRow("Yes/No/Cancel") << PromptButtons::YesNoCancel << QStringList{"Abbrechen", "Ja", "Nein"};
    QTest::newRow("Retry/Cancel") << PromptButtons::RetryCancel << QStringList{"Abbrechen", "Wiederholen"};
  }
  void messageBoxButtonsSpeakTheUsersLanguage() {
    QFETCH(PromptButtons, buttons);
    QFETCH(QStringList, captions);
    QCOMPARE(ButtonCaptions(buttons), captions);
  }

  void fileDialogsSpeakTheUsersLanguage() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Suchen in:"));
    QCOMPARE(dialog.labelText(QFileDialog::Reject), QStringLiteral("Abbrechen"));
  }
};

// The user's UI language comes from the locale environment, which Qt reads when it starts.
int main(int argc, char* argv[]) {
  qputenv("LANGUAGE", "de_DE");
  qputenv("LC_ALL", "de_DE.UTF-8");
  QApplication application(argc, argv);
  QtTranslationsQTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "QtTranslationsQTest.moc"
