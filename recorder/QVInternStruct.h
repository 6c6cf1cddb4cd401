// The recorder object's copy of the recorder's parameter record, with the recorder's 256
// display images, the image version table and the limit-set file "swglear.dat".
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "measdata/TMLItemParameters.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/ImageDef.h"

class CQVInternStruct : public CTMLItemParameters {
 public:
  static constexpr std::size_t kLimitSetFileSize = 48707;

  CQVInternStruct();
  ~CQVInternStruct() override = default;
  CQVInternStruct(CQVInternStruct&&) noexcept = default;
  CQVInternStruct& operator=(CQVInternStruct&&) noexcept = default;

  // Reads names, units and limits from the local limit-set file, then rebuilds from its raw
  // value each limit in use that no longer rounds to it (the file holds only the low half of
  // each double); a missing file is created from the copy instead, and one that is there but
  // cannot be read gives false and stays as it is.
  bool ReadLimitSetFile();
  // Writes the local limit-set file; with `recompute` the limits are first rebuilt from the
  // raw values. The factory sets get their standard names in every language.
  bool WriteLimitSetFile(bool recompute);

  // Local path of image `image` in `language` (slot resolution); empty when no slot holds it.
  std::filesystem::path GetImagePath(int image, int language) const;
  // 13 + data length of the resolved slot: the image file's size; 0 when no slot holds it.
  int GetImageFileSize(int image, int language) const;

  std::vector<IMAGEDEF> m_images;  // kDisplayImageRecords, indexed by image number
  std::vector<BMPUPDATEDEF> m_imageVersions;
  int m_imagesInUse = 0;

 private:
  // The limits of every slot from its raw values, in SI units, or only those in use that no
  // longer round to their raw values; the scales used are stored.
  void LimitsFromRaw(bool onlyWhereTheyDisagree);
  void ApplyLimitSetFile(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> LimitSetFileBytes();
};

// The local limit-set file: the newest in the user-definition folder whatever the case of its
// name (the recorder writes it in upper case), else "swglear.dat" there.
std::filesystem::path LimitSetFilePath();
