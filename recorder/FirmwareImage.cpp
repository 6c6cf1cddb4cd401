// Loading and checking the firmware image; the user hears of a missing or damaged one before
// the recorder is touched.
#include "recorder/FirmwareImage.h"

#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/Prompt.h"
#include "platform/Resources.h"

namespace {

constexpr char16_t kNothingChanged[] = u"Die Firmware wurde nicht aktualisiert, am Quorvantrix wurde nichts verändert.";

}  // namespace

// Loads the resource only to learn whether it exists; it is not parsed, and nothing is shown.
bool CarriesFirmware() { return platform::Resources::LoadData(kFirmwareResourceId, kFirmwareResourceType).has_value(); }

std::optional<CIntelHexImage> LoadFirmwareImage() {
  std::optional<std::vector<std::uint8_t>> text =
      platform::Resources::LoadData(kFirmwareResourceId, kFirmwareResourceType);
  // Without the resource, the user is warned and nothing is returned.
  if (!text) {
    platform::MessageBox(
        std::u16string(u"Dieses Programm enthält keine Firmware für den Quorvantrix.\n") + kNothingChanged,
        g_UIText[qv::TextId::CaptionNote], platform::PromptIcon::Warning);
    return std::nullopt;
  }
  CIntelHexImage::Error error;
  // The resource text is moved into the parser, which reports where parsing stopped through
  // `error`.
  std::optional<CIntelHexImage> image = CIntelHexImage::Parse(std::move(*text), error);
  if (!image) {
    // A line of 0 adds no position; any other line number is appended in parentheses.
    const std::u16string where =
        error.line == 0 ? u""
                        : u" (Zeile " + qv::AsciiToUtf16(qv::FormatInt(static_cast<long long>(error.line))) + u")";
    platform::MessageBox(u"Die Firmware in diesem Programm ist beschädigt" + where + u".\n" + kNothingChanged,
                         g_UIText[qv::TextId::CaptionError], platform::PromptIcon::Error);
  }
  // On a parse failure this is empty, after the message box has been shown.
  return image;
}
