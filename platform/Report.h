// The reporting runtime as the report job calls it: a job defines named variables and fields,
// prints a report project with them page by page, and shows the result in a print preview.
// Each call goes to the installed ReportRuntime (platform/ReportRuntime.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Bitmap.h"

class QWidget;

namespace platform {

// Results. 0 or more is success.
inline constexpr int kLlOk = 0;
inline constexpr int kLlErrJob = -1;               // no job by that handle; from LlJobOpen: the job cannot be opened
inline constexpr int kLlErrState = -2;             // the call does not fit the job's state (not printing, already printing)
inline constexpr int kLlErrArgument = -3;          // an argument the runtime does not accept
inline constexpr int kLlErrNoPrinter = -11;        // no printer installed
inline constexpr int kLlErrProject = -20;          // the project file cannot be read or is malformed
inline constexpr int kLlErrUnknownName = -21;      // the project uses a variable or field the job has not defined
inline constexpr int kLlErrNoPreview = -22;        // nothing printed for that project to preview
inline constexpr int kLlErrTarget = -23;           // an output target the job did not offer
inline constexpr int kLlErrPreview = -24;          // the preview cannot be shown
inline constexpr int kLlErrUserAborted = -99;      // the user cancelled printing
inline constexpr int kLlErrNoLanguageFile = -101;  // the runtime's language file is missing
inline constexpr int kLlRepeatData = -998;         // the page is full: start the next page (LlPrint) and call again

// Kinds of variables and fields.
inline constexpr int kLlTypeText = 0x10000000;
inline constexpr int kLlTypeNumeric = 0x08000000;  // the integer as decimal text
inline constexpr int kLlTypePicture = 0x20000004;  // a bitmap handle, or none

// Job options (LlSetOption, LlSetOptionStringW). Options the runtime has no use for are kept
// without effect.
inline constexpr int kLlOptionCodePage = 70;         // texts are UTF-16 here, so it changes nothing
inline constexpr int kLlOptionOfferedTargets = 18;   // output targets a job may choose, ";"-separated
inline constexpr int kLlOptionPreviewTargets = 47;   // what the preview offers: "PRN" printing, "PDF" saving
inline constexpr int kLlOptionExportFileName = 33;   // the proposed file name of a saved report, without extension

// Print options (LlPrintSetOptionStringW, LlPrintGetOptionStringW, LlPrintGetOption).
inline constexpr int kLlPrintOptionTarget = 2;     // the output target; "PRV" is the preview, the only one
inline constexpr int kLlPrintOptionLastPage = 6;   // the last page to print: every page is (INT_MAX)

inline constexpr int kLlProjectList = 2;  // the kind of project LlPrintWithBoxStartW prints: one table of records

// A picture variable's value: the runtime copies the bitmap when it is defined; nullptr is no picture.
using LlPictureHandle = const Bitmap*;

// A new job: its handle (positive), or kLlErrJob / kLlErrNoLanguageFile.
int LlJobOpen(int language);
// Ends the job and forgets everything it defined and printed; an unknown handle is ignored.
void LlJobClose(int job);
int LlSetOption(int job, int option, int value);
int LlSetOptionStringW(int job, int option, std::u16string_view value);

// LlDefineVariableStart / LlDefineFieldStart empty the job's variables / fields. A name
// defined again replaces its value. `parameter` must be null (0 for handles).
int LlDefineVariableStart(int job);
int LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type, const void* parameter);
int LlDefineVariableExtHandleW(int job, std::u16string_view name, LlPictureHandle handle, int type, int parameter);
int LlDefineFieldStart(int job);
int LlDefineFieldExtW(int job, std::u16string_view name, std::u16string_view contents, int type, const void* parameter);

// Reads the project and starts printing it. `boxOptions`, `boxType`, `window` and `boxText`
// describe the progress box; the runtime shows none, since a page is laid out at once.
int LlPrintWithBoxStartW(int job, int projectKind, std::u16string_view projectPath, int boxOptions, int boxType,
                         QWidget* window, std::u16string_view boxText);
int LlPrintSetOptionStringW(int job, int option, std::u16string_view value);
// Copies the option's text into `buffer`, cut to fit, always terminated.
int LlPrintGetOptionStringW(int job, int option, std::span<char16_t> buffer);
int LlPrintGetOption(int job, int option);
// The first call starts page 1, every further call the next page.
int LlPrint(int job);
int LlPrintGetCurrentPage(int job);
int LlPrintSetBoxTextW(int job, std::u16string_view text, int percent);
// Prints the current record (the fields as defined now) into the table; kLlRepeatData when the
// page is full, after which LlPrint and LlPrintFields continue it on the next page.
int LlPrintFields(int job);
// Ends the table; kLlRepeatData while a record left unfinished still needs another page.
int LlPrintFieldsEnd(int job);
// Ends printing: the pages are complete and wait for the preview.
int LlPrintEnd(int job, int flags);
// Shows the preview of what the job printed from `projectPath` until the user closes it.
int LlPreviewDisplayW(int job, std::u16string_view projectPath, std::u16string_view previewPath, QWidget* window);
// Discards that preview.
int LlPreviewDeleteFilesW(int job, std::u16string_view projectPath, std::u16string_view previewPath);

}  // namespace platform
