// The chart's message for a file it could not write: an XML export, or a PDF file that stood in
// for a printer.
#pragma once

#include <filesystem>
#include <system_error>

class QPrinter;

// "Can't write the file", the path and, when known, the system's reason, as an error.
void TellWriteFailed(const std::filesystem::path& path, std::error_code reason = {});
// After a print that broke off: the message above when `printer` wrote into a PDF file; a
// printer's own failures are the printing system's to tell.
void TellPrintFailed(const QPrinter& printer);
