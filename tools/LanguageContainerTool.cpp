// Writes the sources of the language container's two files at build time: the main file with
// the configuration record naming <language> as the ultimate fallback, and the satellite of
// <language> with every text of the program's German table.
#include <cstdio>
#include <filesystem>

#include "base/Utf16.h"
#include "tools/LanguageContainerSource.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <main file source> <language> <satellite source>\n", argv[0]);
    return 2;
  }
  const std::u16string language = qv::Utf8ToUtf16(argv[2]);
  if (!platform::IsLanguageName(language)) {
    std::fprintf(stderr, "%s: not a language name: %s\n", argv[0], argv[2]);
    return 2;
  }
  const auto texts = ContainerTexts(qv::GermanUITexts());
  const platform::MuiChecksum checksum = ContainerChecksum(texts);
  const auto satellite = SatelliteResources(language, checksum, texts);
  if (!satellite || !WriteContainerDataSource(argv[1], MainFileResources(language, checksum)) ||
      !WriteContainerDataSource(argv[3], *satellite)) {
    std::fprintf(stderr, "%s: cannot write the container's sources\n", argv[0]);
    return 1;
  }
  return 0;
}
