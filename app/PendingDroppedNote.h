// The note that taking another recorder's settings gave up what was still to be written to the
// recorder held before.
#pragma once

#include <string>

namespace qv {

// What was still to be written to the recorder held before.
struct Pending {
  bool changes = false;
  bool marks = false;
};

// Tells what was `pending` for the recorder `heldBefore` when the settings held now are another
// recorder's, `heldNow`.
void TellIfPendingWasDropped(Pending pending, const std::u16string& heldBefore, const std::u16string& heldNow);

}  // namespace qv
