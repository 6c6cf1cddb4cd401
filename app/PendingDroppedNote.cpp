// The note that taking another recorder's settings gave up what was pending for the first.
#include "app/PendingDroppedNote.h"

#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/Prompt.h"

namespace qv {

namespace {

constexpr char16_t kPendingDropped[] =
    u"Angeschlossen ist der Quorvantrix mit der Seriennummer %1; seine Einstellungen wurden ausgelesen. Die noch nicht "
    u"geschriebenen Änderungen und Löschmarkierungen für den Quorvantrix mit der Seriennummer %2 wurden verworfen.";

}  // namespace

void TellIfPendingWasDropped(bool pending, const std::u16string& heldBefore, const std::u16string& heldNow) {
  if (!pending || heldBefore.empty() || heldNow == heldBefore) return;
  platform::MessageBox(Replaced(Replaced(kPendingDropped, u"%1", heldNow), u"%2", heldBefore), g_UIText[TextId::CaptionNote],
                       platform::PromptIcon::Warning);
}

}  // namespace qv
