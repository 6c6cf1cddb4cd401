// What the limit-value sets page does with the editor's result in the recorder object's parameter
// copy: a set deleted with its tile file, or a set stored or appended with its tile and names.
#pragma once

#include <cstddef>
#include <filesystem>

#include "app/pages/LimitUnits.h"
#include "measdata/GWSDef.h"
#include "recorder/ImageDef.h"

class CQVInternStruct;

// The recorder language whose set names and tiles the editor works on; a language outside the
// recorder's fifteen works on those of language 0.
int EditLanguage(const CQVInternStruct& intern);

// The tile file of the set numbered `number` in the local user-definition folder.
std::filesystem::path UserTilePath(int number);

// Deletes set `index`, and its tile file when no remaining set has its number (a missing file is
// no error), then recomputes the thresholds. False, nothing changed, for an index not below the
// set count.
bool DeleteLimitSetAndTile(CQVInternStruct& intern, std::size_t index);

// Stores the edited set at `index`, or appends it when `isNew` (numbered as the block numbers new sets).
// A new or user set's tile (the editor's, slot `language`) is saved as its tile file and reloaded
// from there in every language, and its name in `language` becomes its name in the others, cut to
// 49 characters; factory sets keep their tiles and names. The limits in use go from the `shown`
// units into SI units and raw values. False, nothing changed, when the set cannot be stored.
bool StoreLimitSet(CQVInternStruct& intern, std::size_t index, bool isNew, GWSDEF set, const IMAGEDEF& tile,
                   int language, const LimitUnits& shown);
