// The recorder object's copy of the recorder's parameter record, with the recorder's 256
// display images and the image version table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "recorder/DeviceImageCatalogue.h"
#include "recorder/ImageDef.h"

class CQVInternStruct {
 public:
  CQVInternStruct();
  virtual ~CQVInternStruct() = default;

  // Local path of image `image` in `language` (slot resolution); empty when no slot holds it.
  std::filesystem::path GetImagePath(int image, int language) const;
  // 13 + data length of the resolved slot: the image file's size; 0 when no slot holds it.
  int GetImageFileSize(int image, int language) const;

  std::vector<IMAGEDEF> m_images;  // kDisplayImageRecords, indexed by image number
  std::vector<BMPUPDATEDEF> m_imageVersions;
  int m_imagesInUse = 0;
};
