// One measurement in memory: its thirteen records, read from a .tml file by a selection
// mask, written back in a fixed order, and the title it is listed and charted under.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "measdata/TMLItemChannels.h"
#include "measdata/TMLItemDateTime.h"
#include "measdata/TMLItemIDChars.h"
#include "measdata/TMLItemIndex.h"
#include "measdata/TMLItemLiftInfo.h"
#include "measdata/TMLItemParameters.h"
#include "measdata/TMLItemResults.h"
#include "measdata/TMLItemVersion.h"

// Bits of the load mask: which records CTMLFile::Load reads.
enum TMLLoadMask : unsigned {
  kLoadVersion = 0x0001,
  kLoadIndex = 0x0002,
  kLoadIDChars = 0x0004,  // never read
  kLoadParameters = 0x0008,
  kLoadXAcceleration = 0x0010,
  kLoadYAcceleration = 0x0020,
  kLoadZAcceleration = 0x0040,
  kLoadJerk = 0x0080,
  kLoadVelocity = 0x0100,
  kLoadDistance = 0x0200,
  kLoadResults = 0x0400,
  kLoadDateTime = 0x0800,
  kLoadSiblings = 0x1000,  // "ExtendedID" and "ActGWSName"
  kLoadLiftInfo = 0x2000,
  kLoadAll = 0xFFFF,
  kLoadSavedList = 0x180A,     // index, parameters, date, extended ID and set name
  kLoadRecorderList = 0x080A,  // index, parameters, date
};

class TMLRecordSource;

class CTMLFile {
 public:
  CTMLFile() = default;
  // The channels point into this object's parameter block.
  CTMLFile(const CTMLFile&) = delete;
  CTMLFile& operator=(const CTMLFile&) = delete;

  // The largest file a save reads back to keep the bytes it does not change; a larger one is
  // not replaced.
  static constexpr std::uintmax_t kMaxKeptFileSize = 64u << 20;

  // Reads `path`. False, nothing changed, when it cannot be opened; otherwise remembers the
  // path, clears the modified flag and reads the file as ParseRecords reads bytes. Records the
  // mask leaves out are passed over unread.
  bool Load(const std::filesystem::path& path, unsigned mask);
  // Starts every record from its constructed state and reads the records of `bytes` that
  // `mask` selects. False for a file that ends inside a record or whose framing is broken.
  bool ParseRecords(std::span<const std::uint8_t> bytes, unsigned mask);
  // Whether the bytes about to be saved may replace the file.
  using SaveCheck = std::function<bool(std::span<const std::uint8_t> bytes)>;
  // Writes to `path` (empty: the path of the last load) atomically, once `accept` (when given)
  // has passed the bytes; a refusal leaves the old file whole. The modified flag is cleared only
  // when the whole file was written.
  // The bytes are those the records were read from (the last ParseRecords', else the file at
  // the path of the last load as it is now) with each valid record that writes otherwise than
  // it did when read written anew: in place of the last record of its tag, its sibling behind it
  // and no other, or, when the file has none, behind its last record (where the members' order
  // puts the lift data, the one record a user can add). What the program derives to show the
  // ride (its evaluation, unit selections put back to the first) is no change. Every other byte
  // stays: records of unknown tags, records not read or that could not be read, the other
  // records of a tag, the bytes after the last record or a broken end. A change of a record
  // that could not be read fails the save. With nothing read, or that file gone, the valid
  // records are written in the members' order.
  bool Save(const std::filesystem::path& path = {}, const SaveCheck& accept = {});

  // "<date and time>   ID: <lift ID>"
  std::u16string GetTitle() const;
  std::u16string GetChartTitle() const { return GetTitle(); }

  // Points the channels' scales and unit labels at the parameter block's selections and
  // decodes the lift ID in the recorder language.
  void ApplyParameterBlock();

  // Evaluates the ride: recomputes the thresholds, writes the jerk, velocity and distance
  // channels, the results with their vibration figures and the integration divisors, and renews
  // the scales of the evaluated channels. False, nothing changed, when the Z channel is not valid
  // or the output channels are shorter than it; false with the figures zeroed when no ride was
  // found or its drift was too large; true otherwise.
  bool Evaluate();

  CTMLItemVersion m_version;
  CTMLItemIndex m_index;
  CTMLItemIDChars m_idChars;
  CTMLItemParameters m_parameters;
  CTMLItemResults m_results;
  CTMLItemDistance m_distance;
  CTMLItemJerk m_jerk;
  CTMLItemVelocity m_velocity;
  CTMLItemXAcceleration m_xAcceleration;
  CTMLItemYAcceleration m_yAcceleration;
  CTMLItemZAcceleration m_zAcceleration;
  CTMLItemDateTime m_dateTime;
  CTMLItemLiftInfo m_liftInfo;
  bool m_modified = false;
  std::filesystem::path m_path;

 private:
  bool ReadRecords(TMLRecordSource& source, unsigned mask);
  // The bytes the records were read from (see Save); nothing when there are none. False when
  // the file is there but cannot be read.
  bool ReadOrigin(std::optional<std::vector<std::uint8_t>>& origin) const;
  // The bytes Save writes; nothing when a changed record cannot be written.
  std::optional<std::vector<std::uint8_t>> SavedBytes(const std::optional<std::vector<std::uint8_t>>& origin);
  std::array<CTMLItem*, 13> RecordsInOrder();
  // The tag of the record that `record` writes right behind itself; empty for none.
  std::string_view SiblingTag(const CTMLItem& record) const;
  void RestoreRecords();
  CTMLItem* MemberRecord(std::string_view tag, unsigned mask);
  void AfterParse(const CTMLItem& record);
  // The part of ApplyParameterBlock that an evaluation renews: every channel but X and Y.
  void ApplyEvaluatedScales();

  // What the last read read: the bytes of a ParseRecords (none after a Load) and the mask.
  std::optional<std::vector<std::uint8_t>> m_parsedBytes;
  unsigned m_readMask = kLoadAll;
  // An evaluation ran since the read: what it derived is the program's view of the ride, not an
  // edit, and the save compares against the read as evaluated.
  bool m_evaluated = false;
};
