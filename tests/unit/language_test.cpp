#include <filesystem>
#include <iterator>
#include <optional>
#include <set>

#include "app/main_panel.h"
#include "locale/language.h"
#include "tests/language_rows.h"
#include "tests/unit/fixture.h"

namespace {

using Language = LauncherTest;

TEST_F(Language, ContainsNoCaseTriesEveryStartWhereThePartFits) {
  const struct {
    const char* text;
    const char* part;
    std::optional<std::size_t> at;
  } cases[] = {
      {"schinese", "chinese", 1}, {"CHINESE", "chinese", 0}, {"xChInEsE", "chinese", 1},
      {"chin", "chinese", std::nullopt}, {"aab", "ab", 1},  // after a partial match at 0
      {"abab", "ab", 0},  // the first match
      {"abc", "", 0},     {"", "", 0},  {"", "a", std::nullopt}, {"french", "english", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.part);
    EXPECT_EQ(ContainsNoCase(c.text, c.part), c.at);
  }
}

TEST_F(Language, FirstBlockWhoseWordOccursWins) {
  const struct {
    const char* steam;
    int block;
  } cases[] = {
      {"english", 0},    {"French", 1},        {"italian", 2},   {"german", 3},
      {"spanish", 4},    {"polish", 6},        {"brazilian", 7}, {"russian", 8},
      {"schinese", 9},   {"tchinese", 9},      {"japanese", 10}, {"frenchcanadian", 1},
      // Block order decides, not the place in the text.
      {"spanishgerman", 3}, {"english_japanese", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steam);
    // Without the reset a result could be left over from the case before: schinese and tchinese
    // both expect 9.
    LanguageIndex = 0;
    SetLanguageFromSteam(c.steam);
    EXPECT_EQ(LanguageIndex, c.block);
  }
}

TEST_F(Language, NoWordLeavesTheBlockAsItWas) {
  for (const char* steam : {"latam", "koreana", "", "portuguese"}) {
    SCOPED_TRACE(steam);
    LanguageIndex = 0;
    SetLanguageFromSteam(steam);
    EXPECT_EQ(LanguageIndex, 0);
    // A second starting value is needed because from 0 alone a fall back to block 0 would look
    // like no change.
    LanguageIndex = 6;
    SetLanguageFromSteam(steam);
    EXPECT_EQ(LanguageIndex, 6);
  }
}

TEST_F(Language, TextsComeFromTheChosenBlockThroughOneSharedBuffer) {
  // A text's resource number is 10000 + 1000 * block + text, so text 12 is 10012 in block 0 and
  // 18012 in block 8.
  host::SetStringResource(10012, L"Low");
  host::SetStringResource(18012, L"Низкое");
  host::SetStringResource(18013, L"Среднее");
  SetLanguageFromSteam("russian");
  const wchar_t* first = LoadLocalString(12);
  EXPECT_EQ(std::wstring(first), L"Низкое");
  const wchar_t* second = LoadLocalString(13);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::wstring(first), L"Среднее");  // the first result is overwritten

  // Block 8 is still chosen, so text 0 is 18000. Its 300 characters are cut to 259 to leave room
  // for the terminator, which the returned count leaves out.
  host::SetStringResource(18000, std::wstring(300, L'x'));
  wchar_t buffer[260];
  EXPECT_EQ(LoadLocalStringInto(nullptr, 0, buffer), 259);
  EXPECT_EQ(std::wstring(buffer), std::wstring(259, L'x'));
}

// The build compiles the table's strings files and no others.
TEST_F(Language, EveryStringsFileHasItsRowInTheTableAndEveryRowItsFile) {
  const std::filesystem::path folder = std::filesystem::path(LAUNCHER_SOURCE_DIR) / "resources/strings";
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".rc") files.insert(entry.path().filename().string());
  // Each row strikes out its file. erase returns 0 for a file that is missing or that an earlier
  // row has already taken, and whatever remains in the set has no row.
  for (const LanguageRow& row : kLanguageRows) {
    EXPECT_EQ(files.erase(row.file), 1u)
        << "block " << row.block << ": resources/strings/" << row.file << " is not there";
  }
  for (const std::string& file : files)
    ADD_FAILURE() << "resources/strings/" << file
                  << " has no row in resources/languages.def: it is never built";
}

// The preprocessor and tools/languages.py, the reader of the build, the checks and the
// scripts, read the table alike: the configure step wrote the rows as the script read them.
TEST_F(Language, EveryReaderReadsTheTableAlike) {
  const LanguageRow script[] = {
#include "language_rows_read.h"
  };
  ASSERT_EQ(std::size(script), std::size(kLanguageRows))
      << "resources/languages.def holds rows one reader sees and the other does not";
  for (std::size_t i = 0; i < std::size(script); ++i) {
    const LanguageRow &cpp = kLanguageRows[i], &python = script[i];
    SCOPED_TRACE("block " + std::to_string(cpp.block));
    EXPECT_EQ(cpp.block, python.block);
    for (const auto field : {&LanguageRow::file, &LanguageRow::word, &LanguageRow::steam,
                             &LanguageRow::images, &LanguageRow::face})
      EXPECT_STREQ(cpp.*field, python.*field);
  }
}

// The tests report each row's Steam language (or, where none chooses the block, its
// word) and expect its block and button images.
TEST_F(Language, EveryRowsSteamLanguageChoosesItsBlockAndShowsItsButtonImages) {
  for (const LanguageRow& row : kLanguageRows) {
    const std::string steam = *row.steam ? row.steam : row.word;
    SCOPED_TRACE("block " + std::to_string(row.block) + ", " + steam);
    LanguageIndex = 0;
    SetLanguageFromSteam(steam);
    EXPECT_EQ(LanguageIndex, row.block);
    EXPECT_STREQ(ButtonImagesFor(steam).language, row.images);
  }
}

}  // namespace
