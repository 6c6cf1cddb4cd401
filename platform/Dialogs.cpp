// File, folder and print dialogs through Qt Widgets, or through the dialogs a test installed.
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "platform/DialogOwner.h"
#include "platform/QtText.h"

namespace platform {
namespace {

// Null while no test has installed dialogs, which selects the Qt dialogs.
Dialogs* g_dialogs = nullptr;

// Qt's filter text: "XML Files (*.xml);;All Files (*)".
QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  // Each filter becomes "label (patterns)"; an empty filter list gives an empty filter text.
  for (const FileFilter& filter : filters) parts << ToQString(filter.label) + QStringLiteral(" (") + ToQString(filter.patterns) + QStringLiteral(")");
  return parts.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(DialogOwner(), ToQString(request.title), PathToQString(request.folder), FilterText(request.filters));
  dialog.setAcceptMode(mode);
  // Saving accepts a name that does not exist yet; opening accepts only an existing file.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.defaultSuffix.empty()) dialog.setDefaultSuffix(ToQString(request.defaultSuffix));
  if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
  // A rejected dialog or one with no selected file both count as cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return PathFromQString(dialog.selectedFiles().front());
}

}  // namespace

std::optional<std::filesystem::path> OpenFileDialog(const FileDialogRequest& request) {
  // Installed dialogs take precedence over Qt for every call below.
  if (g_dialogs != nullptr) return g_dialogs->OpenFile(request);
  return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> SaveFileDialog(const FileDialogRequest& request) {
  if (g_dialogs != nullptr) return g_dialogs->SaveFile(request);
  return RunFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<std::filesystem::path> ChooseFolderDialog(std::u16string_view title, const std::filesystem::path& start) {
  if (g_dialogs != nullptr) return g_dialogs->ChooseFolder(title, start);
  const QString folder = QFileDialog::getExistingDirectory(DialogOwner(), ToQString(title), PathToQString(start));
  // getExistingDirectory returns an empty string when cancelled.
  if (folder.isEmpty()) return std::nullopt;
  return PathFromQString(folder);
}

bool PrintDialog(QPrinter& printer, PrintPages& pages) {
  if (g_dialogs != nullptr) return g_dialogs->SetUpPrinter(printer, pages);
  QPrintDialog dialog(&printer, DialogOwner());
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  // A page range is offered only when there is more than one page to choose from.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages.maxPage > pages.minPage);
  dialog.setMinMax(pages.minPage, pages.maxPage);
  dialog.setFromTo(pages.fromPage, pages.toPage);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Any choice other than a page range, such as all pages, is reported as the full
  // minPage..maxPage range.
  if (printer.printRange() == QPrinter::PageRange) {
    pages.fromPage = printer.fromPage();
    pages.toPage = printer.toPage();
  } else {
    pages.fromPage = pages.minPage;
    pages.toPage = pages.maxPage;
  }
  return true;
}

bool PrinterAvailable() {
  if (g_dialogs != nullptr) return g_dialogs->PrinterAvailable();
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// No ownership is taken: the caller must keep `dialogs` alive while it is installed and restore
// the previous value afterwards.
Dialogs* InstallDialogs(Dialogs* dialogs) {
  Dialogs* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

}  // namespace platform
