// The chart's message for a file it could not write.
#include "ChartCtrlLib/WriteFailure.h"

#include <QPrinter>

#include "base/Utf16.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"

void TellWriteFailed(const std::filesystem::path& path, std::error_code reason) {
  std::u16string text = u"Can't write the file\n";
  text += qv::PathToUtf16(path);
  // A default error_code is false, so the reason line appears only when a system error was passed.
  if (reason) {
    text += u'\n';
    text += qv::Utf8ToUtf16(reason.message());
  }
  platform::MessageBox(text, {}, platform::PromptIcon::Error);
}

void TellPrintFailed(const QPrinter& printer) {
  // Output to a real printer gets no message here. A PDF's path is reported without a reason.
  if (printer.outputFormat() == QPrinter::PdfFormat) TellWriteFailed(platform::PathFromQString(printer.outputFileName()));
}
