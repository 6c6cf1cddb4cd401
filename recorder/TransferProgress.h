// The progress texts of the recorder's transfers: the window itself, counts, and the text of an
// upload or a flash, "( done/total KBytes ) <verb> <subject> ".
#pragma once

#include <string>
#include <string_view>

#include "base/UITextId.h"
#include "platform/Progress.h"

// Shows `text` in the progress window, when the caller gave one.
void ShowProgress(platform::Progress* progress, std::u16string_view text);
// A count in a progress text.
std::u16string ProgressNumber(long long value);

// `done` and `total` in bytes, shown in whole KBytes; the verb is UI text 184 ("Übertrage").
std::u16string TransferProgressText(int done, int total, qv::TextId subject);
