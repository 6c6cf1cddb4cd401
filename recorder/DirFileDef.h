// Entries of the recorder's listings and of the queues of files to upload to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct DIRFILEDEF {
  std::u16string name;     // as the recorder listed it
  bool marked = false;     // marked for deletion
  bool done = false;       // the deletion was carried out
  // Bytes the recorder held under the name when it was copied, or, for a display image, when
  // its size was asked.
  std::uint32_t size = 0;
};

struct UPLOADFILEDEF {
  std::filesystem::path path;
  int size = 0;
};
