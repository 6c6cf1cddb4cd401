// The display image tool: "generate <data root>" draws the images at build time into a data
// root of the build's own, "install [<data root>]" copies them from there into a data root, the
// program's own when none is named.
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

int main(int argc, char* argv[]) {
  const bool install = argc >= 2 && std::strcmp(argv[1], "install") == 0;
  const bool generate = argc == 3 && std::strcmp(argv[1], "generate") == 0;
  if (!generate && !(install && argc <= 3)) {
    std::fprintf(stderr, "usage: %s generate <data root> | install [<data root>]\n", argv[0]);
    return 2;
  }
  if (install) {
    if (argc == 3) return InstallDisplayImages(argv[2]) ? 0 : 1;
    const auto commonAppData = platform::CommonAppDataFolder();
    return commonAppData && InstallDisplayImages(qv::DataRootIn(*commonAppData)) ? 0 : 1;
  }
  const std::filesystem::path target = argv[2];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  return GenerateDisplayImages(target) ? 0 : 1;
}
