// File, folder and print dialogs for every part of the program: shown with Qt, or answered by
// dialogs that a test installed. No other code opens one of these dialogs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace platform {

struct FileFilter {
  std::u16string label;     // "XML Files"
  std::u16string patterns;  // "*.xml", several separated by spaces
  bool operator==(const FileFilter&) const = default;
};

struct FileDialogRequest {
  std::u16string title;               // empty: the dialog's own
  std::filesystem::path folder;       // where it opens; empty: the dialog's own choice
  std::u16string fileName;            // the proposed name
  std::vector<FileFilter> filters;    // empty: every file
  std::u16string defaultSuffix;       // added to a typed name that has no extension ("xml")
  bool operator==(const FileDialogRequest&) const = default;
};

// The pages a print dialog offers, and what the user chose.
struct PrintPages {
  int minPage = 1;
  int maxPage = 1;
  int fromPage = 1;  // offered first, and after the dialog the chosen range
  int toPage = 1;
  bool operator==(const PrintPages&) const = default;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> SaveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> ChooseFolder(std::u16string_view title,
                                                            const std::filesystem::path& start) = 0;
  // Lets the user set up `printer` and choose among `pages`; false when the user cancelled.
  virtual bool SetUpPrinter(QPrinter& printer, PrintPages& pages) = 0;
  // Whether the system has a printer to print on.
  virtual bool PrinterAvailable() = 0;
};

// The chosen file or folder; nothing when the user cancelled.
std::optional<std::filesystem::path> OpenFileDialog(const FileDialogRequest& request);
std::optional<std::filesystem::path> SaveFileDialog(const FileDialogRequest& request);
std::optional<std::filesystem::path> ChooseFolderDialog(std::u16string_view title, const std::filesystem::path& start);
bool PrintDialog(QPrinter& printer, PrintPages& pages);
bool PrinterAvailable();

// Installs `dialogs` (nullptr restores the Qt dialogs); returns the previous ones.
Dialogs* InstallDialogs(Dialogs* dialogs);

}  // namespace platform
