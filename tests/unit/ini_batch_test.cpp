// Batches of INI writes: into a copy beside the file, which replaces the file only when
// every write went through.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "settings/ini_batch.h"
#include "settings/typed_ini.h"
#include "tests/unit/fixture.h"

namespace {

constexpr const wchar_t* kFolder = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4";
const std::wstring kPrefs = std::wstring(kFolder) + L"\\Quorvex4Prefs.ini";
const std::wstring kCopy = IniCopyPath(kPrefs);

// Keys in several sections, new and existing, so that the file is rewritten each time;
// the player's own keys come last in the file, where a cut would take them.
const std::string kPlayers =
    "[Display]\r\niSize W=1280\r\nsD3DDevice=\"Old Card\"\r\n\r\n[Controls]\r\nfMouse=0.5\r\n"
    "; the player's note\r\n[Mine]\r\nsOwn=keep me";

void WriteSome() {
  WriteIniInt(L"Display", L"iSize W", 1920);
  WriteIniText(L"Display", L"sD3DDevice", L"\"New Card\"");
  WriteIniBool(L"BlurShader", L"bUseBlurShader", true);
  WriteIniFloat(L"LOD", L"fLODFadeOutMultActors", 1.25f);
}

class IniBatches : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    host::MakeFolders(kFolder);
  }
  static void Put(const std::optional<std::string>& bytes) {
    if (bytes) host::WriteFile(kPrefs, *bytes);
  }
  static std::optional<std::string> Prefs() { return host::ReadFile(kPrefs); }
  static bool CopyThere() { return platform::PathExists(kCopy); }

  // The bytes the writes leave when they go straight into the file, one by one.
  static std::optional<std::string> InPlace(const std::optional<std::string>& start) {
    const std::wstring other = std::wstring(kFolder) + L"\\in_place.ini";
    if (start) host::WriteFile(other, *start);
    CurrentIniPath = other;
    WriteSome();
    return host::ReadFile(other);
  }

  // Whether the batch says its writes reached the file.
  static bool Batch(const std::function<void()>& writes = WriteSome) {
    BeginIniBatch(kPrefs);
    writes();
    return EndIniBatch();
  }
};

TEST_F(IniBatches, LeaveTheBytesTheSameWritesLeaveInPlace) {
  for (const std::optional<std::string>& start :
       {std::optional<std::string>(kPlayers), std::optional<std::string>(""),
        std::optional<std::string>(std::nullopt)}) {
    SCOPED_TRACE(start ? "a file of " + std::to_string(start->size()) + " bytes" : "no file");
    SetUp();
    const auto expected = InPlace(start);
    Put(start);

    BeginIniBatch(kPrefs);
    EXPECT_EQ(CurrentIniPath, kCopy);
    WriteSome();
    // Every read of the batch meets its writes; the file itself waits for the end.
    EXPECT_EQ(ReadIniString(L"Display", L"sD3DDevice"), L"New Card");
    EXPECT_EQ(Prefs(), start);
    EndIniBatch();

    EXPECT_EQ(CurrentIniPath, kPrefs);
    EXPECT_EQ(Prefs(), expected);
    EXPECT_FALSE(CopyThere());
  }
}

// Each platform write of a batch fails in turn: the copy, each INI write and the
// replacement, as on a locked file and as on a full disk, which cuts the copy.
TEST_F(IniBatches, AnyFailingWriteLeavesTheFileAsItWas) {
  Put(kPlayers);
  host::FailPlatformWrite(0);
  Batch();
  const int writes = host::PlatformWrites();
  ASSERT_EQ(writes, 6) << "the copy, four INI writes, the replacement";
  for (const auto effect : {host::FailedWrite::KeepsFile, host::FailedWrite::CutsFile}) {
    for (int failing = 1; failing <= writes; ++failing) {
      SCOPED_TRACE("write " + std::to_string(failing) + " fails" +
                   (effect == host::FailedWrite::CutsFile ? ", cutting" : ""));
      Put(kPlayers);
      host::SetFailedWrite(effect);
      host::FailPlatformWrite(failing);
      Batch();
      EXPECT_EQ(Prefs(), kPlayers);
      EXPECT_FALSE(CopyThere());
      EXPECT_EQ(CurrentIniPath, kPrefs);
    }
  }
}

// The stored device's check reads back what it wrote: after a failure the batch's reads
// meet the file as it was, never a cut copy, and nothing more is written.
TEST_F(IniBatches, AfterAFailureReadsMeetTheFileAndNothingMoreIsWritten) {
  for (const int failing : {1, 2}) {  // the copy, the first INI write
    SCOPED_TRACE(failing == 1 ? "the copy fails" : "the first write fails");
    Put(kPlayers);
    host::FailPlatformWrite(failing);
    BeginIniBatch(kPrefs);
    WriteIniText(L"Display", L"sD3DDevice", L"\"New Card\"");
    EXPECT_EQ(CurrentIniPath, kPrefs);
    EXPECT_EQ(ReadIniString(L"Display", L"sD3DDevice"), L"Old Card");
    const int writes = host::PlatformWrites();
    WriteSome();
    EXPECT_EQ(host::PlatformWrites(), writes);
    EndIniBatch();
    EXPECT_EQ(Prefs(), kPlayers);
    EXPECT_FALSE(CopyThere());
  }
}

TEST_F(IniBatches, ACopyACrashLeftIsReplacedOrRemoved) {
  const std::string left = "[Display]\r\niSize W=640\r\nsHalf=cut her";
  for (const bool readOnly : {false, true}) {
    for (const std::optional<std::string>& start :
         {std::optional<std::string>(kPlayers), std::optional<std::string>(std::nullopt)}) {
      SCOPED_TRACE(std::string(start ? "a file" : "no file") + (readOnly ? ", read-only copy" : ""));
      SetUp();
      const auto expected = InPlace(start);
      Put(start);
      host::WriteFile(kCopy, left);
      if (readOnly) {
        ASSERT_TRUE(platform::SetAttributes(kCopy, platform::kAttributeReadOnly));
      }
      Batch();
      EXPECT_EQ(Prefs(), expected) << "nothing of the old copy in it";
      EXPECT_FALSE(CopyThere());

      // A batch that fails removes it too.
      host::WriteFile(kCopy, left);
      Put(kPlayers);
      host::FailPlatformWrite(3);
      Batch();
      EXPECT_EQ(Prefs(), kPlayers);
      EXPECT_FALSE(CopyThere());
    }
  }
}

// A copy's place that cannot be cleared must not stop every later save.
TEST_F(IniBatches, ACopysPlaceThatStaysTakenWritesTheFileAsItStands) {
  const auto expected = InPlace(kPlayers);
  Put(kPlayers);
  host::MakeFolders(kCopy);
  EXPECT_TRUE(Batch());
  EXPECT_EQ(Prefs(), expected);
  EXPECT_EQ(CurrentIniPath, kPrefs);
  // And without the file: the batch's writes make it.
  SetUp();
  const auto made = InPlace(std::nullopt);
  host::MakeFolders(kCopy);
  EXPECT_TRUE(Batch());
  EXPECT_EQ(Prefs(), made);
}

// A batch whose copy vanished before its end (another program took it) saved nothing
// into a file that was there when the batch began.
TEST_F(IniBatches, ACopyThatVanishedIsNoSave) {
  Put(kPlayers);
  EXPECT_FALSE(Batch([] {
    WriteSome();
    ASSERT_TRUE(platform::RemoveFile(kCopy));
  }));
  EXPECT_EQ(Prefs(), kPlayers);
  EXPECT_EQ(CurrentIniPath, kPrefs);
}

// The bootstrap's copy made over the file as it stands (the copy's place stays taken, or
// the file has two names) loses the install's read-only flag too: a read-only preferences
// INI would refuse every later save.
TEST_F(IniBatches, ACopyMadeOverTheFileAsItStandsIsWritable) {
  const std::string templateText = "[Display]\r\niSize W=1280\r\n";
  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "a file of two names" : "a folder in the copy's place");
    SetUp();
    RegisterInstall();
    PutDefaultGameIni();
    host::WriteFile(PrefsTemplatePath(), templateText);
    ASSERT_TRUE(platform::SetAttributes(PrefsTemplatePath(), platform::kAttributeReadOnly));
    if (hardLink) {
      host::WriteFile(L"C:\\Synced\\Quorvex4Prefs.ini", kPlayers);
      if (!host::MakeLink(PrefsIniPath(), L"C:\\Synced\\Quorvex4Prefs.ini", false))
        GTEST_SKIP() << "no links with these files";
      EXPECT_TRUE(CopyIniFileOver(PrefsTemplatePath(), PrefsIniPath()));
    } else {
      host::MakeFolders(IniCopyPath(PrefsIniPath()));
      BootstrapIniFiles();
    }
    EXPECT_EQ(host::ReadFile(PrefsIniPath()), templateText);
    EXPECT_FALSE(platform::GetAttributes(PrefsIniPath()) & platform::kAttributeReadOnly);
    BeginIniBatch(PrefsIniPath());
    WriteIniText(L"Display", L"sD3DDevice", L"\"New Card\"");
    EXPECT_TRUE(EndIniBatch()) << "the card is recorded";
    EXPECT_EQ(ReadIniString(L"Display", L"sD3DDevice"), L"New Card");
  }
}

// Hidden and system flags stay on the file, whichever of the batch's writes fails: the
// copy carries them and gets them back before it replaces the file.
TEST_F(IniBatches, TheFileKeepsItsAttributes) {
  constexpr std::uint32_t kHidden = 0x02, kSystem = 0x04;
  const auto expected = InPlace(kPlayers);
  for (int failing = 0; failing <= 6; ++failing) {  // none, then each of the six
    SCOPED_TRACE(failing ? "write " + std::to_string(failing) + " fails" : "no write fails");
    Put(kPlayers);
    ASSERT_TRUE(platform::SetAttributes(kPrefs, kHidden | kSystem));
    host::FailPlatformWrite(failing);
    EXPECT_EQ(Batch(), failing == 0);
    EXPECT_EQ(Prefs(), failing == 0 ? expected : std::optional<std::string>(kPlayers));
    EXPECT_EQ(platform::GetAttributes(kPrefs), kHidden | kSystem);
    EXPECT_FALSE(CopyThere());
    host::FailPlatformWrite(0);
    ASSERT_TRUE(platform::SetAttributes(kPrefs, platform::kAttributeNormal));
  }
}

// A write that would leave the file as it is still reports; when it fails the batch is
// spoiled like by any other, and the file stays whole.
TEST_F(IniBatches, AFailingWriteOfTheValueAKeyHoldsSpoilsTheBatch) {
  Put(kPlayers);
  host::FailPlatformWrite(2);  // the copy, then this write
  EXPECT_FALSE(Batch([] {
    WriteIniInt(L"Display", L"iSize W", 1280);
    WriteIniInt(L"Display", L"iSize H", 720);
  }));
  EXPECT_EQ(Prefs(), kPlayers);
  EXPECT_FALSE(CopyThere());
}

// The copy's name is as long as the file's, so a path near the limit keeps its batches.
TEST_F(IniBatches, TheCopysNameIsNoLongerThanTheFilesAndNeverTheFile) {
  for (const std::wstring& file : {kPrefs, std::wstring(L"C:\\x\\a~"), std::wstring(L"b"),
                                  std::wstring(L"C:\\") + std::wstring(255, L'p') + L".ini"}) {
    const std::wstring copy = IniCopyPath(file);
    EXPECT_EQ(copy.size(), file.size());
    EXPECT_NE(copy, file);
    EXPECT_EQ(copy.substr(0, copy.size() - 1), file.substr(0, file.size() - 1)) << "beside it";
    EXPECT_EQ(IniCopyPath(file), copy) << "the same each time, so a crash's copy is found";
  }
}

// Players link their INI into a synced folder: the batch writes the file the link leads
// to and keeps the link; a file of two names is written in place, so both keep one text.
TEST_F(IniBatches, ALinkedFileStaysLinkedAndItsTargetGetsTheText) {
  const std::wstring synced = L"C:\\Synced\\Quorvex4Prefs.ini";
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "a symbolic link" : "a hard link");
    SetUp();
    host::WriteFile(synced, kPlayers);
    const auto expected = InPlace(kPlayers);
    if (!host::MakeLink(kPrefs, synced, symbolic)) GTEST_SKIP() << "no links with these files";
    EXPECT_TRUE(Batch());
    EXPECT_EQ(host::ReadFile(synced), expected);
    EXPECT_EQ(Prefs(), expected);
    if (symbolic) {
      EXPECT_EQ(platform::LinkTarget(kPrefs), synced) << "still a link";
    } else {
      EXPECT_EQ(platform::FileNameCount(synced), 2u) << "still one file of two names";
    }
    EXPECT_FALSE(CopyThere());
    EXPECT_FALSE(platform::PathExists(IniCopyPath(synced)));
    EXPECT_EQ(CurrentIniPath, kPrefs);
  }
}

TEST_F(IniBatches, ReadOnlyFileStaysAsItWas) {
  Put(kPlayers);
  ASSERT_TRUE(platform::SetAttributes(kPrefs, platform::kAttributeReadOnly));
  Batch();
  EXPECT_EQ(Prefs(), kPlayers);
  EXPECT_TRUE(platform::GetAttributes(kPrefs) & platform::kAttributeReadOnly);
  EXPECT_FALSE(CopyThere());
  EXPECT_EQ(CurrentIniPath, kPrefs);
}

// A preset applied inside the start-up's batch: one copy, one replacement, at the end.
TEST_F(IniBatches, AnInnerBatchJoinsTheOuterOne) {
  Put(kPlayers);
  BeginIniBatch(kPrefs);
  WriteIniInt(L"Display", L"iSize W", 1920);
  CurrentIniPath = L"C:\\Games\\Q4\\Low.ini";  // the preset's reads
  BeginIniBatch(kPrefs);
  EXPECT_EQ(CurrentIniPath, kCopy);
  WriteIniInt(L"Display", L"iSize H", 1080);
  EndIniBatch();
  EXPECT_EQ(CurrentIniPath, kCopy);
  EXPECT_EQ(Prefs(), kPlayers);
  EndIniBatch();
  EXPECT_EQ(CurrentIniPath, kPrefs);
  EXPECT_EQ(ReadIniInt(L"Display", L"iSize W"), 1920);
  EXPECT_EQ(ReadIniInt(L"Display", L"iSize H"), 1080);

  // A failure inside spoils the whole.
  const std::string before = *Prefs();
  BeginIniBatch(kPrefs);
  WriteIniInt(L"Display", L"iSize W", 800);
  host::FailPlatformWrite(1);
  BeginIniBatch(kPrefs);
  WriteIniInt(L"Display", L"iSize H", 600);
  EndIniBatch();
  EndIniBatch();
  EXPECT_EQ(Prefs(), before);
  EXPECT_FALSE(CopyThere());
}

// A read-only copy a crash left beside a missing preferences INI (copied from a read-only
// install file, then cut short) goes first, so the template still arrives.
TEST_F(IniBatches, TheBootstrapsCopyRemovesACopyACrashLeft) {
  RegisterInstall();
  const std::string templateText = "[Display]\r\niMultiSample=4\r\n[Launcher]\r\nbEnableFileSelection=1\r\n";
  host::WriteFile(PrefsTemplatePath(), templateText);
  host::WriteFile(IniCopyPath(PrefsIniPath()), "[Display]\r\niMulti");
  ASSERT_TRUE(platform::SetAttributes(IniCopyPath(PrefsIniPath()), platform::kAttributeReadOnly));
  EXPECT_TRUE(CopyIniFileOver(PrefsTemplatePath(), PrefsIniPath()));
  EXPECT_EQ(host::ReadFile(PrefsIniPath()), templateText);
  EXPECT_FALSE(platform::PathExists(IniCopyPath(PrefsIniPath())));
}

// The bootstrap's copies over the game INI and into a missing preferences INI, each of
// their writes failing in turn: each file is whole, as before or as the install's.
TEST_F(IniBatches, BootstrapCopiesNeverLeaveACutFile) {
  RegisterInstall();
  const std::string shipped = "[General]\r\nsLanguage=EN\r\n";
  const std::string players = "[General]\r\nsLanguage=en\r\nuMine=7\r\n";
  const std::string templateText = "[Display]\r\niSize W=1280\r\n";
  auto prepare = [&] {
    host::WriteFile(DefaultIniPath(), shipped);
    host::WriteFile(PrefsTemplatePath(), templateText);
    host::WriteFile(GameIniPath(), players);
    ASSERT_TRUE(platform::SetAttributes(DefaultIniPath(), platform::kAttributeReadOnly));
    ASSERT_TRUE(platform::SetAttributes(PrefsTemplatePath(), platform::kAttributeReadOnly));
    if (platform::PathExists(PrefsIniPath())) platform::RemoveFile(PrefsIniPath());
  };
  prepare();
  host::FailPlatformWrite(0);
  BootstrapIniFiles();
  const int writes = host::PlatformWrites();
  EXPECT_EQ(host::ReadFile(GameIniPath()), shipped);
  EXPECT_EQ(host::ReadFile(PrefsIniPath()), templateText);
  for (int failing = 1; failing <= writes; ++failing) {
    SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(writes) + " fails");
    prepare();
    host::FailPlatformWrite(failing);
    BootstrapIniFiles();
    const auto game = host::ReadFile(GameIniPath());
    EXPECT_TRUE(game == players || game == shipped) << game.value_or("(missing)");
    const auto prefs = host::ReadFile(PrefsIniPath());
    EXPECT_TRUE(!prefs || prefs == templateText) << prefs.value_or("");
    EXPECT_FALSE(platform::PathExists(IniCopyPath(GameIniPath())));
    EXPECT_FALSE(platform::PathExists(IniCopyPath(PrefsIniPath())));
  }
}

}  // namespace
