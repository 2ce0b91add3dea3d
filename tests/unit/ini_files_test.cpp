#include <optional>

#include "app/user_folders.h"
#include "platform/files.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

namespace {

// The two texts differ, so a copy from the wrong source would show, and their CRLF line ends would
// expose a copy that translates newlines.
const std::string kDefaultIni = "[General]\r\nsLanguage=EN\r\nuGridsToLoad=5\r\n";
const std::string kTemplate = "[Display]\r\niSize W=1280\r\n\r\n[Launcher]\r\nuLastAspectRatio=1\r\n";

// Registers the install and makes the player's folders, but puts no INI file there itself; tests
// add the sources they need with PutDefault and PutTemplate.
class Bootstrap : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    CreateUserFolders();
  }

  static void PutDefault() { host::WriteFile(DefaultIniPath(), kDefaultIni); }
  static void PutTemplate() { host::WriteFile(PrefsTemplatePath(), kTemplate); }
  // The optional keeps a missing file apart from an empty one, so EXPECT_FALSE(Game()) means that
  // there is no file to read.
  static std::optional<std::string> Game() { return host::ReadFile(GameIniPath()); }
  static std::optional<std::string> Prefs() { return host::ReadFile(PrefsIniPath()); }
  static bool ReadOnly(const std::wstring& path) {
    return platform::GetAttributes(path) & platform::kAttributeReadOnly;
  }
};

TEST_F(Bootstrap, PathsOfTheFileSet) {
  EXPECT_EQ(GameIniPath(), L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4.ini");
  EXPECT_EQ(PrefsIniPath(),
            L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4Prefs.ini");
  EXPECT_EQ(DefaultIniPath(), L"C:\\Games\\Q4\\Quorvex4_default.ini");
  // The template has the same file name as the player's preferences; only the folder tells them
  // apart.
  EXPECT_EQ(PrefsTemplatePath(), L"C:\\Games\\Q4\\Quorvex4\\Quorvex4Prefs.ini");
}

TEST_F(Bootstrap, EmptyGameFolderGetsBothCopiesByteForByte) {
  PutDefault();
  PutTemplate();
  BootstrapIniFiles();
  EXPECT_EQ(Game(), kDefaultIni);
  EXPECT_EQ(Prefs(), kTemplate);
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_TRUE(host::ShownMessages().empty());
}

// The game INI is replaced exactly when its language differs from the default's.
TEST_F(Bootstrap, GameIniOfAnotherLanguageIsReplaced) {
  const struct {
    const char* players;   // sLanguage line of the player's game INI, or none
    const char* shipped;   // and of the default INI
    bool replaced;
  } cases[] = {
      {"sLanguage=en", "sLanguage=EN", true},   {"sLanguage=EN", "sLanguage=EN", false},
      {"sLanguage=DE", "sLanguage=EN", true},   {"", "sLanguage=EN", true},
      {"sLanguage=EN", "", true},               {"", "", false},
      {"sLanguage = EN ", "sLanguage=EN", false},  // blanks do not count, as in any read
      {"sLanguage=\"EN\"", "sLanguage=EN", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.players) + " against " + c.shipped);
    // The iMine line makes the player's file differ from the shipped one even when both languages
    // match. Without it, EN against EN would give the same bytes whether the file was kept or
    // replaced.
    const std::string players = std::string("[General]\r\n") + c.players + "\r\niMine=7\r\n";
    const std::string shipped = std::string("[General]\r\n") + c.shipped + "\r\n";
    host::WriteFile(GameIniPath(), players);
    host::WriteFile(DefaultIniPath(), shipped);
    BootstrapIniFiles();
    EXPECT_EQ(Game(), c.replaced ? shipped : players);
    EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  }
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(Bootstrap, GameIniWithoutADefaultIsKeptAndThePrefsStepRuns) {
  const std::string players = "[General]\r\nsLanguage=fr\r\n";
  host::WriteFile(GameIniPath(), players);
  PutTemplate();
  EXPECT_EQ(ExitCodeOf([] { BootstrapIniFiles(); }), -1);
  EXPECT_EQ(Game(), players);
  EXPECT_EQ(Prefs(), kTemplate);
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(Bootstrap, NoGameIniAndNoDefaultIsFatal) {
  PutTemplate();
  // Exit code 0 instead of -1: the process ends inside the call, before the preferences step, so
  // the template put above is not copied.
  EXPECT_EQ(ExitCodeOf([] { BootstrapIniFiles(); }), 0);
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  const auto& shown = host::ShownMessages()[0];
  EXPECT_EQ(shown.text, L"Unable to find an INI file.  Please reinstall Quorvex 4.");
  EXPECT_EQ(shown.caption, L"Error");
  EXPECT_EQ(shown.owner, nullptr);
  EXPECT_FALSE(Game());
  EXPECT_FALSE(Prefs());
}

TEST_F(Bootstrap, MissingGameFolderLeavesTheRunOnThePreferences) {
  // Moving Documents after SetUp leaves the folders made there behind. The new place has no game
  // folder, so neither copy has anywhere to go, yet a default exists and the run is not fatal.
  host::SetKnownFolder(platform::KnownFolder::Documents, L"C:\\Users\\player\\Moved");
  host::MakeFolders(L"C:\\Users\\player\\Moved");
  PutDefault();
  PutTemplate();
  EXPECT_EQ(ExitCodeOf([] { BootstrapIniFiles(); }), -1);
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_FALSE(platform::PathExists(MyGamesGameFolder()));
  EXPECT_TRUE(host::ShownMessages().empty());
}

// Later writes (the stored adapter, the Options dialog's keys) go to CurrentIniPath.
TEST_F(Bootstrap, FailedGameIniCopyStillCreatesThePreferences) {
  PutDefault();
  PutTemplate();
  host::FailPlatformWrite(1);  // the game INI's copy
  BootstrapIniFiles();
  EXPECT_FALSE(Game());
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_TRUE(Prefs());
}

TEST_F(Bootstrap, MissingTemplateCreatesNoPrefsButPointsAtThem) {
  PutDefault();
  BootstrapIniFiles();
  EXPECT_EQ(Game(), kDefaultIni);
  EXPECT_FALSE(Prefs());
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(Bootstrap, ExistingPrefsAreNeverReplacedNorMadeWritable) {
  PutDefault();
  PutTemplate();
  // A width of 2560 against the template's 1280 makes an overwrite visible.
  const std::string mine = "[Display]\r\niSize W=2560\r\n";
  host::WriteFile(PrefsIniPath(), mine);
  ASSERT_TRUE(platform::SetAttributes(PrefsIniPath(), platform::kAttributeReadOnly));
  BootstrapIniFiles();
  EXPECT_EQ(Prefs(), mine);
  EXPECT_TRUE(ReadOnly(PrefsIniPath()));
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
}

TEST_F(Bootstrap, ReadOnlyInstallCopiesBecomeWritable) {
  PutDefault();
  PutTemplate();
  // A Windows file copy carries the read-only flag along, so the copies need it cleared before the
  // launcher can write settings to them.
  ASSERT_TRUE(platform::SetAttributes(DefaultIniPath(), platform::kAttributeReadOnly));
  ASSERT_TRUE(platform::SetAttributes(PrefsTemplatePath(), platform::kAttributeReadOnly));
  host::WriteFile(GameIniPath(), "[General]\r\nsLanguage=en\r\n");  // replaced as well
  BootstrapIniFiles();
  EXPECT_EQ(Game(), kDefaultIni);
  EXPECT_EQ(Prefs(), kTemplate);
  EXPECT_FALSE(ReadOnly(GameIniPath()));
  EXPECT_FALSE(ReadOnly(PrefsIniPath()));
  EXPECT_TRUE(ReadOnly(DefaultIniPath()));  // the install's own files stay as they were
}

// The copy cannot replace a read-only game INI; the file loses its flag all the same,
// so the next start replaces it.
TEST_F(Bootstrap, ReadOnlyGameIniThatRefusesTheCopyIsReplacedAtTheNextStart) {
  PutDefault();
  PutTemplate();
  const std::string players = "[General]\r\nsLanguage=en\r\n";
  host::WriteFile(GameIniPath(), players);
  ASSERT_TRUE(platform::SetAttributes(GameIniPath(), platform::kAttributeReadOnly));
  EXPECT_EQ(ExitCodeOf([] { BootstrapIniFiles(); }), -1);
  EXPECT_EQ(Game(), players);
  EXPECT_FALSE(ReadOnly(GameIniPath()));
  EXPECT_EQ(Prefs(), kTemplate);
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());

  // The language is still en against EN, so the file is due for replacement again, and without the
  // flag this copy succeeds.
  BootstrapIniFiles();
  EXPECT_EQ(Game(), kDefaultIni);
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_TRUE(host::ShownMessages().empty());
}

// A game INI the player links into a synced folder is replaced through the link: the
// link stays, the file it leads to gets the default's text, and every name reads it.
TEST_F(Bootstrap, ALinkedGameIniIsReplacedThroughItsLink) {
  const std::wstring synced = L"C:\\Synced\\Quorvex4.ini";
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "a symbolic link" : "a hard link");
    SetUp();
    PutDefault();
    host::WriteFile(synced, "[General]\r\nsLanguage=en\r\n");
    if (!host::MakeLink(GameIniPath(), synced, symbolic)) GTEST_SKIP() << "no links with these files";
    BootstrapIniFiles();
    EXPECT_EQ(host::ReadFile(synced), kDefaultIni);
    EXPECT_EQ(Game(), kDefaultIni);
    if (symbolic) {
      EXPECT_EQ(platform::LinkTarget(GameIniPath()), synced) << "still a link";
    } else {
      EXPECT_EQ(platform::FileNameCount(synced), 2u) << "still one file of two names";
    }
    EXPECT_FALSE(platform::PathExists(IniCopyPath(synced)));
    EXPECT_FALSE(platform::PathExists(IniCopyPath(GameIniPath())));
  }
}

}  // namespace
