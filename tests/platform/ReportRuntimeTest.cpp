// Our reporting runtime driven as the report job drives it: the results the job relies on, the
// page-full loops, calls out of turn, projects it cannot print, and the seam for scripted results.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <climits>
#include <functional>

#include "base/AtomicFile.h"
#include "base/Utf16.h"
#include "platform/Report.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/ReportSample.h"
#include "tests/support/ScriptedReportRuntime.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceLog.h"

namespace {

using namespace platform;

// Compares each text run as a whole, so a text split over several runs, or a run holding more than
// the text, does not count as shown.
bool HasText(const ReportPage& page, std::u16string_view text) {
  for (const ReportTextRun& run : page.texts) {
    if (run.text == text) return true;
  }
  return false;
}

// Counts whole-run matches over every page, so a line printed again after a page break shows up as
// a count above the expected one.
int CountText(const ReportDocument& document, std::u16string_view text) {
  int count = 0;
  for (const ReportPage& page : document.pages) {
    for (const ReportTextRun& run : page.texts) count += run.text == text ? 1 : 0;
  }
  return count;
}

// Pictures are told apart only by bitmap size. The tests look for 709 × 311, the logo printed on
// every page, and 2007 × 827, the chart that moves to a later page when it does not fit.
bool HasPictureOf(const ReportPage& page, int width, int height) {
  for (const ReportPicture& picture : page.pictures) {
    if (picture.bitmap->width == width && picture.bitmap->height == height) return true;
  }
  return false;
}

// The result of the first call named `call` in the transcript.
std::string ResultOf(const qvtest::ScriptedReportRuntime& runtime, const std::string& call) {
  // Transcript lines read "Name(arguments) = result". Matching the name plus "(" keeps LlPrint
  // from matching LlPrintFields, and the result is everything after the last " = ". This is only
  // meant for calls whose line carries a result.
  for (const std::string& line : runtime.Transcript()) {
    if (line.rfind(call + "(", 0) == 0) return line.substr(line.rfind(" = ") + 3);
  }
  return "not called";
}

class ReportRuntimeTest : public ::testing::Test {
 protected:
  // Every test gets a freshly written project; if it cannot be written, the ASSERT stops the test
  // before its body runs.
  void SetUp() override { ASSERT_TRUE(qvtest::WriteReportProject(m_project)); }

  // A job with the sample's variables and fields, printing started.
  int StartPrinting() {
    // Fields must be defined before the start, because the project's table uses them and the start
    // refuses names the job has not defined. The handle is returned even when a step failed; the
    // failed EXPECT has already marked the test.
    const int job = LlJobOpen(-1);
    EXPECT_TRUE(qvtest::DefineSampleVariables(job, m_sample));
    EXPECT_TRUE(qvtest::DefineSampleFields(job, m_sample));
    EXPECT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, Path(), 512, 7, nullptr, u"Drucke"), kLlOk);
    return job;
  }

  std::u16string Path() const { return m_project.u16string(); }

  qvtest::TempFolder m_folder;
  // Built from m_folder, which is declared above and therefore constructed first.
  std::filesystem::path m_project = m_folder.Path() / "quorvantrix.lst";
  qvtest::ReportSample m_sample;
  // Constructed with the fixture, so it is in place before any job in a test displays its preview.
  qvtest::CapturedReportPreview m_preview;
};

TEST_F(ReportRuntimeTest, AJobInTheReportJobsOrderEndsInThePreviewOfOnePage) {
  // With nothing queued, the scripted runtime lets ours answer and records each call with its
  // arguments and result.
  qvtest::ScriptedReportRuntime runtime;
  ASSERT_TRUE(qvtest::RunSampleJob(m_sample, m_project));

  const std::vector<std::string> calls = runtime.Calls();
  std::vector<std::string> order;
  // Runs of the same call collapse into one entry, so three LlDefineFieldExtW in a row count once
  // and the expected order does not depend on how many names the sample defines.
  for (const std::string& call : calls) {
    if (order.empty() || order.back() != call) order.push_back(call);
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "LlJobOpen", "LlSetOption", "LlDefineVariableStart", "LlDefineVariableExtW", "LlDefineVariableExtHandleW",
                       "LlDefineVariableExtW", "LlDefineVariableExtHandleW", "LlDefineVariableExtW", "LlDefineFieldStart",
                       "LlDefineFieldExtW", "LlSetOption", "LlPrintWithBoxStartW", "LlSetOptionStringW", "LlPrintSetOptionStringW",
                       "LlPrintGetOptionStringW", "LlPrintGetOption", "LlPrint", "LlPrintGetCurrentPage", "LlDefineFieldStart",
                       "LlDefineFieldExtW", "LlPrintSetBoxTextW", "LlPrintFields", "LlPrintFieldsEnd", "LlPrintEnd",
                       "LlPreviewDisplayW", "LlPreviewDeleteFilesW", "LlJobClose"}));
  // Checks each recorded result: handle 1 from LlJobOpen, INT_MAX from LlPrintGetOption(1, 6),
  // page 1 from LlPrintGetCurrentPage, and 0 from every other call except LlJobClose.
  for (const std::string& line : runtime.Transcript()) {
    if (line.rfind("LlJobOpen", 0) == 0) {
      EXPECT_EQ(line, "LlJobOpen(-1) = 1");
    } else if (line.rfind("LlPrintGetOption(", 0) == 0) {
      EXPECT_EQ(line, "LlPrintGetOption(1, 6) = " + std::to_string(INT_MAX));
    } else if (line.rfind("LlPrintGetCurrentPage", 0) == 0) {
      EXPECT_EQ(line, "LlPrintGetCurrentPage(1) = 1");
    } else if (line.rfind("LlJobClose", 0) != 0) {
      // LlJobClose lines carry no " = ", as the scripted test's "LlJobClose(-101)" shows, which is
      // why they are skipped.
      EXPECT_EQ(line.substr(line.rfind(" = ")), " = 0") << line;
    }
  }

  ASSERT_EQ(m_preview.Documents().size(), 1u);
  const ReportDocument& document = m_preview.Documents().front();
  // The offer recorded for the default job; compare the offer in the preview-targets test, which
  // changes when the job sets its preview targets.
  EXPECT_EQ(m_preview.Offers().front(), (ReportPreviewOffer{true, true, u"z-beschleunigung"}));
  EXPECT_EQ(document.title, u"Quorvantrix Report");
  ASSERT_EQ(document.pages.size(), 1u);
  const ReportPage& page = document.pages.front();
  for (const std::u16string_view text : {u"Seite 1/1", u"gedruckt am 14.03.2024 10:02:31", u"www.quorvantrix.de", u"Aufzugsanlage",
                                         u"A-4711-09", u"Aufzug 3 Ost", u"Geschwindigkeit bei Schleichfahrt", u"1.62", u"m/s³",
                                         u"höchstens", u"Seilaufzug, frequenzgeregelt", u"Z-Beschleunigung Max. 0 to Pk", u"N/A",
                                         u"Probefahrt nach Wartung des Antriebs. Türen schließen ruckfrei."}) {
    EXPECT_TRUE(HasText(page, text)) << qv::Utf16ToUtf8(text);
  }
  EXPECT_TRUE(HasPictureOf(page, 709, 311));
  EXPECT_TRUE(HasPictureOf(page, 2007, 827));
}

TEST_F(ReportRuntimeTest, CallsOutOfTurnAreRefused) {
  std::array<char16_t, 8> buffer{};
  // The calls fall into three groups: those any open job may make, those that need printing
  // started, and those that need a finished print with a preview.
  const std::vector<std::function<int(int)>> anyJob = {
      [](int job) { return LlSetOption(job, 70, 1252); },
      [](int job) { return LlSetOptionStringW(job, kLlOptionExportFileName, u"x"); },
      [](int job) { return LlDefineVariableStart(job); },
      [](int job) { return LlDefineVariableExtW(job, u"a", u"b", kLlTypeText, nullptr); },
      [](int job) { return LlDefineVariableExtHandleW(job, u"a", nullptr, kLlTypePicture, 0); },
      [](int job) { return LlDefineFieldStart(job); },
      [](int job) { return LlDefineFieldExtW(job, u"a", u"b", kLlTypeText, nullptr); },
  };
  const std::vector<std::function<int(int)>> whilePrinting = {
      [](int job) { return LlPrint(job); },
      [](int job) { return LlPrintFields(job); },
      [](int job) { return LlPrintFieldsEnd(job); },
      [](int job) { return LlPrintEnd(job, 0); },
      [](int job) { return LlPrintGetCurrentPage(job); },
      [](int job) { return LlPrintGetOption(job, kLlPrintOptionLastPage); },
      [](int job) { return LlPrintSetBoxTextW(job, u"Drucke", 0); },
      [](int job) { return LlPrintSetOptionStringW(job, kLlPrintOptionTarget, u"PRV"); },
      [&buffer](int job) { return LlPrintGetOptionStringW(job, kLlPrintOptionTarget, buffer); },
  };
  const std::vector<std::function<int(int)>> afterPrinting = {
      [this](int job) { return LlPreviewDisplayW(job, Path(), u"", nullptr); },
      [this](int job) { return LlPreviewDeleteFilesW(job, Path(), u""); },
  };

  // No job by that handle, and a job already closed.
  const int closed = LlJobOpen(-1);
  // A handle closed twice and then used must be refused just like 0, -1 and -101.
  LlJobClose(closed);
  LlJobClose(closed);
  for (const int job : {0, -1, -101, closed}) {
    for (const auto* calls : {&anyJob, &whilePrinting, &afterPrinting}) {
      // Every call from all three groups answers kLlErrJob on these handles, and so does starting
      // to print.
      for (const auto& call : *calls) EXPECT_EQ(call(job), kLlErrJob) << job;
    }
    EXPECT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, Path(), 512, 7, nullptr, u""), kLlErrJob);
  }

  // A job that is not printing: everything of its own works, nothing of printing does.
  const int job = LlJobOpen(-1);
  for (const auto& call : anyJob) EXPECT_EQ(call(job), kLlOk);
  // An idle job refuses printing calls with a state error, but it refuses preview calls with
  // kLlErrNoPreview because no preview exists yet.
  for (const auto& call : whilePrinting) EXPECT_EQ(call(job), kLlErrState);
  for (const auto& call : afterPrinting) EXPECT_EQ(call(job), kLlErrNoPreview);
  LlJobClose(job);

  // Printing started: not again, and no record before the first page.
  const int printing = StartPrinting();
  // A second start on a printing job is refused, and LlPrintFields before the first LlPrint is a
  // state error too.
  EXPECT_EQ(LlPrintWithBoxStartW(printing, kLlProjectList, Path(), 512, 7, nullptr, u""), kLlErrState);
  EXPECT_EQ(LlPrintFields(printing), kLlErrState);
  // The current page is 0 before the first LlPrint; the end-of-fields test shows it at 1
  // afterwards.
  EXPECT_EQ(LlPrintGetCurrentPage(printing), 0);
  // Out-of-range arguments are refused with kLlErrArgument even while printing is under way.
  EXPECT_EQ(LlPrintGetOption(printing, 5), kLlErrArgument);
  EXPECT_EQ(LlPrintSetBoxTextW(printing, u"Drucke", 101), kLlErrArgument);
  for (const auto& call : afterPrinting) EXPECT_EQ(call(printing), kLlErrNoPreview);
  // Another project than the one printed has no preview.
  EXPECT_EQ(LlPrint(printing), kLlOk);
  EXPECT_EQ(LlPrintFields(printing), kLlOk);
  EXPECT_EQ(LlPrintEnd(printing, 0), kLlOk);
  // The preview is found only under the project path that was printed. After LlPreviewDeleteFilesW
  // it is gone, so a second delete and a later display both fail.
  EXPECT_EQ(LlPreviewDisplayW(printing, Path() + u"x", u"", nullptr), kLlErrNoPreview);
  EXPECT_EQ(LlPreviewDisplayW(printing, Path(), u"", nullptr), kLlOk);
  EXPECT_EQ(LlPreviewDeleteFilesW(printing, Path(), u""), kLlOk);
  EXPECT_EQ(LlPreviewDeleteFilesW(printing, Path(), u""), kLlErrNoPreview);
  EXPECT_EQ(LlPreviewDisplayW(printing, Path(), u"", nullptr), kLlErrNoPreview);
  LlJobClose(printing);
  // Only the one successful display reaches the captured previews.
  EXPECT_EQ(m_preview.Documents().size(), 1u);
}

TEST_F(ReportRuntimeTest, AProjectThatCannotBePrintedIsRefusedAtTheStartWithItsReasonTraced) {
  // Records the trace so each refused start can be checked for the reason it gives.
  qvtest::TraceLog trace;
  const std::filesystem::path malformed = m_folder.Path() / "kaputt.lst";
  // A file that exists but whose first line holds a statement the project reader does not know.
  const std::array<std::uint8_t, 6> bytes{0xFF, 0xFE, 'x', 0, '\n', 0};
  ASSERT_TRUE(qv::SaveFileAtomic(malformed, bytes));
  const int job = LlJobOpen(-1);
  ASSERT_TRUE(qvtest::DefineSampleVariables(job, m_sample));
  // Each refusal leaves the job idle, so the next start on the same handle is judged afresh: first
  // a missing file, then an unparsable one, then a project type other than kLlProjectList, then a
  // table needing fields not yet defined.
  EXPECT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, (m_folder.Path() / "fehlt.lst").u16string(), 512, 7, nullptr, u""), kLlErrProject);
  EXPECT_TRUE(trace.Has("Report project " + (m_folder.Path() / "fehlt.lst").string() + " cannot be read\n"));
  EXPECT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, malformed.u16string(), 512, 7, nullptr, u""), kLlErrProject);
  EXPECT_TRUE(trace.Has("Report project " + malformed.string() + " refused: line 1: unknown statement 'x'\n"));
  EXPECT_EQ(LlPrintWithBoxStartW(job, 1, Path(), 512, 7, nullptr, u""), kLlErrArgument);
  // The fields are not defined yet: the project's table uses them.
  EXPECT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, Path(), 512, 7, nullptr, u""), kLlErrUnknownName);
  EXPECT_TRUE(trace.Has("Report project " + m_project.string() + " uses Aufzugsanlage.Fabriknummer, which the job has not defined\n"));
  ASSERT_TRUE(qvtest::DefineSampleFields(job, m_sample));
  // With the fields defined, the same project that was just refused now starts.
  EXPECT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, Path(), 512, 7, nullptr, u""), kLlOk);
  LlJobClose(job);
}

TEST_F(ReportRuntimeTest, DefinitionsTakeOnlyWhatTheRuntimeCanShow) {
  const int job = LlJobOpen(-1);
  struct Case {
    std::u16string name;
    std::u16string contents;
    int type;
    const void* parameter;
    int result;
  };
  const int something = 0;
  // Each case goes through both the variable and the field call and must get the same result from
  // each. Numeric contents must be a whole number: "-12" is taken, while "1.5" and an empty string
  // are refused. A picture cannot come through the text call. An unknown type, a non-null
  // parameter, an empty name, a name with a space and 65537 characters of contents are all
  // refused.
  const Case cases[] = {
      {u"Messung.ID", u"Aufzug 3", kLlTypeText, nullptr, kLlOk},
      {u"Bedingung.PrintKommentar", u"-12", kLlTypeNumeric, nullptr, kLlOk},
      {u"Bedingung.PrintKommentar", u"1.5", kLlTypeNumeric, nullptr, kLlErrArgument},
      {u"Bedingung.PrintKommentar", u"", kLlTypeNumeric, nullptr, kLlErrArgument},
      {u"Bilder.Chart", u"", kLlTypePicture, nullptr, kLlErrArgument},
      {u"Messung.ID", u"x", 0x40000000, nullptr, kLlErrArgument},
      {u"Messung.ID", u"x", kLlTypeText, &something, kLlErrArgument},
      {u"", u"x", kLlTypeText, nullptr, kLlErrArgument},
      {u"Messung ID", u"x", kLlTypeText, nullptr, kLlErrArgument},
      {u"Messung.ID", std::u16string(65537, u'x'), kLlTypeText, nullptr, kLlErrArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LlDefineVariableExtW(job, c.name, c.contents, c.type, c.parameter), c.result) << qv::Utf16ToUtf8(c.name);
    EXPECT_EQ(LlDefineFieldExtW(job, c.name, c.contents, c.type, c.parameter), c.result) << qv::Utf16ToUtf8(c.name);
  }
  const Bitmap picture(3, 2, 0x123456);
  // Through the handle call only the picture type with a last argument of 0 is accepted; with
  // that, a null bitmap is accepted as well.
  EXPECT_EQ(LlDefineVariableExtHandleW(job, u"Bilder.Chart", &picture, kLlTypeText, 0), kLlErrArgument);
  EXPECT_EQ(LlDefineVariableExtHandleW(job, u"Bilder.Chart", &picture, kLlTypePicture, 1), kLlErrArgument);
  EXPECT_EQ(LlDefineVariableExtHandleW(job, u"Bilder.Chart", &picture, kLlTypePicture, 0), kLlOk);
  EXPECT_EQ(LlDefineVariableExtHandleW(job, u"Bilder.Logo", nullptr, kLlTypePicture, 0), kLlOk);
  LlJobClose(job);
}

TEST_F(ReportRuntimeTest, APictureIsCopiedWhenItIsDefined) {
  qvtest::ReportSample sample;
  // Keeps the chart's pixels as they are at definition time, for comparison after the sample's own
  // bitmap has been replaced.
  const Bitmap original = sample.chart;
  const int job = LlJobOpen(-1);
  ASSERT_TRUE(qvtest::DefineSampleVariables(job, sample));
  ASSERT_TRUE(qvtest::DefineSampleFields(job, sample));
  sample.chart = Bitmap(5, 5, 0);  // the caller's bitmap changes after the definition
  ASSERT_EQ(LlPrintWithBoxStartW(job, kLlProjectList, Path(), 512, 7, nullptr, u""), kLlOk);
  ASSERT_EQ(LlPrint(job), kLlOk);
  ASSERT_EQ(LlPrintFields(job), kLlOk);
  ASSERT_EQ(LlPrintEnd(job, 0), kLlOk);
  ASSERT_EQ(LlPreviewDisplayW(job, Path(), u"", nullptr), kLlOk);
  LlJobClose(job);
  const ReportPage& page = m_preview.Documents().at(0).pages.at(0);
  bool found = false;
  // The printed picture carries the pixels from definition time, not the 5 × 5 replacement, so the
  // runtime took its copy when the picture was defined rather than at print time.
  for (const ReportPicture& picture : page.pictures) found = found || picture.bitmap->pixels == original.pixels;
  EXPECT_TRUE(found);
}

TEST_F(ReportRuntimeTest, TheOutputTargetIsThePreviewAndThePreviewOffersWhatTheJobAllows) {
  const int job = StartPrinting();
  std::array<char16_t, 1024> target{};
  // By default only the preview is offered: PRN is refused and the target reads back as PRV.
  EXPECT_EQ(LlPrintSetOptionStringW(job, kLlPrintOptionTarget, u"PRN"), kLlErrTarget);
  EXPECT_EQ(LlPrintGetOptionStringW(job, kLlPrintOptionTarget, target), kLlOk);
  EXPECT_EQ(std::u16string_view(target.data()), u"PRV");
  // The offered targets limit what may be set: with "PRN;PDF" even PRV is refused, and with
  // "PRN;PRV" it is accepted again.
  EXPECT_EQ(LlSetOptionStringW(job, kLlOptionOfferedTargets, u"PRN;PDF"), kLlOk);
  EXPECT_EQ(LlPrintSetOptionStringW(job, kLlPrintOptionTarget, u"PRV"), kLlErrTarget);
  EXPECT_EQ(LlSetOptionStringW(job, kLlOptionOfferedTargets, u"PRN;PRV"), kLlOk);
  EXPECT_EQ(LlPrintSetOptionStringW(job, kLlPrintOptionTarget, u"PRV"), kLlOk);
  EXPECT_EQ(LlPrintSetOptionStringW(job, 3, u"PRV"), kLlErrArgument);
  std::array<char16_t, 2> small{u'x', u'x'};
  // A buffer of two units receives the first character and a terminating zero, so the text is cut
  // to fit and still ends in 0; an empty span is refused outright.
  EXPECT_EQ(LlPrintGetOptionStringW(job, kLlPrintOptionTarget, small), kLlOk);
  EXPECT_EQ(std::u16string_view(small.data(), 2), std::u16string_view(u"P\0", 2));
  EXPECT_EQ(LlPrintGetOptionStringW(job, kLlPrintOptionTarget, std::span<char16_t>()), kLlErrArgument);

  // These preview targets show up at display time as the offer {true, false, u""}, unlike the
  // default job's offer in the first test.
  EXPECT_EQ(LlSetOptionStringW(job, kLlOptionPreviewTargets, u"PICTURE_BMP;PRN"), kLlOk);
  EXPECT_EQ(LlPrint(job), kLlOk);
  EXPECT_EQ(LlPrintFields(job), kLlOk);
  EXPECT_EQ(LlPrintEnd(job, 0), kLlOk);
  EXPECT_EQ(LlPreviewDisplayW(job, Path(), u"", nullptr), kLlOk);
  LlJobClose(job);
  EXPECT_EQ(m_preview.Offers(), (std::vector<ReportPreviewOffer>{{true, false, u""}}));
}

TEST_F(ReportRuntimeTest, ARecordTooLongForItsPageContinuesOnTheNext) {
  // Twelve more comment lines make the record too long for the first page.
  for (int i = 0; i < 12; ++i) m_sample.comment += u"\nWeitere Zeile des Kommentars";
  qvtest::ScriptedReportRuntime runtime;
  ASSERT_TRUE(qvtest::RunSampleJob(m_sample, m_project));
  std::vector<std::string> printing;
  for (const std::string& line : runtime.Transcript()) {
    // The prefix "LlPrintFields" also matches LlPrintFieldsEnd, which is why that call appears in
    // the expected list.
    if (line.rfind("LlPrint(", 0) == 0 || line.rfind("LlPrintFields", 0) == 0) printing.push_back(line);
  }
  // The first LlPrintFields reports that the record did not fit. The job then calls LlPrint for a
  // new page and prints the fields again, and this time they finish.
  EXPECT_EQ(printing, (std::vector<std::string>{"LlPrint(1) = 0", "LlPrintFields(1) = -998", "LlPrint(1) = 0", "LlPrintFields(1) = 0",
                                               "LlPrintFieldsEnd(1) = 0"}));
  const ReportDocument& document = m_preview.Documents().at(0);
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_TRUE(HasText(document.pages[0], u"Seite 1/2"));
  EXPECT_TRUE(HasText(document.pages[1], u"Seite 2/2"));
  // The logo appears on both pages, and each added line is printed once across them, not repeated
  // on the second page.
  for (const ReportPage& page : document.pages) EXPECT_TRUE(HasPictureOf(page, 709, 311));
  EXPECT_EQ(CountText(document, u"Weitere Zeile des Kommentars"), 12);
  // The chart does not fit under the comment and moves on whole.
  EXPECT_FALSE(HasPictureOf(document.pages[0], 2007, 827));
  EXPECT_TRUE(HasPictureOf(document.pages[1], 2007, 827));
}

TEST_F(ReportRuntimeTest, ALineTallerThanAWholePageIsSplitAndTheJobEnds) {
  m_sample.comment.clear();
  // Three thousand lines make one field taller than any page.
  for (int i = 0; i < 3000; ++i) m_sample.comment += u"Zeile\n";
  ASSERT_TRUE(qvtest::RunSampleJob(m_sample, m_project));
  const ReportDocument& document = m_preview.Documents().at(0);
  const std::size_t count = document.pages.size();
  // More than 50 pages, every line printed exactly once, and each page numbered i + 1 of the
  // total.
  EXPECT_GT(count, 50u);
  EXPECT_EQ(CountText(document, u"Zeile"), 3000);
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string number = qv::Utf8ToUtf16("Seite " + std::to_string(i + 1) + "/" + std::to_string(count));
    EXPECT_TRUE(HasText(document.pages[i], number)) << i;
    for (const ReportTextRun& run : document.pages[i].texts) {
      if (run.text == u"Zeile") {
        // No line runs past 34.1 + 249.7 = 283.8 mm, the same foot the render tests use for the
        // chart band; 1e-9 absorbs rounding in the sum.
        EXPECT_LE(run.rect.Bottom(), 34.1 + 249.7 + 1e-9) << i;
      }
    }
  }
}

TEST_F(ReportRuntimeTest, EndingTheFieldsFinishesARecordLeftUnfinished) {
  // A hundred extra lines need at least two pages beyond the first.
  for (int i = 0; i < 100; ++i) m_sample.comment += u"\nZeile";
  const int job = StartPrinting();
  ASSERT_EQ(LlPrint(job), kLlOk);
  // On the first page LlPrintFields reports the record unfinished, and the page count is still 1.
  ASSERT_EQ(LlPrintFields(job), kLlRepeatData);
  EXPECT_EQ(LlPrintGetCurrentPage(job), 1);
  // Each call takes a new page until the record has ended.
  int calls = 1;
  while (LlPrintFieldsEnd(job) == kLlRepeatData && calls < 100) ++calls;
  // Each LlPrintFieldsEnd call, including the one that ends the record, prints on a page after the
  // first. If the second call ends it, calls is 2 and pages is 3. The cap of 100 stops the loop if
  // the record never ends.
  const int pages = LlPrintGetCurrentPage(job);
  EXPECT_EQ(pages, 1 + calls);
  EXPECT_GE(pages, 3);
  // Once the record has ended, another LlPrintFieldsEnd returns kLlOk and takes no new page.
  EXPECT_EQ(LlPrintFieldsEnd(job), kLlOk);
  EXPECT_EQ(LlPrintGetCurrentPage(job), pages);
  ASSERT_EQ(LlPrintEnd(job, 0), kLlOk);
  ASSERT_EQ(LlPreviewDisplayW(job, Path(), u"", nullptr), kLlOk);
  LlJobClose(job);
  const ReportDocument& document = m_preview.Documents().at(0);
  EXPECT_EQ(document.pages.size(), static_cast<std::size_t>(pages));
  EXPECT_EQ(CountText(document, u"Zeile"), 100);
  // The chart follows the comment and lands on the last page.
  EXPECT_TRUE(HasPictureOf(document.pages.back(), 2007, 827));
}

TEST_F(ReportRuntimeTest, AnInstalledRuntimeAnswersTheCallsWithItsResults) {
  {
    // A queued result answers the named call once; after that the call gets our own result again,
    // as the second LlPrintSetBoxTextW shows.
    qvtest::ScriptedReportRuntime runtime;
    runtime.Queue("LlJobOpen", kLlErrNoLanguageFile);
    runtime.Queue("LlPrintSetBoxTextW", kLlErrUserAborted);
    // Makes the target query report PRN, a target our runtime would refuse to set.
    runtime.QueueTarget(u"PRN");
    EXPECT_EQ(LlJobOpen(-1), kLlErrNoLanguageFile);
    // The error value from the failed open is closed like a handle, and the transcript records
    // that close at index 1, right after the open.
    LlJobClose(kLlErrNoLanguageFile);
    const int job = StartPrinting();
    std::array<char16_t, 1024> target{};
    EXPECT_EQ(LlPrintGetOptionStringW(job, kLlPrintOptionTarget, target), kLlOk);
    EXPECT_EQ(std::u16string_view(target.data()), u"PRN");
    EXPECT_EQ(LlPrintSetBoxTextW(job, u"Drucke", 0), kLlErrUserAborted);
    EXPECT_EQ(LlPrintSetBoxTextW(job, u"Drucke", 0), kLlOk);
    LlJobClose(job);
    EXPECT_EQ(ResultOf(runtime, "LlJobOpen"), "-101");
    EXPECT_EQ(runtime.Transcript().at(1), "LlJobClose(-101)");
    // With the queued result used up, the next open gets handle 1 from our runtime.
    EXPECT_EQ(runtime.Transcript().at(2), "LlJobOpen(-1) = 1");
    EXPECT_EQ(ResultOf(runtime, "LlDefineVariableExtHandleW"), "0");
    // Arguments are recorded with strings in quotes and a null pointer as "null".
    EXPECT_NE(std::find(runtime.Transcript().begin(), runtime.Transcript().end(),
                        "LlPrintWithBoxStartW(1, 2, \"" + m_project.string() + "\", 512, 7, null, \"Drucke\") = 0"),
              runtime.Transcript().end());
  }
  // Uninstalled, ours answers again.
  const int job = LlJobOpen(-1);
  // Once the scripted runtime's scope has ended, our runtime answers the open with a positive
  // handle.
  EXPECT_GT(job, 0);
  LlJobClose(job);
}

}  // namespace
