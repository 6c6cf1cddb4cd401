// The recorder object: everything the recorder speaks over the transport, and the state that
// the recorder operations share (listings, upload queues, firmware version, flags the pages test).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "recorder/DirFileDef.h"
#include "recorder/HIDDevice.h"
#include "recorder/LocalDateTime.h"

class CQVDevice : public CHIDDevice {
 public:
  // Versions and voltages compare as 32-bit floats, as the recorder reports them.
  static constexpr float kNoVersion = -1.0f;            // no answer: no version or voltage known
  static constexpr float kVersionNewLayout = 1.06f;     // below: old parameter-record layout
  static constexpr float kVersionLongRecord = 1.27f;    // from here: 1102-byte parameter record
  static constexpr float kVersionUploadFirst = 1.28f;   // from here: upload before flashing
  static constexpr float kVersionCurrent = 1.42f;       // the firmware the program brings
  static constexpr float kMinBatteryVolts = 4.4f;       // lowest voltage for reading or writing settings
  static constexpr int kLanguageCount = 15;

  explicit CQVDevice(platform::HidUartLibrary& library) : CHIDDevice(library) {}
  ~CQVDevice() override = default;

  // Finds, opens and configures the recorder's bridge; forgets the firmware version.
  bool Connect();

  // One-byte commands; each connects when needed.
  float GetVersion();
  float GetBatteryVoltage();
  bool SetDateTime(const qv::LocalDateTime& dateTime);
  bool Restart();

  std::vector<DIRFILEDEF> m_copiedFiles;
  float m_firmwareVersion = kNoVersion;
  int m_uploadBytes = 0;
  std::vector<UPLOADFILEDEF> m_uploadFiles;
  std::vector<DIRFILEDEF> m_rootFiles;
  std::vector<DIRFILEDEF> m_rootDirs;
  std::vector<DIRFILEDEF> m_rootMeasFiles;
  std::vector<DIRFILEDEF> m_dirFiles;
  std::array<std::vector<DIRFILEDEF>, kLanguageCount> m_langDirFiles;
  std::array<std::vector<UPLOADFILEDEF>, kLanguageCount> m_langUploadFiles;
  bool m_awake = false;
  int m_progressTotal = 1;
  int m_progressDone = 0;
  bool m_settingsRead = false;
  bool m_settingsChanged = false;
  bool m_restartNeeded = false;
  bool m_markedForDeletion = false;

 protected:
  // The bridge is open, or Connect opened it.
  bool ConnectIfNeeded() { return IsOpen() || Connect(); }
  // Writes the whole request and reads a reply that fills `reply` within `timeoutMs`.
  bool Exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply, std::uint32_t timeoutMs);
};
