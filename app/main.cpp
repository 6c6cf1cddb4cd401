// The program's entry: the Qt application, then the application object's run.
#include <QApplication>
#include <string>

#include "app/ProgramName.h"
#include "app/QuorvantrixApp.h"
#include "platform/Cp2110Library.h"
#include "platform/HidapiDevice.h"
#include "platform/KnownFolders.h"
#include "platform/QtText.h"
#include "platform/QtTranslations.h"
#include "platform/TerminationSignals.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(platform::ToQString(qv::kProgramName));
  platform::InstallQtTranslations();
  platform::EndOnTermination();
  // The recorder's CP2110 bridge, reached through hidapi.
  platform::HidapiBus hidBus;
  platform::Cp2110Library recorderLibrary(hidBus);
  CQuorvantrixApp app(platform::ProgramFolder(), recorderLibrary);
  return app.Run();
}
