// The display image tool: "generate <folder>" draws the images at build time, "install
// <data root>" copies the built images into a data root.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "tools/DisplayImageGenerator.h"
#include "tools/DisplayImageInstaller.h"

int main(int argc, char* argv[]) {
  if (argc != 3 || (std::strcmp(argv[1], "generate") != 0 && std::strcmp(argv[1], "install") != 0)) {
    std::fprintf(stderr, "usage: %s generate <folder> | install <data root>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path target = argv[2];
  if (std::strcmp(argv[1], "install") == 0) return InstallDisplayImages(target) ? 0 : 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  return GenerateDisplayImages(target) ? 0 : 1;
}
