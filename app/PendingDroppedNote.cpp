// The note that taking another recorder's settings gave up what was pending for the first.
#include "app/PendingDroppedNote.h"

#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/Prompt.h"

namespace qv {

namespace {

// %1 is the serial number held now, %2 the one held before, and %3 the phrase from WhatWasPending.
constexpr char16_t kPendingDropped[] =
    u"Angeschlossen ist der Quorvantrix mit der Seriennummer %1; seine Einstellungen wurden ausgelesen. %3 für den "
    u"Quorvantrix mit der Seriennummer %2 wurden verworfen.";

// Called only with at least one flag set. Without marks only changes were pending, without changes
// only marks, otherwise both.
std::u16string_view WhatWasPending(Pending pending) {
  if (!pending.marks) return u"Die noch nicht geschriebenen Änderungen";
  if (!pending.changes) return u"Die Löschmarkierungen";
  return u"Die noch nicht geschriebenen Änderungen und Löschmarkierungen";
}

}  // namespace

void TellIfPendingWasDropped(Pending pending, const std::u16string& heldBefore, const std::u16string& heldNow) {
  // Stays silent when nothing was pending, when no recorder was held before, or when the same
  // recorder is held again.
  if (!(pending.changes || pending.marks) || heldBefore.empty() || heldNow == heldBefore) return;
  const std::u16string text =
      Replaced(Replaced(Replaced(kPendingDropped, u"%3", WhatWasPending(pending)), u"%1", heldNow), u"%2", heldBefore);
  platform::MessageBox(text, g_UIText[TextId::CaptionNote], platform::PromptIcon::Warning);
}

}  // namespace qv
