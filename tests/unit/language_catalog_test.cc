// The stored languages: which one the user's language id or the switch's code chooses,
// its texts in the ANSI code page when they fit there (else UTF-8, said by
// CatalogCodePage), its templates by id, and any damage leaving the built-in English
// texts in place: every truncation and every changed byte of the stored data.
#include "image/language_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/sfx/stored_languages.h"
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "image/catalog_data.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "platform/host/host_wide.h"
#include "unit/catalog_fixture.h"
#include "unit/test_files.h"

namespace {
// Where the stored data begins in the test's file, behind bytes that stand for the stub.
const DWORD kDataOffset = 100;

class LanguageCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadCatalogForTests();
    BuildCrcTable();
    savedHeader = SfxHeader;
    SetHostCodePage(1252);
  }

  void TearDown() override {
    FreeLanguage();
    UseMessageTable(MessageCatalog, CatalogOffsets);
    CatalogCodePage = CP_ACP;
    SetHostCodePage(1252);
    if (ArchiveFile > 0) _lclose(ArchiveFile);
    ArchiveFile = 0;
    SfxHeader = savedHeader;
  }

  // Writes the data behind the stand-in stub and opens it as the program's own file.
  void Store(const std::vector<uint8_t>& data) {
    if (ArchiveFile > 0) _lclose(ArchiveFile);
    std::vector<uint8_t> file(kDataOffset, 0x90);
    file.insert(file.end(), data.begin(), data.end());
    WriteBytes(dir.File("sfx.exe"), file);
    ArchiveFile = _lopen(dir.File("sfx.exe").c_str(), OF_READ);
    SfxHeader.flags = FlagLanguages;
    SfxHeader.archiveStart = kDataOffset + static_cast<DWORD>(data.size());
    StoredLanguages.offset = kDataOffset;
  }

  // The result of a choice, then the built-in texts again.
  int Choose(const char* code, WORD userLanguage) {
    FreeLanguage();
    UseMessageTable(MessageCatalog, CatalogOffsets);
    CatalogCodePage = CP_ACP;
    return LoadLanguage(code, userLanguage);
  }

  TempDir dir;
  SfxHeaderRecord savedHeader;
};

uint32_t Dword(const char* at) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(at);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace

TEST_F(LanguageCatalog, TheUserLanguageOrTheSwitchChoosesOne) {
  Store(MakeLanguageData({"de", "fr", "ja", "zh-Hans", "zh-Hant"}));
  const struct {
    const char* code;
    WORD userLanguage;
    int result;
    const char* aborted;  // MsgUnzipAborted, in UTF-8
  } cases[] = {
      {nullptr, 0x0407, LanguageLoaded, "Entpacken abgebrochen"},  // de-DE
      {nullptr, 0x0807, LanguageLoaded, "Entpacken abgebrochen"},  // de-CH: the same primary language
      {nullptr, 0x040C, LanguageLoaded, "Extraction interrompue"},
      {nullptr, 0x0404, LanguageLoaded, "解壓縮已中止"},           // zh-TW: traditional
      {nullptr, 0x0804, LanguageLoaded, "解压已中止"},             // zh-CN: simplified
      {nullptr, 0x0409, LanguageBuiltIn, "Unzip Aborted"},         // English is the stub's own
      {nullptr, 0x0419, LanguageBuiltIn, "Unzip Aborted"},         // Russian is not stored here
      {nullptr, 0, LanguageBuiltIn, "Unzip Aborted"},              // no interface language (Windows 9x)
      {"ja", 0x0407, LanguageLoaded, "解凍を中止しました"},         // the switch wins over the user's
      {"FR", 0x0407, LanguageLoaded, "Extraction interrompue"},     // in any case
      {"en", 0x0407, LanguageBuiltIn, "Unzip Aborted"},
      {"xx", 0x0407, LanguageBuiltIn, "Unzip Aborted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code ? c.code : "(none)") + " " + std::to_string(c.userLanguage));
    EXPECT_EQ(Choose(c.code, c.userLanguage), c.result);
    char utf8[200];
    WCHAR wide[200];
    MultiByteToWideChar(CatalogCodePage, 0, MessageText(MsgUnzipAborted), -1, wide, 200);
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
    EXPECT_STREQ(utf8, c.aborted);
  }
}

TEST_F(LanguageCatalog, TextsGoToTheAnsiCodePageOnlyWhenAllOfThemFit) {
  Store(MakeLanguageData({"de", "ru"}));
  ASSERT_EQ(Choose("de", 0), LanguageLoaded);
  EXPECT_EQ(CatalogCodePage, static_cast<UINT>(CP_ACP));
  EXPECT_STREQ(MessageText(MsgAskOverwrite), "Die Datei %s ist bereits vorhanden.  \xDC" "berschreiben?");
  // Russian in code page 1252: every text stays UTF-8.
  ASSERT_EQ(Choose("ru", 0), LanguageLoaded);
  EXPECT_EQ(CatalogCodePage, static_cast<UINT>(CP_UTF8));
  EXPECT_STREQ(MessageText(MsgUnzipAborted), "Распаковка прервана");
  // In code page 1251 they fit.
  SetHostCodePage(1251);
  ASSERT_EQ(Choose("ru", 0), LanguageLoaded);
  EXPECT_EQ(CatalogCodePage, static_cast<UINT>(CP_ACP));
  EXPECT_STREQ(MessageText(MsgUnzipAborted), "\xD0\xE0\xF1\xEF\xE0\xEA\xEE\xE2\xEA\xE0 \xEF\xF0\xE5\xF0\xE2\xE0\xED\xE0");
}

TEST_F(LanguageCatalog, ItsTemplatesAnswerByIdWithRoomForTheirCopies) {
  Store(MakeLanguageData({"pl"}));
  ASSERT_EQ(Choose("pl", 0), LanguageLoaded);
  EXPECT_EQ(Dword(MessageText(MsgMainDialogTemplate)), 0x90C800C4u);
  EXPECT_EQ(Dword(MessageText(MsgPasswordTemplate)), 0x90C800C4u);
  // The keywords no language translates stay English.
  EXPECT_STREQ(MessageText(MsgAutoKeyword), "AUTO");
}

TEST_F(LanguageCatalog, DamageOfEveryKindLeavesTheBuiltInTexts) {
  const std::vector<uint8_t> good = MakeLanguageData({"de"});
  const size_t entry = 8, stream = 8 + kLanguageEntrySize;
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"the magic", 0, 'X'},
      {"a count past the limit", 7, 0x10},
      {"a stream that starts past the end", entry + 15, 0x7F},
      {"a stream longer than the data", entry + 19, 0x7F},
      {"a larger inflated length", entry + 20, 0xFF},
      {"a wrong CRC", entry + 24, 0x00},
      {"a changed stream byte", stream + 40, 0x55},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> damaged = good;
    damaged[c.at] = damaged[c.at] == c.value ? static_cast<uint8_t>(c.value + 1) : c.value;
    Store(damaged);
    EXPECT_EQ(Choose(nullptr, 0x0407), LanguageDamaged) << c.what << " at " << c.at;
    EXPECT_STREQ(MessageText(MsgUnzipAborted), "Unzip Aborted") << c.what;
  }
}

TEST_F(LanguageCatalog, NoTruncationOrChangedByteIsEverReadAsTexts) {
  const std::vector<uint8_t> good = MakeLanguageData({"de"});
  for (size_t length = 1; length < good.size(); ++length) {
    Store(std::vector<uint8_t>(good.begin(), good.begin() + length));
    ASSERT_EQ(Choose(nullptr, 0x0407), LanguageDamaged) << length;
  }
  // A changed byte may leave the German catalogue whole (in the code, the id, the count
  // or the zero beside the id): then it is the true German one, else the English texts.
  for (size_t at = 0; at < good.size(); ++at) {
    std::vector<uint8_t> damaged = good;
    damaged[at] ^= 0x21;
    Store(damaged);
    const int result = Choose(nullptr, 0x0407);
    if (at >= 8 + kLanguageEntrySize) ASSERT_EQ(result, LanguageDamaged) << at;
    ASSERT_STREQ(MessageText(MsgUnzipAborted), result == LanguageLoaded ? "Entpacken abgebrochen" : "Unzip Aborted")
        << at;
  }
}
