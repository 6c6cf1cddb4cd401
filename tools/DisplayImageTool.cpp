// The display image tool: "generate <data root>" draws the images at build time into a data
// root of the build's own, "install [<data root>]" copies them from there into a data root, the
// program's own when none is named. A failure says why on standard error and ends with code 1.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/KnownFolders.h"
#include "tools/DisplayImageGenerator.h"
#include "tools/DisplayImageInstaller.h"

namespace {

int Finish(const char* program, const ToolResult& result) {
  if (result) return 0;
  std::fprintf(stderr, "%s: %s\n", program, result.error.c_str());
  return 1;
}

// Without a data root the program's own is the target, looked up (and its parent folder made)
// only once there is something to install.
ToolResult Install(const char* dataRoot) {
  if (dataRoot != nullptr) return InstallDisplayImages(dataRoot);
  if (ToolResult found = FindDisplayImages(); !found) return found;
  const auto commonAppData = platform::CommonAppDataFolder();
  if (!commonAppData) return {"cannot find or create the application data folder (XDG data home)"};
  return InstallDisplayImages(qv::DataRootIn(*commonAppData));
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool install = argc >= 2 && std::strcmp(argv[1], "install") == 0;
  const bool generate = argc == 3 && std::strcmp(argv[1], "generate") == 0;
  // An empty data root (a script's unset variable) names no folder; taken as a path, it would
  // fill the folder the tool happens to run in.
  const bool emptyRoot = argc == 3 && argv[2][0] == '\0';
  if ((!generate && !(install && argc <= 3)) || emptyRoot) {
    std::fprintf(stderr, "usage: %s generate <data root> | install [<data root>]\n", argv[0]);
    return 2;
  }
  if (install) return Finish(argv[0], Install(argc == 3 ? argv[2] : nullptr));
  const std::filesystem::path target = argv[2];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  return Finish(argv[0], GenerateDisplayImages(target));
}
