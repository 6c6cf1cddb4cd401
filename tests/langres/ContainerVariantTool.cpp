// Writes the source of one file of a test container: "main" (the ordinary main file with
// <language> as its fallback) or a satellite of <language> that is "complete", "missing-id",
// "long-text", "foreign" or "marked" (every text is the language's name).
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/Utf16.h"
#include "tests/langres/ContainerVariants.h"
#include "tools/LanguageContainerSource.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s main|complete|missing-id|long-text|foreign|marked <language> <source>\n", argv[0]);
    return 2;
  }
  const std::string_view kind = argv[1];
  const std::u16string language = qv::Utf8ToUtf16(argv[2]);
  auto texts = ContainerTexts(qv::GermanUITexts());
  const platform::MuiChecksum checksum = ContainerChecksum(texts);
  if (kind == "main") return WriteContainerDataSource(argv[3], MainFileResources(language, checksum)) ? 0 : 1;

  platform::MuiChecksum satelliteChecksum = checksum;
  if (kind == "missing-id") {
    texts.erase(static_cast<unsigned>(qvtest::kMissingTextId));
  } else if (kind == "long-text") {
    texts[static_cast<unsigned>(qvtest::kLongTextId)] = qvtest::LongText();
  } else if (kind == "foreign") {
    auto otherTexts = texts;
    otherTexts[static_cast<unsigned>(qv::TextId::CaptionNote)] = u"Note";
    satelliteChecksum = ContainerChecksum(otherTexts);
  } else if (kind == "marked") {
    for (auto& [id, text] : texts) text = language;
  } else if (kind != "complete") {
    std::fprintf(stderr, "%s: unknown kind %s\n", argv[0], argv[1]);
    return 2;
  }
  const auto satellite = SatelliteResources(language, satelliteChecksum, texts);
  return satellite && WriteContainerDataSource(argv[3], *satellite) ? 0 : 1;
}
