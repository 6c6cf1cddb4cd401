// The sample ride report written as a PDF and read back with the poppler tools (texts, embedded
// pictures, pixel regions of the rendered page), and painted into an image by the same routine:
// every text and picture where the project puts it, lines and objects hidden by their conditions.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ReportRender.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ReportSample.h"
#include "tests/support/TempFolder.h"

namespace {

// The resolution for both reading the PDF back and rendering the page; millimetre coordinates map
// to pixels at 50 / 25.4 ≈ 1.97 pixels per millimetre, so the 4 mm squares sampled below are about
// 8 × 8 pixels.
constexpr int kDotsPerInch = 50;
constexpr std::uint32_t kNavy = 0x1B4F72;  // the standard logo's dark blue
constexpr std::uint32_t kMagenta = 0xFF00FF;

// Writes a binary PPM: the P6 header, then width × height pixels of three bytes each (red, green,
// blue), taken from bits 23–16, 15–8 and 7–0 of colour. For example, 0xFF00FF gives FF 00 FF for
// every pixel, a single-coloured picture the customer-logo test points the sample at.
void WritePpm(const std::filesystem::path& file, int width, int height, std::uint32_t colour) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int i = 0; i < width * height; ++i) out.put(static_cast<char>(colour >> 16)).put(static_cast<char>(colour >> 8)).put(static_cast<char>(colour));
}

// Joins what was read back from the written PDF with the document the preview captured, so one
// test can check both the page model (pictures and their rectangles) and the printed result.
struct Printed : qvtest::PdfContent {
  platform::ReportDocument document;
};

class ReportRenderTest : public ::testing::Test {
 protected:
  // Writes a fresh project into the temporary folder, runs the sample job once, writes the
  // captured document as a PDF and reads that back at kDotsPerInch.
  Printed Print(const qvtest::ReportSample& sample) {
    qvtest::CapturedReportPreview preview;
    const std::filesystem::path project = m_folder.Path() / "quorvantrix.lst";
    const std::filesystem::path pdf = m_folder.Path() / "report.pdf";
    EXPECT_TRUE(qvtest::WriteReportProject(project));
    EXPECT_TRUE(qvtest::RunSampleJob(sample, project));
    Printed printed;
    // Anything but exactly one captured document leaves the result empty and writes no PDF, so the
    // callers' expectations fail on a null page or missing texts rather than on a stale file.
    if (preview.Documents().size() != 1) return printed;
    printed.document = preview.Documents().front();
    EXPECT_TRUE(platform::WriteReportPdf(printed.document, pdf));
    // Assigns only the PdfContent base, so the document stored just above is kept.
    static_cast<qvtest::PdfContent&>(printed) = qvtest::ReadPdf(pdf, kDotsPerInch);
    return printed;
  }

  qvtest::TempFolder m_folder;
};

TEST_F(ReportRenderTest, TheSampleReportPrintsItsTextsOnOnePage) {
  const Printed printed = Print(qvtest::ReportSample());
  EXPECT_EQ(printed.document.pages.size(), 1u);
  // pdftotext ends every page with a form feed, so a single form feed that is also the last
  // character means exactly one page was written.
  EXPECT_EQ(printed.text.find('\f'), printed.text.size() - 1) << "one page";
  for (const char* text :
       {"Aufzugsanlage", "Messung", "Fabriknummer", "A-4711-09", "Standort", "Königstraße 28", "70173", "Stuttgart",
        "Bezeichnung", "Aufzug 3 Ost", "erzeugt am", "14.03.2024 09:41:07", "Quorvantrix S/N", "0A1B2C3D", "kalibriert am",
        "02.01.2024", "Firmware", "1.42", "Software", "1.34", "Ergebnisse", "Grenzwerte", "Parameter", "Wert", "mindestens",
        "höchstens", "Geschwindigkeit", "1.62", "Dauer mit konst. Geschw.", "8.4", "Geschwindigkeit bei Schleichfahrt", "0.08",
        "Dauer der Schleichfahrt", "Ruck Anfahren", "Ruck Anhalten", "1.27", "m/s³", "Beschleunigung beim Anfahren", "m/s²",
        "Verzögerung beim Anhalten", "Fahrtdauer", "14.9", "1.50", "1.70", "2.0", "3D-Vibrationsergebnisse",
        "Seilaufzug, frequenzgeregelt", "X-Beschleunigung Max. Pk to Pk", "Y-Beschleunigung A95", "Z-Beschleunigung Max. 0 to Pk",
        "0.21", "N/A", "Kommentar", "Probefahrt nach Wartung des Antriebs. Türen schließen ruckfrei.",
        "gedruckt am 14.03.2024 10:02:31", "www.quorvantrix.de", "Seite 1/1"}) {
    EXPECT_TRUE(printed.Shows(text)) << text;
  }
}

// Each case runs the whole job with one condition changed. Icons are counted as the 19 × 19
// pictures: seven with limits printed and none without, while the 2007 × 827 and 709 × 311
// pictures must appear once in every case.
TEST_F(ReportRenderTest, ConditionsHideLimitsIconsAndTheComment) {
  struct Case {
    const char* name;
    bool printLimits;
    std::u16string comment;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    int icons;
  };
  const Case cases[] = {
      {"all", true, u"Kurz.", {"Grenzwerte", "mindestens", "höchstens", "1.70", "Seilaufzug", "Kommentar", "Kurz."}, {}, 7},
      {"no limits", false, u"Kurz.", {"1.62", "Kommentar", "Kurz.", "3D-Vibrationsergebnisse"},
       {"Grenzwerte", "mindestens", "höchstens", "1.50", "1.70", "2.0 ", "Seilaufzug"}, 0},
      {"no comment", true, u"", {"3D-Vibrationsergebnisse", "mindestens"}, {"Kommentar"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::ReportSample sample;
    sample.printLimits = c.printLimits;
    sample.comment = c.comment;
    const Printed printed = Print(sample);
    for (const std::string& text : c.shown) EXPECT_TRUE(printed.Shows(text)) << text;
    for (const std::string& text : c.hidden) EXPECT_FALSE(printed.Shows(text)) << text;
    EXPECT_EQ(printed.Pictures(19, 19), c.icons);
    EXPECT_EQ(printed.Pictures(2007, 827), 1);
    EXPECT_EQ(printed.Pictures(709, 311), 1);
  }
}

TEST_F(ReportRenderTest, IconsStandInTheirColumnGreenForKeptAndRedForBrokenLimits) {
  const Printed printed = Print(qvtest::ReportSample());
  ASSERT_FALSE(printed.page.IsNull());
  // Only pictures 19 pixels wide are taken as icons. Each is classified by the colours found in a
  // 4 mm square around its centre; one showing both colours or neither adds to neither total.
  int ok = 0;
  int nok = 0;
  for (const platform::ReportPicture& picture : printed.document.pages.at(0).pictures) {
    if (picture.bitmap->width != 19) continue;
    // The icon column: after the caption (68), the value (23) and the unit (14), 13 wide.
    EXPECT_GE(picture.rect.left, 25.0 + 68 + 23 + 14);
    // 25 + 68 + 23 + 14 = 130 mm is the least left edge, and adding 13 gives 143 mm as the
    // greatest right edge.
    EXPECT_LE(picture.rect.Right(), 25.0 + 68 + 23 + 14 + 13);
    const double x = picture.rect.left + picture.rect.width / 2;
    const double y = picture.rect.top + picture.rect.height / 2;
    const int green = printed.Count(x - 2, y - 2, x + 2, y + 2, 0x2E9E44, 40);
    const int red = printed.Count(x - 2, y - 2, x + 2, y + 2, 0xD03A2F, 40);
    ok += green > 0 && red == 0 ? 1 : 0;
    nok += red > 0 && green == 0 ? 1 : 0;
  }
  // Seven icons in all, the same seven the conditions test counts: six limits kept and one broken
  // in the sample.
  EXPECT_EQ(ok, 6);
  EXPECT_EQ(nok, 1);
}

// What the page shows where: the standard logo at the top right, the grey header bar of the
// table's first line, the chart picture at the foot of the table.
void ExpectPictureRegions(const qvtest::PdfContent& page) {
  // An ASSERT in this void helper returns from the helper only; the calling test is marked failed
  // but goes on running.
  ASSERT_FALSE(page.page.IsNull());
  EXPECT_GT(page.Count(136.6, 7.3, 195.1, 33.0, kNavy, 24), 300);
  // No navy anywhere in the top strip left of 136 mm, so the logo is drawn only at the right.
  EXPECT_EQ(page.Count(0, 0, 136.0, 33.0, kNavy, 24), 0);
  EXPECT_EQ(page.PixelAt(112.0, 37.0), 0xE0E0E0u);   // the bar behind "Aufzugsanlage"
  EXPECT_EQ(page.PixelAt(118.5, 37.0), 0xFFFFFFu);   // the gap between the two bars
  EXPECT_EQ(page.PixelAt(190.0, 37.0), 0xE0E0E0u);   // the bar behind "Messung"
  // Both chart colours must appear in the band from 200 mm down to 283.8 mm, with more than 200
  // matching pixels each.
  const int red = page.Count(25.0, 200.0, 200.0, 283.8, 0xFF0000, 60);
  const int blue = page.Count(25.0, 200.0, 200.0, 283.8, 0x0000FF, 60);
  EXPECT_GT(red, 200);
  EXPECT_GT(blue, 200);
  // No blue at all above 190 mm across the full 210 mm width, so the chart has not moved up into
  // the table.
  EXPECT_EQ(page.Count(0, 0, 210, 190.0, 0x0000FF, 60), 0);
}

TEST_F(ReportRenderTest, PicturesLandWhereTheProjectPutsThem) {
  const Printed printed = Print(qvtest::ReportSample());
  ExpectPictureRegions(printed);
}

TEST_F(ReportRenderTest, AnImageOfThePageShowsTheSame) {
  qvtest::CapturedReportPreview preview;
  const std::filesystem::path project = m_folder.Path() / "quorvantrix.lst";
  ASSERT_TRUE(qvtest::WriteReportProject(project));
  ASSERT_TRUE(qvtest::RunSampleJob(qvtest::ReportSample(), project));
  qvtest::PdfContent image;
  // at(0) throws if the job showed no document; the ASSERTs above already stop the test when
  // writing the project or running the job failed.
  image.page = platform::RenderReportPage(preview.Documents().at(0), 0, kDotsPerInch);
  // Rendering yields pixels only, so the scale is set here from the same kDotsPerInch, letting
  // ExpectPictureRegions address this image in millimetres just as it does the PDF.
  image.pixelsPerMillimetre = kDotsPerInch / 25.4;
  // 210 mm at 50 / 25.4 pixels per millimetre is 413.4 pixels, hence 413 across.
  EXPECT_EQ(image.page.width, 413);
  EXPECT_EQ(image.page.height, 584);
  ExpectPictureRegions(image);
  // A page index past the single page and a resolution of 5000 both give a null page instead of an
  // image.
  EXPECT_TRUE(platform::RenderReportPage(preview.Documents().at(0), 1, 50).IsNull());
  EXPECT_TRUE(platform::RenderReportPage(preview.Documents().at(0), 0, 5000).IsNull());
}

TEST_F(ReportRenderTest, ACustomersLogoReplacesTheStandardLogo) {
  qvtest::ReportSample sample;
  sample.logoPath = (m_folder.Path() / "kunde.ppm").u16string();
  WritePpm(m_folder.Path() / "kunde.ppm", 300, 100, kMagenta);
  const Printed printed = Print(sample);
  ASSERT_FALSE(printed.page.IsNull());
  EXPECT_EQ(printed.Pictures(709, 311), 0);
  EXPECT_EQ(printed.Pictures(300, 100), 1);
  // No navy at all inside the logo box, so nothing of the standard logo shows under or beside the
  // customer's.
  EXPECT_EQ(printed.Count(136.6, 7.1, 195.1, 33.0, kNavy, 24), 0);
  // 300 × 100 fitted into 58.5 × 25.7 keeps its aspect: 58.5 × 19.5, right-aligned and centred.
  // (The PDF renderer's resampling may round a channel by one.)
  EXPECT_TRUE(qvtest::NearColour(printed.PixelAt(140.0, 13.0), kMagenta, 1));
  EXPECT_TRUE(qvtest::NearColour(printed.PixelAt(193.0, 27.0), kMagenta, 1));
  // The box runs from 7.3 to 33.0 mm, so the 19.5 mm tall picture leaves (25.7 − 19.5) / 2 = 3.1
  // mm above and below and spans 10.4 to 29.9 mm. That puts 8.5 mm in the white above it and 13
  // and 27 mm inside it, while 140 and 193 mm lie within 136.6 to 195.1 mm.
  EXPECT_EQ(printed.PixelAt(165.0, 8.5), 0xFFFFFFu);
}

TEST_F(ReportRenderTest, AnUnreadableLogoFileLeavesItsPlaceEmpty) {
  qvtest::ReportSample sample;
  sample.logoPath = (m_folder.Path() / "fehlt.png").u16string();
  const Printed printed = Print(sample);
  // A logo file that cannot be read gives neither the customer's picture nor the standard 709 ×
  // 311 one, and the page is still finished down to its footer.
  EXPECT_EQ(printed.Pictures(709, 311), 0);
  EXPECT_TRUE(printed.Shows("Seite 1/1"));
}

TEST_F(ReportRenderTest, ADocumentWithoutPagesWritesNoPdf) {
  const std::filesystem::path pdf = m_folder.Path() / "leer.pdf";
  // A document without pages yields false and no file at all, not an empty PDF.
  EXPECT_FALSE(platform::WriteReportPdf(platform::ReportDocument{}, pdf));
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
