// The progress text of an upload or a flash: "( done/total KBytes ) <verb> <subject> ".
#pragma once

#include <string>

#include "base/UITextId.h"

// `done` and `total` in bytes, shown in whole KBytes; the verb is UI text 184 ("Übertrage").
std::u16string TransferProgressText(int done, int total, qv::TextId subject);
