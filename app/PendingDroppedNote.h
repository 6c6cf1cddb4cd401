// The note that taking another recorder's settings gave up what was still to be written to the
// recorder held before.
#pragma once

#include <string>

namespace qv {

// Tells it when changes or marks were `pending` for the recorder `heldBefore` and the settings
// held now are another recorder's, `heldNow`.
void TellIfPendingWasDropped(bool pending, const std::u16string& heldBefore, const std::u16string& heldNow);

}  // namespace qv
