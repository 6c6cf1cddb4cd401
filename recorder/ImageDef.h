// One display image of the recorder in every language slot: its run-length data as it goes
// into the recorder's files, and the screen bitmap decoded from it; with the slot operations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/FolderPaths.h"
#include "platform/Bitmap.h"

constexpr int kImageSlots = 44;
constexpr int kImageLanguages = qv::kRecorderLanguages;  // the recorder languages use slots 0 to 14
constexpr std::uint32_t kImageWhite = 0xFFFFFF;
constexpr std::size_t kImageFileHeaderSize = 13;  // a display image file is this plus its data

struct IMAGEDEF {
  struct Slot {
    std::u16string fileName;  // a bare name in the language folder, or a full path (holds a separator)
    platform::Bitmap bitmap;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t flag = 0;
    std::vector<std::uint8_t> data;  // run-length data; its size is the data length
    bool needsDecoding = false;
    bool present = false;
  };

  std::array<Slot, kImageSlots> slot;
  std::uint32_t transparentColour = kImageWhite;  // as the last encode of any slot used it
};

struct ImageText {
  std::u16string_view text;
  int left = 0;
  int top = 0;
  unsigned flags = 0;  // 0x01 bold, 0x02 italic, 0x04 underline, 0x30 centred, 0x40 left-aligned
  std::u16string fontName;
  int tenthsOfPoint = 100;
  std::uint32_t colour = 0;  // 0x00RRGGBB
  bool fit = false;
};

// Slot resolution: `language` when present, else the highest present slot of 0 to 14; -1 when none.
int ResolveImageSlot(const IMAGEDEF& image, int language);

// g_DataRoot/Segami/<language, three digits>/<name>, or the name itself when it is a full path.
std::filesystem::path ImageSlotPath(int language, std::u16string_view fileName);

bool LoadImageFile(IMAGEDEF& image, int language, const std::filesystem::path& path = {});
bool ReloadImage(IMAGEDEF& image, int language, std::u16string_view name);
// Saves atomically; a file that already holds the same bytes is left in place.
bool SaveImageFile(const IMAGEDEF& image, int language, const std::filesystem::path& path = {});

bool EncodeImageResource(IMAGEDEF& image, int language, int resourceId, std::uint16_t x, std::uint16_t y, std::uint32_t transparent);
bool CreateImageFromResource(IMAGEDEF& image, int language, int resourceId, std::u16string_view name, std::uint16_t x,
                             std::uint16_t y, std::uint32_t transparent);
bool EncodeImage(IMAGEDEF& image, int language, const platform::Bitmap* bitmap);
bool DrawImageText(IMAGEDEF& image, int language, const ImageText& text);

bool DecodeImage(IMAGEDEF& image, int language, const platform::Bitmap* background);
const platform::Bitmap* GetImageBitmap(IMAGEDEF& image, int language, const platform::Bitmap* background);
std::filesystem::path GetImagePath(const IMAGEDEF& image, int language);
// An index file's record per image: its 12-byte name and its size as 32 bits.
inline constexpr std::size_t kIndexNameSize = 12;
inline constexpr int kIndexRecordSize = kIndexNameSize + 4;
bool GetImageIndexName(const IMAGEDEF& image, int language, std::array<std::uint8_t, kIndexNameSize>& name);
