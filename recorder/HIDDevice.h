// The byte pipe to the recorder through its CP2110 USB bridge: finds, opens, configures and
// closes the bridge and reads and writes bytes. It knows nothing of the recorder's protocol.
#pragma once

#include <cstdint>
#include <span>

#include "platform/HidUartLibrary.h"

class CHIDDevice {
 public:
  static constexpr std::uint16_t kVendorId = 0x10C4;
  static constexpr std::uint16_t kRecorderProductId = 0x8761;

  // `library` must outlive the object.
  explicit CHIDDevice(platform::HidUartLibrary& library) : m_library(library) {}
  virtual ~CHIDDevice();
  CHIDDevice(const CHIDDevice&) = delete;
  CHIDDevice& operator=(const CHIDDevice&) = delete;

  // Index of the first matching bridge whose serial number can be read, or -1.
  int FindDevice(std::uint16_t productId);
  bool Open(int deviceIndex, std::uint16_t productId);
  // A close ends a failed exchange: what the recorder still sends of it is discarded before the
  // next request goes out, so that it cannot be taken for that request's answer.
  bool Close();
  // 230400 baud, 8N1, no flow control, confirmed by reading the configuration back.
  bool ConfigureUart();
  bool SetTimeouts();
  bool FlushBuffers();
  int ReadByte(std::uint8_t& byte);
  // Reads until the buffer is full or `timeoutMs` have passed since the call began.
  int Read(std::span<std::uint8_t> buffer, std::uint32_t timeoutMs);
  // Discards first what a failed exchange left on the way (see Close).
  int Write(std::span<const std::uint8_t> data);

  // A handle is set and the library still reports the bridge open.
  bool IsOpen();

 protected:
  // Closes a bridge that works, to open it again at once: no exchange failed, and nothing is
  // discarded before the next request.
  bool CloseToReopen();
  // An exchange failed with the bridge left open (a garbled reply on the file-system channel):
  // what the recorder still sends of it is discarded before the next request, as after Close.
  void DiscardBeforeNextRequest() { m_discardBeforeWrite = true; }

 private:
  // Drops what has come and what still comes until the line has been quiet for a while.
  void DiscardArriving();

  platform::HidUartLibrary& m_library;
  platform::HidUartHandle m_handle = nullptr;
  bool m_discardBeforeWrite = false;
};
