// The progress texts that the recorder's transfers share.
#include "recorder/TransferProgress.h"

#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"

namespace {

// The integer division drops the remainder, so 1500 bytes shows as 1 KByte, padded to width 3.
std::u16string KBytes(int bytes) { return qv::AsciiToUtf16(qv::FormatPadded(bytes / 1024, 3)); }

}  // namespace

void ShowProgress(platform::Progress* progress, std::u16string_view text) {
  // A null window is allowed; the text is then dropped.
  if (progress != nullptr) progress->SetText(text);
}

std::u16string ProgressNumber(long long value) { return qv::AsciiToUtf16(qv::FormatInt(value)); }

std::u16string TransferProgressText(int done, int total, qv::TextId subject) {
  // The text ends with a space after the subject.
  return u"( " + KBytes(done) + u"/" + KBytes(total) + u" KBytes ) " +
         std::u16string(g_UIText[qv::TextId::Transferring]) + u" " + std::u16string(g_UIText[subject]) + u" ";
}
