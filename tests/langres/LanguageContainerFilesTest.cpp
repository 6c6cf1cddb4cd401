// The language container as built beside the program: the main file exports its configuration
// record and manifest and no text, the satellite its record and a string table with every UI
// text; neither file needs a library, holds code or has anything to run when it loads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>

#include "base/ByteReader.h"
#include "base/FileSystem.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "platform/MuiLoader.h"
#include "platform/MuiResources.h"

namespace {

// QV_PROGRAM_FOLDER and QV_LANGUAGE_CONTAINER_FILE are macros that name the folder the container
// is built into and the main file's name.
const std::filesystem::path kProgramFolder = QV_PROGRAM_FOLDER;
const std::filesystem::path kMainFile = kProgramFolder / QV_LANGUAGE_CONTAINER_FILE;
// The satellite sits in a subfolder named for its language and takes the main file's name plus
// ".mui", e.g. <program folder>/en-US/<main file>.mui.
const std::filesystem::path kSatellite = kProgramFolder / "en-US" / (std::string(QV_LANGUAGE_CONTAINER_FILE) + ".mui");

constexpr unsigned kSymbolObject = 1;   // STT_OBJECT
// In the ELF standard, section type 11 is SHT_DYNSYM (the dynamic symbol table) and 6 is
// SHT_DYNAMIC.
constexpr std::uint32_t kSectionDynamicSymbols = 11;
constexpr std::uint32_t kSectionDynamic = 6;
// SHF_EXECINSTR, the section flag bit for executable instructions.
constexpr std::uint64_t kSectionExecutable = 0x4;

struct ExportedSymbol {
  // Holds the low four bits of st_info, which give the symbol type, so it is compared against
  // kSymbolObject.
  unsigned type = 0;
  std::uint64_t size = 0;
};

// What a 64-bit little-endian ELF shared object exports, which dynamic entries it has, and
// whether any of its sections holds code.
struct ElfFacts {
  // Keyed by symbol name, so the set of names can be compared as a whole.
  std::map<std::string, ExportedSymbol> exported;
  // Holds only the tags of the dynamic entries up to the terminating entry; their values are not
  // kept.
  std::set<std::int64_t> dynamicTags;
  bool hasCode = false;
};

// Holds only the section header fields the reader needs; sh_name and sh_addr are read and then
// dropped.
struct Section {
  std::uint32_t type = 0;
  std::uint64_t flags = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
};

// Reads a NUL-terminated name from the raw file bytes; it stops at the file's end when no
// terminator follows, so an offset past the end gives "".
std::string NameAt(std::span<const std::uint8_t> file, std::uint64_t offset) {
  std::string name;
  while (offset < file.size() && file[offset] != 0) name += static_cast<char>(file[offset++]);
  return name;
}

ElfFacts ReadElf(const std::filesystem::path& path) {
  const auto file = qv::ReadWholeFile(path, 1 << 20);
  EXPECT_TRUE(file) << path;
  // A missing file yields empty facts, so the later expectations fail instead of the reader
  // running on nothing.
  if (!file) return {};
  EXPECT_EQ(std::string(file->begin(), file->begin() + 4), "\x7f" "ELF");
  EXPECT_EQ((*file)[4], 2) << "64-bit";
  EXPECT_EQ((*file)[5], 1) << "little-endian";
  std::uint64_t sectionTable = 0;
  std::uint16_t sectionSize = 0;
  std::uint16_t sectionCount = 0;
  qv::ByteReader header(*file);
  // In Elf64_Ehdr, e_shoff (the section table's file offset) is at 0x28, and e_shentsize and
  // e_shnum follow each other from 0x3A.
  EXPECT_TRUE(header.Seek(0x28) && header.U64LE(sectionTable) && header.Seek(0x3A) && header.U16LE(sectionSize) &&
              header.U16LE(sectionCount));

  // If the header reads fail, sectionCount stays 0, and the loops below then read nothing.
  std::vector<Section> sections(sectionCount);
  for (std::size_t index = 0; index < sections.size(); ++index) {
    qv::ByteReader reader(*file);
    Section& section = sections[index];
    std::uint32_t name = 0;
    std::uint64_t address = 0;
    // Each header is read from its own offset, index * e_shentsize, in Elf64_Shdr order: sh_name,
    // sh_type, sh_flags, sh_addr, sh_offset, sh_size, sh_link.
    EXPECT_TRUE(reader.Seek(sectionTable + index * sectionSize) && reader.U32LE(name) && reader.U32LE(section.type) &&
                reader.U64LE(section.flags) && reader.U64LE(address) && reader.U64LE(section.offset) &&
                reader.U64LE(section.size) && reader.U32LE(section.link));
  }

  ElfFacts facts;
  for (const Section& section : sections) {
    // A non-empty section with the executable flag counts as code; an empty one with the flag does
    // not.
    if ((section.flags & kSectionExecutable) != 0 && section.size > 0) facts.hasCode = true;
    qv::ByteReader reader(*file);
    // sh_link of a dynamic symbol table names its string table; the bound check keeps
    // sections[section.link] inside the vector.
    if (section.type == kSectionDynamicSymbols && section.link < sections.size()) {
      const std::uint64_t names = sections[section.link].offset;
      // Elf64_Sym entries are 24 bytes; e.g. a 96-byte table has entries 0 to 3, of which 1 to 3
      // are read.
      for (std::uint64_t entry = 1; entry < section.size / 24; ++entry) {  // entry 0 is the null symbol
        std::uint32_t name = 0;
        std::uint8_t info = 0;
        std::uint8_t other = 0;
        std::uint16_t sectionIndex = 0;
        std::uint64_t value = 0;
        ExportedSymbol symbol;
        // Reads the Elf64_Sym fields in order: st_name, st_info, st_other, st_shndx, st_value,
        // st_size.
        EXPECT_TRUE(reader.Seek(section.offset + entry * 24) && reader.U32LE(name) && reader.U8(info) && reader.U8(other) &&
                    reader.U16LE(sectionIndex) && reader.U64LE(value) && reader.U64LE(symbol.size));
        symbol.type = info & 0xF;
        // Section index 0 marks an undefined symbol the object imports, so only symbols defined in
        // the file count as exported.
        if (sectionIndex != 0) facts.exported[NameAt(*file, names + name)] = symbol;
      }
    }
    if (section.type == kSectionDynamic) {
      // Elf64_Dyn entries are 16 bytes: an 8-byte tag followed by an 8-byte value, and only the
      // tag is read.
      for (std::uint64_t entry = 0; entry < section.size / 16; ++entry) {
        std::uint64_t tag = 0;
        EXPECT_TRUE(reader.Seek(section.offset + entry * 16) && reader.U64LE(tag));
        // Tag 0 (DT_NULL) ends the dynamic table, so anything after it is ignored.
        if (tag == 0) break;
        facts.dynamicTags.insert(static_cast<std::int64_t>(tag));
      }
    }
  }
  return facts;
}

// The record of a container file, read from the file as the loader maps it.
std::optional<platform::MuiConfig> RecordOf(const std::filesystem::path& file) {
  // RTLD_NOW resolves every symbol at load, so the file is checked through the system loader
  // exactly as the program would map it.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(handle, nullptr) << file;
  if (handle == nullptr) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(dlsym(handle, "qvres_MUI_1"));
  std::optional<platform::MuiConfig> config;
  // 200 bytes is the size the first test requires of qvres_MUI_1; a file without that symbol gives
  // no record.
  if (bytes != nullptr) config = platform::ReadMuiConfig(std::span(bytes, 200));
  // Closed after a successful open whether or not the symbol was found.
  dlclose(handle);
  return config;
}

// Drops type and size, so the exported names can be compared as a set.
std::set<std::string> Names(const std::map<std::string, ExportedSymbol>& symbols) {
  std::set<std::string> names;
  for (const auto& [name, symbol] : symbols) names.insert(name);
  return names;
}

TEST(LanguageContainerFiles, ExportOnlyTheirResourcesAndHoldNoCode) {
  const ElfFacts mainFile = ReadElf(kMainFile);
  const ElfFacts satellite = ReadElf(kSatellite);
  // The main file exports exactly its record and one type-24 resource, and no text.
  EXPECT_EQ(Names(mainFile.exported), (std::set<std::string>{"qvres_MUI_1", "qvres_24_2"}));
  std::set<std::string> satelliteNames = {"qvres_MUI_1"};
  // Adds the nine string-block names qvres_6_11 through qvres_6_19.
  for (unsigned block = 11; block <= 19; ++block) satelliteNames.insert("qvres_6_" + qv::FormatInt(block));  // ids 169 to 300
  EXPECT_EQ(Names(satellite.exported), satelliteNames);
  for (const ElfFacts* facts : {&mainFile, &satellite}) {
    // Each export must be a data object, never a function, for either file.
    for (const auto& [name, symbol] : facts->exported) EXPECT_EQ(symbol.type, kSymbolObject) << name;
    // Guards at(), which would throw when the record is missing; a missing record already fails
    // the name checks.
    if (facts->exported.count("qvres_MUI_1") != 0) {
      EXPECT_EQ(facts->exported.at("qvres_MUI_1").size, 200u);
    }
  }

  // DT_NEEDED, DT_INIT, DT_FINI, DT_INIT_ARRAY, DT_FINI_ARRAY, DT_PREINIT_ARRAY: nothing to load or run.
  for (const ElfFacts* facts : {&mainFile, &satellite}) {
    for (std::int64_t tag : {1, 12, 13, 25, 26, 32}) EXPECT_EQ(facts->dynamicTags.count(tag), 0u) << "dynamic tag " << tag;
    EXPECT_FALSE(facts->hasCode);
    // Makes sure the absence checks above ran on a dynamic section that was actually read, not on
    // an empty set.
    EXPECT_FALSE(facts->dynamicTags.empty()) << "a shared object has a dynamic section";
  }
}

TEST(LanguageContainerFiles, RecordsTieTheSatelliteToTheMainFile) {
  const auto mainRecord = RecordOf(kMainFile);
  const auto satelliteRecord = RecordOf(kSatellite);
  ASSERT_TRUE(mainRecord && satelliteRecord);
  // The two records must differ in file type (0x21 for the main file, 0x22 for the satellite) and
  // in language name.
  EXPECT_EQ(mainRecord->fileType, 0x21u);
  EXPECT_EQ(mainRecord->systemAttributes, 0u);
  EXPECT_EQ(mainRecord->fallbackLocation, 2u);
  EXPECT_EQ(mainRecord->mainTypeNames, std::vector<std::u16string>{u"MUI"});
  EXPECT_EQ(mainRecord->mainTypeIds, std::vector<std::uint32_t>{24});
  EXPECT_EQ(mainRecord->satelliteTypeNames, std::vector<std::u16string>{u"MUI"});
  EXPECT_EQ(mainRecord->satelliteTypeIds, std::vector<std::uint32_t>{6});
  EXPECT_EQ(mainRecord->languageName, u"");
  EXPECT_EQ(mainRecord->ultimateFallback, u"en-US");

  EXPECT_EQ(satelliteRecord->fileType, 0x22u);
  EXPECT_EQ(satelliteRecord->languageName, u"en-US");
  // Equal checksums are what tie this satellite to this main file.
  EXPECT_EQ(satelliteRecord->checksum, mainRecord->checksum);
  EXPECT_EQ(satelliteRecord->serviceChecksum, mainRecord->serviceChecksum);
  EXPECT_NE(mainRecord->checksum, platform::MuiChecksum{});
}

TEST(LanguageContainerFiles, SatelliteCarriesEveryUITextAsTheGermanTableHasIt) {
  // The container is loaded through the main file, with en-US asked for, and MuiLibrary owns the
  // handle.
  platform::MuiLibrary container(platform::LoadMUILibrary(kMainFile, platform::MUI_LANGUAGE_NAME, u"en-US"));
  ASSERT_TRUE(container) << platform::GetLastError();
  std::array<char16_t, qv::UITextTable::kBufferSize> buffer{};
  for (const qv::UITextEntry& entry : qv::GermanUITexts()) {
    // LoadString returns the number of units written, which bounds the view compared on the next
    // line.
    const int length = platform::LoadString(container.Get(), static_cast<unsigned>(entry.id), buffer);
    // The en-US satellite must return every text exactly as the German table lists it, keyed by
    // the same id.
    EXPECT_EQ(std::u16string_view(buffer.data(), static_cast<std::size_t>(length)), entry.text) << static_cast<int>(entry.id);
  }
  // Free returns true when the handle it held was released.
  EXPECT_TRUE(container.Free());
}

}  // namespace
