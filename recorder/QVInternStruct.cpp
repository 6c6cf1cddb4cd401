// The recorder parameter copy: construction and the image look-ups of the upload engine.
#include "recorder/QVInternStruct.h"

// m_images gets kDisplayImageRecords entries up front, so image numbers from 0 to
// kDisplayImageRecords - 1 index it directly, as the range checks below assume.
CQVInternStruct::CQVInternStruct() : m_images(kDisplayImageRecords) {
  m_length = kFullLength;
  SetDefaults();
  m_imagesInUse = 0;
}

std::filesystem::path CQVInternStruct::GetImagePath(int image, int language) const {
  if (image < 0 || image >= kDisplayImageRecords) return {};
  return ::GetImagePath(m_images[static_cast<std::size_t>(image)], language);
}

int CQVInternStruct::GetImageFileSize(int image, int language) const {
  if (image < 0 || image >= kDisplayImageRecords) return 0;
  const IMAGEDEF& record = m_images[static_cast<std::size_t>(image)];
  // ResolveImageSlot gives the index of the slot that holds this image for this language, or a
  // negative number when none does.
  const int resolved = ResolveImageSlot(record, language);
  if (resolved < 0) return 0;
  // The file size is the fixed header plus the slot's data: with 100 data bytes it is
  // kImageFileHeaderSize + 100.
  return static_cast<int>(kImageFileHeaderSize + record.slot[static_cast<std::size_t>(resolved)].data.size());
}
