// What the report page's tests share: temporary user folders (data, with the data root in it,
// and configuration), the program's profile there, and message boxes answered by script.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>

#include "base/FolderPaths.h"
#include "platform/Profile.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace qvtest {

struct ReportPageRig {
  TempFolder temp;
  ScriptedPrompt prompt;

  ReportPageRig() {
    qputenv("XDG_DATA_HOME", QByteArray(DataHome().c_str()));
    qputenv("XDG_CONFIG_HOME", QByteArray((Path() / "config").c_str()));
    platform::Profile::SetRegistryKey(u"Quorvantrix", u"Quorvantrix");
    g_DataRoot = DataHome() / "Quorvantrix";
    std::filesystem::create_directories(g_DataRoot);
  }
  ~ReportPageRig() { g_DataRoot.clear(); }
  ReportPageRig(const ReportPageRig&) = delete;
  ReportPageRig& operator=(const ReportPageRig&) = delete;

  std::filesystem::path Path() const { return temp.Path(); }
  std::filesystem::path DataHome() const { return Path() / "data"; }
};

}  // namespace qvtest
