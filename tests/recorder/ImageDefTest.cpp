// Display image slot: the image file, slot resolution, paths and index names, encoding,
// text drawing and decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "recorder/ImageCodec.h"
#include "recorder/ImageDef.h"
#include "tests/recorder/ScopedDataRoot.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The colour the pixel bytes 0x00, 0xF8 of these test files decode to, as the decoding tests
// expect it back in the bitmap.
constexpr std::uint32_t kRed = 0xF80000;

// Lays a file out as the loader reads it: four 16-bit little-endian fields, one flag byte, a
// 32-bit little-endian data length, then the data. That makes a 13-byte header, so the default
// file is 13 + 3 = 16 bytes.
struct ImageFile {
  std::uint16_t width = 2;
  std::uint16_t height = 1;
  std::uint16_t x = 7;
  std::uint16_t y = 9;
  std::uint8_t flag = 3;
  Bytes data = {2, 0x00, 0xF8};  // two red pixels
  // When set, this replaces the true data size in the header, so a header can claim a length its
  // data does not have.
  std::optional<std::uint32_t> claimedLength;

  Bytes Build() const {
    qv::ByteWriter writer;
    writer.U16LE(width);
    writer.U16LE(height);
    writer.U16LE(x);
    writer.U16LE(y);
    writer.U8(flag);
    // Without a claim, the length written is the real one, 3 for the default data; the saved-back
    // files are compared with this form.
    writer.U32LE(claimedLength.value_or(static_cast<std::uint32_t>(data.size())));
    writer.Bytes(data);
    return writer.Take();
  }
};

// Parent folders are made first, because the language folders may not exist yet. A failing ASSERT
// here returns from this helper only, so the calling test goes on after recording the failure.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(qv::SaveFileAtomic(path, bytes));
}

// A file that cannot be read, or is over 1 MiB, comes back empty, so a comparison fails instead of
// the test stopping.
Bytes ReadFile(const std::filesystem::path& path) { return qv::ReadWholeFile(path, 1 << 20).value_or(Bytes{}); }

class ImageDefTest : public testing::Test {
 protected:
  // Slot `language` holds the two red pixels of a loaded file named `name`.
  void LoadInto(int language, const std::u16string& name, const ImageFile& file = {}) {
    // The file is written into the slot's language folder and then found again by its bare name,
    // so ReloadImage has to resolve names against the same root.
    WriteFile(root.LanguageFolder(language) / std::filesystem::path(name), file.Build());
    ASSERT_TRUE(ReloadImage(image, language, name));
  }

  qvtest::ScopedDataRoot root;
  IMAGEDEF image;
};

TEST_F(ImageDefTest, LoadsTheFileIntoTheSlotAndSavesItBackByteForByte) {
  // A load only fills the slot and marks it for decoding; no bitmap is made until one is asked
  // for.
  LoadInto(4, u"meastart.004");
  const IMAGEDEF::Slot& slot = image.slot[4];
  EXPECT_TRUE(slot.present);
  EXPECT_TRUE(slot.needsDecoding);
  EXPECT_EQ(slot.width, 2);
  EXPECT_EQ(slot.height, 1);
  EXPECT_EQ(slot.x, 7);
  EXPECT_EQ(slot.y, 9);
  EXPECT_EQ(slot.flag, 3);
  EXPECT_EQ(slot.data, (Bytes{2, 0x00, 0xF8}));

  const auto copy = root.Path() / "copy.004";
  // The explicit path saves outside the language folders, and the byte-for-byte comparison covers
  // every header field as well as the data.
  ASSERT_TRUE(SaveImageFile(image, 4, copy));
  EXPECT_EQ(ReadFile(copy), ImageFile{}.Build());
}

// The header's data length is not what the file is read by: codes that give exactly width ×
// height pixels load whatever it claims, and the file saved back carries the true length.
TEST_F(ImageDefTest, TheBytesReadWinOverTheClaimedLength) {
  // The claims cover a zero length, one shorter than the data, one longer, and the largest 32-bit
  // value, which could overflow a size computed from it.
  for (const std::uint32_t claimed : {0u, 1u, 4u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(claimed);
    ImageFile file;
    file.claimedLength = claimed;
    LoadInto(0, u"a.000", file);
    EXPECT_EQ(image.slot[0].data, (Bytes{2, 0x00, 0xF8}));
    ASSERT_TRUE(SaveImageFile(image, 0, root.Path() / "b.000"));
    // Whatever the claim, the saved header carries 3, the real data length, so the file equals the
    // default build.
    EXPECT_EQ(ReadFile(root.Path() / "b.000"), ImageFile{}.Build());
  }
}

TEST_F(ImageDefTest, AHeaderOnlyFileOfAnEmptyImageLoadsWithoutData) {
  ImageFile file;
  // A 0 × 0 image with a length of 0 is a file of the 13 header bytes alone.
  file.width = 0;
  file.height = 0;
  file.data.clear();
  LoadInto(1, u"empty.001", file);
  EXPECT_TRUE(image.slot[1].data.empty());
  // An empty image still gives a bitmap pointer, to a null bitmap, while a refused decode gives no
  // pointer at all.
  ASSERT_NE(GetImageBitmap(image, 1, nullptr), nullptr);
  EXPECT_TRUE(GetImageBitmap(image, 1, nullptr)->IsNull());
}

struct HostileFile {
  // Used as the test's parameter name at instantiation, so it may hold only letters, digits and
  // underscores.
  std::string name;
  Bytes bytes;
};

// Cutting the default build to 12 bytes drops the last byte of the 13-byte header, inside the data
// length field.
Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

std::vector<HostileFile> HostileFiles() {
  ImageFile huge;
  huge.width = 0xFFFF;
  huge.height = 0xFFFF;
  // The four bytes after 255 read as the little-endian value 0xFFFE0001, which is 65535 × 65535 =
  // 4294836225, followed by the pixel 0x00, 0xF8.
  huge.data = {255, 0x01, 0x00, 0xFE, 0xFF, 0x00, 0xF8};  // one run over all 65535 × 65535 pixels
  ImageFile cutCode;
  // The run count asks for two pixels but only one of the pixel's two bytes is there.
  cutCode.data = {2, 0x00};
  ImageFile overrun;
  // Three pixels for a 2 × 1 image.
  overrun.data = {3, 0x00, 0xF8};
  ImageFile shortOfPixels;
  // One pixel where two are needed.
  shortOfPixels.data = {1, 0x00, 0xF8};
  ImageFile noPixels;
  // A 2 × 1 header whose data is empty, unlike the 0 × 0 file, which is accepted.
  noPixels.data.clear();
  return {{"Empty", {}},
          {"ShortHeader", Truncated(ImageFile{}.Build(), 12)},
          {"HugeWidthTimesHeight", huge.Build()},
          {"TruncatedCode", cutCode.Build()},
          {"CodesOverrunTheImage", overrun.Build()},
          {"CodesFallShortOfTheImage", shortOfPixels.Build()},
          {"HeaderOnlyForAnImageWithPixels", noPixels.Build()}};
}

class HostileImageFile : public ImageDefTest, public testing::WithParamInterface<HostileFile> {};

TEST_P(HostileImageFile, IsRefusedAndTheSlotKeepsWhatItHad) {
  LoadInto(2, u"good.002");
  // A copy taken before the bad load, so that any change the refused file made to the slot would
  // show.
  const IMAGEDEF::Slot before = image.slot[2];
  const auto path = root.LanguageFolder(2) / "bad.002";
  WriteFile(path, GetParam().bytes);

  // A load by path that fails leaves the whole slot, its name included, as it was.
  EXPECT_FALSE(LoadImageFile(image, 2, path));
  EXPECT_EQ(image.slot[2].data, before.data);
  EXPECT_EQ(image.slot[2].width, before.width);
  EXPECT_EQ(image.slot[2].fileName, u"good.002");

  // A reload by name that fails clears the slot's name, yet the data of the good file stays.
  EXPECT_FALSE(ReloadImage(image, 2, u"bad.002"));
  EXPECT_EQ(image.slot[2].fileName, u"");
  EXPECT_EQ(image.slot[2].data, before.data);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileImageFile, testing::ValuesIn(HostileFiles()),
                         [](const testing::TestParamInfo<HostileFile>& info) { return info.param.name; });

TEST_F(ImageDefTest, DecodingRefusesDataThatDoesNotFitTheImage) {
  LoadInto(0, u"a.000");
  // Two pixels of data for a 3 × 1 image.
  image.slot[0].width = 3;  // the data now falls one pixel short
  EXPECT_FALSE(DecodeImage(image, 0, nullptr));
  // After a refused decode there is no bitmap to hand out, so callers must handle a null pointer.
  EXPECT_EQ(GetImageBitmap(image, 0, nullptr), nullptr);
  // 65535 × 65535 pixels against two of data is refused too, however large the product.
  image.slot[0].width = 0xFFFF;
  image.slot[0].height = 0xFFFF;
  EXPECT_FALSE(DecodeImage(image, 0, nullptr));
}

TEST_F(ImageDefTest, AFailedSaveKeepsTheOldFile) {
  ImageFile big;
  big.width = 300;
  big.data.clear();
  // Each step adds a run of one pixel, the count 1 and the pixel bytes i, 0, giving 300 pixels in
  // 900 bytes, 913 bytes with the header, far over the 100-byte limit below.
  for (int i = 0; i < 300; ++i) big.data.insert(big.data.end(), {1, static_cast<std::uint8_t>(i), 0x00});
  LoadInto(0, u"big.000", big);
  const auto target = root.Path() / "target.000";
  WriteFile(target, ImageFile{}.Build());
  {
    // The limit holds only inside this block, so the save runs under it and the later reads do
    // not.
    qvtest::FileSizeLimit limit(100);
    EXPECT_FALSE(SaveImageFile(image, 0, target));
  }
  // The old 16-byte file must survive the refused save unchanged.
  EXPECT_EQ(ReadFile(target), ImageFile{}.Build());
  // Any file a failed save left beside the target would raise this count above two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), std::filesystem::directory_iterator()), 2);
}

TEST_F(ImageDefTest, AnAbsentSlotResolvesToTheHighestPresentLanguage) {
  LoadInto(3, u"meastart.003");
  LoadInto(9, u"meastart.009");
  LoadInto(20, u"meastart.020");  // beyond the recorder languages: never a fallback
  // A present slot resolves to itself.
  EXPECT_EQ(ResolveImageSlot(image, 3), 3);
  // Slot 5 is absent and resolves to 9, the highest present slot among the recorder languages, not
  // to the nearer 3.
  EXPECT_EQ(ResolveImageSlot(image, 5), 9);
  // Slot 20 is present, so it resolves to itself although it is never a fallback for others.
  EXPECT_EQ(ResolveImageSlot(image, 20), 20);
  // An absent slot far out of range still falls back to 9, not to the present 20.
  EXPECT_EQ(ResolveImageSlot(image, 200), 9);
  EXPECT_EQ(GetImagePath(image, 5), root.LanguageFolder(9) / "meastart.009");
  // With no slot present at all there is nothing to resolve: -1, and an empty path.
  EXPECT_EQ(ResolveImageSlot(IMAGEDEF{}, 0), -1);
  EXPECT_EQ(GetImagePath(IMAGEDEF{}, 0), std::filesystem::path());
  // The bitmap handed out for an absent slot is the resolved slot's own, not a copy.
  EXPECT_EQ(GetImageBitmap(image, 5, nullptr), &image.slot[9].bitmap);
}

TEST_F(ImageDefTest, SavingAnAbsentSlotWritesTheResolvedImageUnderTheAskedSlotsName) {
  ImageFile other;
  other.x = 42;
  LoadInto(9, u"meastart.009", other);
  // Resolution does not lend the resolved slot's file name, so slot 5 has nowhere to be saved yet.
  EXPECT_FALSE(SaveImageFile(image, 5));  // no name of its own: no file to write
  image.slot[5].fileName = u"meastart.005";
  root.LanguageFolder(5);
  ASSERT_TRUE(SaveImageFile(image, 5));
  // The file has slot 9's header and data, x = 42 included, under slot 5's folder and name.
  EXPECT_EQ(ReadFile(root.LanguageFolder(5) / "meastart.005"), other.Build());
  // An empty definition has no image to resolve, so even an explicit path writes nothing.
  EXPECT_FALSE(SaveImageFile(IMAGEDEF{}, 0, root.Path() / "none.000"));
}

TEST_F(ImageDefTest, IndexNamesAreTheLastTwelveCharactersRightAligned) {
  std::array<std::uint8_t, 12> name{};
  // The 0xAA filler shows whether a failing call touched the buffer.
  name.fill(0xAA);
  EXPECT_FALSE(GetImageIndexName(image, 0, name));
  EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](std::uint8_t c) { return c == 0xAA; }));

  LoadInto(1, u"short.001");
  ASSERT_TRUE(GetImageIndexName(image, 1, name));
  // "short.001" has 9 characters, so the 12-byte field starts with 12 - 9 = 3 zero bytes.
  EXPECT_EQ(name, (std::array<std::uint8_t, 12>{0, 0, 0, 's', 'h', 'o', 'r', 't', '.', '0', '0', '1'}));

  const auto fullPath = qv::UserDefinitionFolder() / "USRDF167.USR";
  WriteFile(fullPath, ImageFile{}.Build());
  // A reload may also take a full path, which GetImagePath then gives back as it stands.
  ASSERT_TRUE(ReloadImage(image, 1, fullPath.u16string()));
  EXPECT_EQ(GetImagePath(image, 1), fullPath);
  ASSERT_TRUE(GetImageIndexName(image, 1, name));
  // From the full path only the last twelve characters are kept, which here are exactly the file
  // name, so no zero bytes are left.
  EXPECT_EQ(std::string(name.begin(), name.end()), "USRDF167.USR");
}

TEST_F(ImageDefTest, ResourceEncodingTakesTheBitmapsSizeAndPosition) {
  // Set beforehand to show that encoding from a resource resets the flag to 0.
  image.slot[6].flag = 5;
  ASSERT_TRUE(CreateImageFromResource(image, 6, 191, u"USRDF003.006", 11, 12, kImageWhite));
  const IMAGEDEF::Slot& slot = image.slot[6];
  EXPECT_EQ(slot.fileName, u"USRDF003.006");
  // Width and height come from resource 191's bitmap; x and y come from the arguments.
  EXPECT_EQ(slot.width, 271);
  EXPECT_EQ(slot.height, 23);
  EXPECT_EQ(slot.x, 11);
  EXPECT_EQ(slot.y, 12);
  EXPECT_EQ(slot.flag, 0);
  EXPECT_TRUE(slot.present);
  EXPECT_TRUE(qv::IsValidRunLength(slot.data, 271, 23));

  // An unknown resource number fails, clears the slot's name and keeps its size and data.
  EXPECT_FALSE(CreateImageFromResource(image, 6, 9999, u"missing.006", 0, 0, kImageWhite));
  EXPECT_EQ(image.slot[6].fileName, u"");
  EXPECT_EQ(image.slot[6].width, 271);
}

TEST_F(ImageDefTest, DecodingOverABackgroundKeepsItUnderTransparentPixels) {
  image.slot[0].width = 3;
  image.slot[0].height = 1;
  // Three pixels: one red, then two transparent ones.
  image.slot[0].data = {1, 0x00, 0xF8, 0, 2, 2, 0, 1, 0};  // red, then two transparent pixels
  image.slot[0].present = true;
  // The background covers only the first two of the image's three pixels.
  const platform::Bitmap background(2, 1, 0x123456);  // narrower than the image
  ASSERT_TRUE(DecodeImage(image, 0, &background));
  // The transparent pixel over the background takes its colour; the one past its width gets
  // kImageWhite.
  EXPECT_EQ(image.slot[0].bitmap.pixels, (std::vector<std::uint32_t>{kRed, 0x123456, kImageWhite}));
  ASSERT_TRUE(DecodeImage(image, 0, nullptr));
  // Decoded without a background, every transparent pixel is kImageWhite.
  EXPECT_EQ(image.slot[0].bitmap.pixels, (std::vector<std::uint32_t>{kRed, kImageWhite, kImageWhite}));
}

TEST_F(ImageDefTest, GetImageBitmapDecodesOnlyWhenNeededOrOverABackground) {
  LoadInto(0, u"a.000");
  ASSERT_NE(GetImageBitmap(image, 0, nullptr), nullptr);
  // The first request decodes and clears the flag.
  EXPECT_FALSE(image.slot[0].needsDecoding);
  // A change to the cached bitmap shows whether the next request decodes again.
  image.slot[0].bitmap.pixels[0] = 1;
  // Without a background, the cached bitmap is handed out as it is.
  EXPECT_EQ(GetImageBitmap(image, 0, nullptr)->pixels[0], 1u);
  const platform::Bitmap background(2, 1, 0);
  // With a background the image is decoded again, so the red first pixel is back.
  EXPECT_EQ(GetImageBitmap(image, 0, &background)->pixels[0], kRed);
}

ImageText Glyph(std::u16string_view text) {
  ImageText glyph;
  glyph.text = text;
  glyph.flags = 0x30;
  glyph.fontName = u"Calibri";
  glyph.tenthsOfPoint = 150;
  glyph.colour = 0x00458E;
  glyph.fit = true;
  return glyph;
}

// Any pixel other than kImageWhite counts as drawn.
bool HasOpaquePixel(const platform::Bitmap& bitmap) {
  return std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint32_t p) { return p != kImageWhite; });
}

TEST_F(ImageDefTest, AFittedTextIsAsWideAsTheTextAndCentredOnTheOldImage) {
  ASSERT_TRUE(CreateImageFromResource(image, 0, 192, u"CHAR0111.000", 100, 62, kImageWhite));
  ASSERT_TRUE(DrawImageText(image, 0, Glyph(u"W")));
  const IMAGEDEF::Slot& slot = image.slot[0];
  // A fitted text takes the height of 27, and a width between 5 and 27 that depends on the text.
  EXPECT_EQ(slot.height, 27);
  EXPECT_GT(slot.width, 5);
  EXPECT_LT(slot.width, 27);
  // Centred on the old image: a width of 12, for example, gives x = 100 + (18 - 12) / 2 = 103.
  EXPECT_EQ(slot.x, 100 + (18 - slot.width) / 2);
  EXPECT_TRUE(HasOpaquePixel(*GetImageBitmap(image, 0, nullptr)));
}

TEST_F(ImageDefTest, AFittedEmptyTextGivesATenPixelImage) {
  ASSERT_TRUE(CreateImageFromResource(image, 0, 192, u"CHAR0056.000", 6, 62, kImageWhite));
  ASSERT_TRUE(DrawImageText(image, 0, Glyph(u"")));
  EXPECT_EQ(image.slot[0].width, 10);
  // The expected x is 6 + 9 = 15, not 6 + (18 - 10) / 2 = 10, as the centring of the single-letter
  // test would give.
  EXPECT_EQ(image.slot[0].x, 6 + 18 / 2);
  EXPECT_FALSE(HasOpaquePixel(*GetImageBitmap(image, 0, nullptr)));
}

TEST_F(ImageDefTest, AnAmpersandIsDrawnNotTakenAsAPrefixMark) {
  ASSERT_TRUE(CreateImageFromResource(image, 0, 192, u"CHAR0060.000", 0, 0, kImageWhite));
  // Drawn as a character: the image grows past 5 pixels wide and holds drawn pixels.
  ASSERT_TRUE(DrawImageText(image, 0, Glyph(u"&")));
  EXPECT_GT(image.slot[0].width, 5);
  EXPECT_TRUE(HasOpaquePixel(*GetImageBitmap(image, 0, nullptr)));
}

TEST_F(ImageDefTest, TextWithoutFitKeepsTheSizeAndTheTransparentPixels) {
  image.slot[2].width = 40;
  image.slot[2].height = 20;
  // Forty by twenty transparent pixels, as the background check at the far corner relies on.
  image.slot[2].data = {0, 2, 40, 0, 20, 0};  // all transparent
  image.slot[2].present = true;
  ImageText name = Glyph(u"Set");
  name.flags = 0x41;
  name.fit = false;
  name.left = 2;
  name.colour = 0;
  ASSERT_TRUE(DrawImageText(image, 2, name));
  // Without fit, drawing keeps the slot's size.
  EXPECT_EQ(image.slot[2].width, 40);
  const platform::Bitmap background(40, 20, 0x00FF00);
  const platform::Bitmap& shown = *GetImageBitmap(image, 2, &background);
  // Pixels the text did not cover stay transparent and show the background.
  EXPECT_EQ(shown.At(39, 19), 0x00FF00u);
  // The text is drawn in colour 0, so at least one pixel must have that value.
  EXPECT_TRUE(std::any_of(shown.pixels.begin(), shown.pixels.end(), [](std::uint32_t p) { return p == 0; }));
}

}  // namespace
