// A measurement for tests of the report page and the report: figures whose texts are known
// exactly, a limit-value set they keep (all but the jerk at the stop) and lift data.
#pragma once

#include <filesystem>
#include <string_view>

#include "tests/support/measdata/TmlBuilder.h"

class CTMLFile;

namespace qvtest {

inline constexpr std::u16string_view kReportSetName = u"Seilaufzug, frequenzgeregelt";
inline constexpr std::u16string_view kReportComment = u"Probefahrt nach Wartung des Antriebs. Türen schließen ruckfrei.";

// Makes `file` (loaded before, evaluated or not) such a ride: one raw count is 0.01 m/s, m/s²
// or m/s³ (two decimals each), 50 samples per second, no decimal comma; figures 1.62 m/s,
// 8.4 s, 0.08 m/s, 1.2 s, 0.84 and -1.27 m/s³, 0.62 and -0.58 m/s², 14.9 s; the active set 0
// "Seilaufzug, frequenzgeregelt" with every limit enabled: speed 1.50-1.70, creep 0.05-0.10,
// creep at most 2.0 s, acceleration and deceleration 0.40-0.80, jerks at most 1.00; vibration
// X 0.12/0.08/0.07, Y 0.10/0.07/0.06, Z 0.21/0.15/0 (peak-to-peak, A95, 0-to-peak); lift
// "A-4711-09", "Königstraße 28", "70173", "Stuttgart", the comment above, ID "Aufzug 3 Ost".
void MakeReportRide(CTMLFile& file);

// Makes the report ride's parameter block one of 20 limit-value sets, as a recorder may keep
// them, with the ride's set moved to slot 6 and active there and slot 0 checking nothing, and
// saves the measurement to `path`; false when it could not be saved.
bool SaveWithTwentySets(CTMLFile& file, const std::filesystem::path& path);

// Writes a synthetic ride of about 1,500 samples to `path`, loads and evaluates it into `file`
// and makes it the report ride; false when any step failed.
bool LoadReportRide(CTMLFile& file, const std::filesystem::path& path);

// A ride with records this program cannot read, as a recorder of newer firmware may leave it:
// the data of `ride`'s records (each prepared for writing first) from the version to the date,
// the lift ID `extendedID` behind the ID record (none when empty), a record of a tag this
// program does not know behind the results, and a lift record one byte short.
TmlBuilder RideWithRecordsNotRead(CTMLFile& ride, std::u16string_view extendedID);

}  // namespace qvtest
