// The print dialog, or the PDF file that stands in for a printer the system does not have.
#include "platform/PrintTarget.h"

#include <QPrinter>
#include <QString>

#include "platform/Prompt.h"
#include "platform/QtText.h"

namespace platform {

bool ChoosePrintTarget(QPrinter& printer, PrintPages& pages, const NoPrinterOffer& offer) {
  if (PrinterAvailable()) return PrintDialog(printer, pages);
  if (MessageBox(offer.question, offer.caption, PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes) return false;
  const std::optional<std::filesystem::path> file = SaveFileDialog({offer.pdfTitle, {}, offer.pdfName, {{u"PDF", u"*.pdf"}}, u"pdf"});
  if (!file) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(PathToQString(*file));
  return true;
}

}  // namespace platform
