// Result codes of the recorder's framed file-system channel and the reply buffer they are read into.
#pragma once

#include <array>
#include <cstdint>

// What a reply came to. Error codes are the recorder's two-letter codes before the final CR.
enum DEVREPLY : std::uint8_t {
  DEVREPLY_NONE = 0,          // nothing within the time-out, or a first byte that starts no reply
  DEVREPLY_UNRECOGNISED = 1,  // a reply text that ends in neither the prompt nor a known code
  DEVREPLY_TOOLONG = 2,       // a reply text that does not fit the reply buffer; refused
  DEVREPLY_NOTTAKEN = '-',
  DEVREPLY_ACCEPTED = ':',
  DEVREPLY_DONE = '>',
  DEVREPLY_NU = 247,
  DEVREPLY_FN = 248,
  DEVREPLY_NE = 249,
  DEVREPLY_FO = 250,
  DEVREPLY_RO = 251,
  DEVREPLY_FI = 252,
  DEVREPLY_DF = 253,
  DEVREPLY_CF = 254,
  DEVREPLY_BC = 255,
};

// Negative results of sending a framed command.
enum DEVERROR : int {
  DEVERROR_WAKEUP = -11,
  DEVERROR_NOTACCEPTED = -13,
  DEVERROR_WRITE = -14,
  DEVERROR_NOCONNECTION = -15,
  DEVERROR_FOLDERUNKNOWN = -16,  // a folder change went unanswered and the recorder's folder is not known
};

// The recorder's two-letter codes: the command was refused.
inline bool IsErrorCode(DEVREPLY reply) { return reply >= DEVREPLY_NU; }

using ReplyBuffer = std::array<std::uint8_t, 256>;
