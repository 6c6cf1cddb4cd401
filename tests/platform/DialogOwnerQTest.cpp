// The window that each message box and dialog of the program belongs to, opened for real while
// a stand-in for the main dialog runs modally: the active window, a window of the dialog
// included; while another program has the focus, the modal dialog itself, so that the box still
// stands above the program's window and not somewhere behind it.
#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include "platform/Dialogs.h"
#include "platform/Prompt.h"
#include "platform/ReportPreview.h"
#include "tests/support/WindowSystem.h"

namespace {

enum class Kind { MessageBox, OpenFile, SaveFile, Folder, Print, ReportPreview };
enum class Focus { WindowOfTheDialog, AnotherProgram };

void Open(Kind kind) {
  switch (kind) {
    case Kind::MessageBox: platform::MessageBox(u"Text", u"Hinweis", platform::PromptIcon::Information); break;
    case Kind::OpenFile: platform::OpenFileDialog({}); break;
    case Kind::SaveFile: platform::SaveFileDialog({}); break;
    case Kind::Folder: platform::ChooseFolderDialog(u"Ordner", {}); break;
    case Kind::Print: {
      QPrinter printer;
      platform::PrintPages pages;
      platform::PrintDialog(printer, pages);
      break;
    }
    case Kind::ReportPreview: {
      platform::ReportDocument document;
      document.pageWidth = 210.0;
      document.pageHeight = 297.0;
      document.pages.resize(1);
      platform::ShowReportPreview(document, {}, nullptr);
      break;
    }
  }
}

}  // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Focus)

class DialogOwnerQTest : public QObject {
  Q_OBJECT

 private slots:
  void eachBelongsToTheRunningDialog_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Focus>("focus");
    const std::pair<Kind, const char*> kinds[] = {{Kind::MessageBox, "message box"}, {Kind::OpenFile, "open file"},
                                                  {Kind::SaveFile, "save file"},     {Kind::Folder, "folder"},
                                                  {Kind::Print, "print"},            {Kind::ReportPreview, "report preview"}};
    for (const auto& [kind, name] : kinds) {
      QTest::addRow("%s, a window of the dialog active", name) << kind << Focus::WindowOfTheDialog;
      QTest::addRow("%s, another program in front", name) << kind << Focus::AnotherProgram;
    }
  }
  void eachBelongsToTheRunningDialog() {
    QFETCH(Kind, kind);
    QFETCH(Focus, focus);
    QDialog dialog;
    dialog.resize(400, 300);
    QWidget window(&dialog, Qt::Window);
    window.resize(200, 100);
    QWidget* owner = nullptr;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      // Ended whatever the test finds, so that a failure cannot leave it waiting.
      const auto end = qScopeGuard([&dialog] { dialog.done(QDialog::Rejected); });
      if (focus == Focus::WindowOfTheDialog) {
        window.show();
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &window);
      } else {
        qvtest::FocusToAnotherProgram();
        QCOMPARE(QApplication::activeWindow(), nullptr);
      }
      QTimer::singleShot(0, [&] {
        auto* opened = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (opened == nullptr || opened == &dialog) return;
        shown = true;
        owner = opened->parentWidget();
        opened->reject();
      });
      Open(kind);
    });
    dialog.exec();
    QVERIFY(shown);
    QCOMPARE(owner, focus == Focus::WindowOfTheDialog ? &window : static_cast<QWidget*>(&dialog));
  }
};

QTEST_MAIN(DialogOwnerQTest)
#include "DialogOwnerQTest.moc"
