// The "ID_Chars" record: carried by some recorder files, never read and never written back.
#pragma once

#include "measdata/TMLItem.h"

class CTMLItemIDChars : public CTMLItem {
 public:
  CTMLItemIDChars() : CTMLItem("ID_Chars") {}

  bool Prepare() override { return true; }
};
