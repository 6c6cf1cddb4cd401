// The limit-value sets page's stores into the parameter copy and the user-definition folder.
#include "app/pages/LimitSetStore.h"

#include <algorithm>
#include <system_error>

#include "base/FolderPaths.h"
#include "base/Utf16.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/QVInternStruct.h"

namespace {

// How much of a set's name the other languages get: the recorder's name fields elsewhere.
constexpr std::size_t kCopiedNameLength = 49;

// The user set's tile as its file, shown alike in every language; its name likewise.
void ShareTileAndName(CQVInternStruct& intern, GWSDEF& set, const IMAGEDEF& tile, int language) {
  const std::filesystem::path path = UserTilePath(set.number);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // A tile that cannot be saved or reloaded leaves the old picture; the set is stored all the same.
  SaveImageFile(tile, language, path);
  IMAGEDEF& image = intern.m_images[set.number];
  for (int l = 0; l < qv::kRecorderLanguages; ++l) ReloadImage(image, l, qv::PathToUtf16(path));
  const std::u16string name = set.names[static_cast<std::size_t>(language)];
  for (int l = 0; l < qv::kRecorderLanguages; ++l)
    if (l != language) set.names[static_cast<std::size_t>(l)] = name.substr(0, kCopiedNameLength);
}

}  // namespace

int EditLanguage(const CQVInternStruct& intern) {
  return intern.m_deviceLanguage < qv::kRecorderLanguages ? intern.m_deviceLanguage : 0;
}

std::filesystem::path UserTilePath(int number) {
  return qv::UserDefinitionFolder() / qv::PathFromUtf16(UserTileFileName(number));
}

bool DeleteLimitSetAndTile(CQVInternStruct& intern, std::size_t index) {
  if (index >= intern.m_limitSetCount || index >= CTMLItemParameters::kLimitSetSlots) return false;
  const int number = intern.m_limitSets[index].number;
  intern.DeleteLimitSet(index);
  // Sets read from a recorder may share a number, and with it the tile file.
  const std::size_t remaining = std::min<std::size_t>(intern.m_limitSetCount, CTMLItemParameters::kLimitSetSlots);
  const auto first = intern.m_limitSets.begin();
  const bool shared = std::any_of(first, first + static_cast<std::ptrdiff_t>(remaining),
                                  [number](const GWSDEF& set) { return set.number == number; });
  std::error_code error;
  if (!shared) std::filesystem::remove(UserTilePath(number), error);
  intern.ComputeThresholds(false);
  return true;
}

bool StoreLimitSet(CQVInternStruct& intern, std::size_t index, bool isNew, GWSDEF set, const IMAGEDEF& tile,
                   int language, const LimitUnits& shown) {
  if (language < 0 || language >= qv::kRecorderLanguages) return false;
  if (isNew ? intern.m_limitSetCount >= CTMLItemParameters::kLimitSetSlots : index >= intern.m_limitSetCount) return false;
  // Appending gives the set this number too; the tile file must carry it already.
  if (isNew) set.number = intern.NewSetNumber();
  if (isNew || GWSDEF::IsUserSet(set.number)) ShareTileAndName(intern, set, tile, language);
  LimitsToSI(set, shown, intern);
  if (isNew)
    intern.AppendLimitSet(std::move(set));
  else
    intern.SetLimitSet(index, std::move(set));
  intern.ComputeThresholds(false);
  return true;
}
