// Where a print goes: to the printer the user sets up, or, on a system without any printer, into
// a PDF file that the user names once told so.
#pragma once

#include <string>

#include "platform/Dialogs.h"

class QPrinter;

namespace platform {

// What a print offers on a system without a printer.
struct NoPrinterOffer {
  std::u16string question;  // that there is no printer, and whether to save a PDF file instead
  std::u16string caption;   // empty: the program's name
  std::u16string pdfTitle;  // of the dialog that names the PDF file
  std::u16string pdfName;   // proposed there
};

// Sets `printer` up for a print of `pages`: through the print dialog, where the user may choose
// fewer pages, when the system has a printer; else, once the user agreed to `offer`, as the PDF
// file the user named, with the pages offered. `pages` then holds the range to print; false when
// nothing is to be printed.
bool ChoosePrintTarget(QPrinter& printer, PrintPages& pages, const NoPrinterOffer& offer);

}  // namespace platform
