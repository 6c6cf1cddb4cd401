// The application object: the program's start-up steps in their order (profile root, data
// folders, language container and UI texts, key table), the main dialog run modally, and the
// orderly stop that frees the language container.
#pragma once

#include <filesystem>

#include "platform/HidUartLibrary.h"
#include "platform/MuiLoader.h"

class CQuorvantrixApp {
 public:
  // `programFolder`: the folder whose language container the program loads, its own.
  // `recorderLibrary`: the HID-to-UART library the recorder is reached through; it must outlive
  // the application object.
  CQuorvantrixApp(std::filesystem::path programFolder, platform::HidUartLibrary& recorderLibrary);

  // InitInstance, then ExitInstance; returns the program's exit code.
  int Run();

  // The start-up steps, then the main dialog until it closes. A step that fails shows its
  // message, and the start ends there.
  void InitInstance();

  // Frees the language container. Returns 1 when the start failed or the container could not
  // be freed, else 0.
  int ExitInstance();

 private:
  void SetProfileRoot();
  bool CreateDataRoot();
  bool CreateDataFolders();
  bool LoadResourceContainer();
  // The place of the main dialog: constructed here and run modally until it closes. False when
  // it could not open.
  bool RunMainDialog();

  std::filesystem::path m_programFolder;
  platform::HidUartLibrary& m_recorderLibrary;
  std::filesystem::path m_commonAppDataFolder;
  platform::MuiLibrary m_container;
  bool m_startFailed = false;
};
