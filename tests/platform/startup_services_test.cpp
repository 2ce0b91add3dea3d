// Services of the start-up spine, the same cases on the stand-in and on Windows.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/testenv.h"

namespace {

// Exercises the platform layer's folder, file, link, version, registry and mutex calls against
// real state, checking both what a call returns and what it leaves behind. SetUp resets the test
// environment before each case, and the file cases then build their own files in a scratch folder.
// State that reaches beyond those files is undone by the case that made it: the current folder is
// put back, registry keys are deleted and mutex handles are closed. The two registry cases share
// WriteInstalledPath, which plays the installer, and then read the key back through different
// views.
class StartupServices : public ::testing::Test {
 protected:
  void SetUp() override { testenv::Fresh(); }
};

TEST_F(StartupServices, KnownFoldersAreAbsoluteWithoutTrailingSeparator) {
  for (auto which : {platform::KnownFolder::Documents, platform::KnownFolder::LocalAppData}) {
    const std::wstring path = platform::KnownFolderPath(which);
    // Must stop the case, because path[1] and back() below read into the string. Three characters
    // such as "C:\" would pass here but fail the separator check.
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[1], L':');
    EXPECT_NE(path.back(), L'\\');
    EXPECT_TRUE(platform::PathExists(path));
  }
  // Catches a lookup that ignores its argument and gives one folder for both.
  EXPECT_NE(platform::KnownFolderPath(platform::KnownFolder::Documents),
            platform::KnownFolderPath(platform::KnownFolder::LocalAppData));
}

TEST_F(StartupServices, CreateFolderMakesOneLevelOnly) {
  const std::wstring base = testenv::ScratchFolder();
  // The parent "a" does not exist yet, so the call has to fail, and the next check shows that it
  // made no part of the path on the way.
  EXPECT_FALSE(platform::CreateFolder(base + L"\\a\\b"));
  EXPECT_FALSE(platform::PathExists(base + L"\\a"));
  EXPECT_TRUE(platform::CreateFolder(base + L"\\a"));
  EXPECT_FALSE(platform::CreateFolder(base + L"\\a"));  // already there
  EXPECT_TRUE(platform::CreateFolder(base + L"\\a\\b\\"));  // a trailing separator is fine
  // Masked, because a folder may carry other attribute bits besides the directory one.
  EXPECT_EQ(platform::GetAttributes(base + L"\\a\\b") & platform::kAttributeDirectory,
            platform::kAttributeDirectory);
}

TEST_F(StartupServices, CopyReplacesATargetAndCarriesTheReadOnlyFlag) {
  const std::wstring base = testenv::ScratchFolder();
  const std::wstring from = base + L"\\shipped.ini", to = base + L"\\player.ini";
  testenv::PutFile(from, "[General]\r\nsLanguage=EN\r\n");
  // Differs from the source in the case of EN and in an extra line, so equal bytes afterwards
  // prove a full replacement and not a merge.
  testenv::PutFile(to, "[General]\r\nsLanguage=en\r\niMine=1\r\n");
  ASSERT_TRUE(platform::CopyFileOver(from, to));
  EXPECT_EQ(testenv::FileBytes(to), testenv::FileBytes(from));
  EXPECT_FALSE(platform::CopyFileOver(base + L"\\missing.ini", to));
  EXPECT_FALSE(platform::CopyFileOver(from, base + L"\\missing\\player.ini"));
  EXPECT_FALSE(platform::CopyFileOver(from, from)) << "a file onto itself";
  // Opening the target for writing first would have emptied the file here, as source and target
  // are one.
  EXPECT_EQ(testenv::FileBytes(from), "[General]\r\nsLanguage=EN\r\n");
  EXPECT_FALSE(platform::PathExists(base + L"\\missing"));

  // The flag goes on the source, and the target name is new, so a read-only target can have got
  // the flag from the copy alone.
  ASSERT_TRUE(platform::SetAttributes(from, platform::kAttributeReadOnly));
  const std::wstring fresh = base + L"\\fresh.ini";
  ASSERT_TRUE(platform::CopyFileOver(from, fresh));
  EXPECT_TRUE(platform::GetAttributes(fresh) & platform::kAttributeReadOnly);
  // A read-only target refuses the copy and keeps its bytes.
  if (testenv::ReadOnlyFilesRefuseWrites()) {
    // Makes the source writable so that its bytes can change, while the target stays read-only.
    // The refusal below then comes from the target, and the differing bytes would show a copy that
    // went through.
    ASSERT_TRUE(platform::SetAttributes(from, platform::kAttributeNormal));
    testenv::PutFile(from, "changed");
    EXPECT_FALSE(platform::CopyFileOver(from, fresh));
    EXPECT_EQ(testenv::FileBytes(fresh), "[General]\r\nsLanguage=EN\r\n");
  }
  // Windows does not delete a read-only file, so neither file is left with the flag.
  platform::SetAttributes(from, platform::kAttributeNormal);
  platform::SetAttributes(fresh, platform::kAttributeNormal);
}

// The last step of every all-or-nothing write: the copy takes the file's place, or
// nothing changes.
TEST_F(StartupServices, MoveReplacesATargetUnlessItIsReadOnly) {
  const std::wstring base = testenv::ScratchFolder();
  const std::wstring copy = base + L"\\prefs.ini.tmp", target = base + L"\\prefs.ini";
  testenv::PutFile(copy, "new\r\n");
  testenv::PutFile(target, "old\r\n");
  ASSERT_TRUE(platform::MoveFileOver(copy, target));
  EXPECT_EQ(testenv::FileBytes(target), "new\r\n");
  EXPECT_FALSE(platform::PathExists(copy));
  // The first move took the source name away, so the same call now has no source.
  EXPECT_FALSE(platform::MoveFileOver(copy, target)) << "nothing to move";
  testenv::PutFile(copy, "fresh\r\n");
  // The target name need not exist beforehand: a move onto a free name works like a replacement.
  ASSERT_TRUE(platform::MoveFileOver(copy, base + L"\\fresh.ini"));
  EXPECT_EQ(testenv::FileBytes(base + L"\\fresh.ini"), "fresh\r\n");

  // After a refusal both files must be whole, the target with its old bytes and the copy with the
  // new ones, so a caller can still retry or drop the copy.
  testenv::PutFile(copy, "refused\r\n");
  ASSERT_TRUE(platform::SetAttributes(target, platform::kAttributeReadOnly));
  EXPECT_FALSE(platform::MoveFileOver(copy, target));
  EXPECT_EQ(testenv::FileBytes(target), "new\r\n");
  EXPECT_EQ(testenv::FileBytes(copy), "refused\r\n");
  // Nor is a read-only file removed.
  EXPECT_FALSE(platform::RemoveFile(target));
  EXPECT_TRUE(platform::PathExists(target));
  // With the target writable again, the refusal below can come from the copy's flag alone.
  ASSERT_TRUE(platform::SetAttributes(target, platform::kAttributeNormal));
  // A read-only copy is not moved: the move opens it to flush it first.
  if (testenv::ReadOnlyFilesRefuseWrites()) {
    ASSERT_TRUE(platform::SetAttributes(copy, platform::kAttributeReadOnly));
    EXPECT_FALSE(platform::MoveFileOver(copy, target));
    EXPECT_EQ(testenv::FileBytes(target), "new\r\n");
    EXPECT_EQ(testenv::FileBytes(copy), "refused\r\n");
    // Needed for the removal below, since RemoveFile refuses a read-only file.
    ASSERT_TRUE(platform::SetAttributes(copy, platform::kAttributeNormal));
  }
  EXPECT_TRUE(platform::RemoveFile(target));
  EXPECT_TRUE(platform::RemoveFile(copy));
  // The two are joined by "or" under EXPECT_FALSE, so both names have to be gone.
  EXPECT_FALSE(platform::PathExists(target) || platform::PathExists(copy));
  EXPECT_FALSE(platform::RemoveFile(copy)) << "nothing to remove";
}

// What an all-or-nothing write relies on to keep a file's attributes.
TEST_F(StartupServices, CopyCarriesHiddenAndSystemAndAMoveKeepsTheMovedFilesOwn) {
  // Two separate bits, 0x02 | 0x04 = 0x06, so a mask with 0x06 tests both and ignores whatever
  // else the file system sets.
  constexpr std::uint32_t kHidden = 0x02, kSystem = 0x04;
  const std::wstring base = testenv::ScratchFolder();
  const std::wstring file = base + L"\\prefs.ini", copy = base + L"\\prefs.ini.tmp";
  testenv::PutFile(file, "old\r\n");
  ASSERT_TRUE(platform::SetAttributes(file, kHidden | kSystem));
  ASSERT_TRUE(platform::CopyFileOver(file, copy));
  EXPECT_EQ(platform::GetAttributes(copy) & (kHidden | kSystem), kHidden | kSystem);
  // Clears the inherited bits and then sets hidden alone, so that copy and target differ: 0x02
  // against 0x06. After the move the target must show 0x02; 0x06 would mean that the replaced
  // file's attributes had survived.
  ASSERT_TRUE(platform::SetAttributes(copy, platform::kAttributeNormal));
  EXPECT_EQ(platform::GetAttributes(copy) & (kHidden | kSystem), 0u);
  ASSERT_TRUE(platform::SetAttributes(copy, kHidden));
  ASSERT_TRUE(platform::MoveFileOver(copy, file));
  EXPECT_EQ(platform::GetAttributes(file) & (kHidden | kSystem | platform::kAttributeReadOnly),
            kHidden);
  platform::SetAttributes(file, platform::kAttributeNormal);
}

// A copy that runs out of room fails; what it leaves of the target is at most a part.
TEST_F(StartupServices, CopyOntoAFullDiskFails) {
  std::string whyNot;
  const std::wstring small = testenv::SmallDiskFolder(whyNot);
  // An empty folder name means that this machine offers no small file system, which is a reason to
  // skip and not a failure.
  if (small.empty()) GTEST_SKIP() << "no small file system to fill: " << whyNot;
  const std::wstring from = testenv::ScratchFolder() + L"\\shipped.ini";
  std::string bytes;
  // The numbered lines are all different, so a cut or shifted copy cannot pass for the right one.
  // They grow from 14 bytes to 17 as the number gains digits, and the loop ends after 1242 lines
  // with 20004 bytes.
  for (int i = 0; bytes.size() < 20000; ++i) bytes += "fKey" + std::to_string(i) + "=1.0000\r\n";
  testenv::PutFile(from, bytes);
  const std::wstring to = small + L"\\player.ini";
  testenv::FillDisk(small);
  const bool copied = platform::CopyFileOver(from, to);
  // Read before the disk is emptied, so the bytes are those the failed copy left.
  const auto left = testenv::FileBytes(to);
  // Comes ahead of every check on the result, because the ASSERT below may leave the case early
  // and the disk would then stay full.
  testenv::EmptyDisk(small);
  EXPECT_FALSE(copied);
  // What the disk took stays, cut: so a copy straight over a player's file would cut it.
  ASSERT_TRUE(left) << "a failing copy leaves what it wrote";
  EXPECT_LT(left->size(), bytes.size());
  // Compares what is left with the same number of bytes from the start of the source. A target of
  // zero bytes passes too, as an empty beginning.
  EXPECT_EQ(bytes.compare(0, left->size(), *left), 0);
  platform::RemoveFile(to);
}

// Players link their INI files into synced folders. A write through a symbolic link
// reaches the file; a move over the link replaces the link instead, which is why a
// batch follows the link first. A hard link is a second name of the same file.
TEST_F(StartupServices, LinksLeadToTheirFileAndAFilesNamesAreCounted) {
  const std::wstring base = testenv::ScratchFolder();
  const std::wstring file = base + L"\\synced.ini", plain = base + L"\\plain.ini";
  const std::wstring missing = base + L"\\missing.ini";
  ASSERT_TRUE(testenv::PutFile(file, "[A]\r\nb=1\r\n"));
  ASSERT_TRUE(testenv::PutFile(plain, "x"));
  // LinkTarget gives back its argument both for a plain file and for a missing one, so it cannot
  // tell them apart. FileNameCount can, with 1 against 0.
  EXPECT_EQ(platform::LinkTarget(plain), plain);
  EXPECT_EQ(platform::FileNameCount(plain), 1u);
  EXPECT_EQ(platform::LinkTarget(missing), missing);
  EXPECT_EQ(platform::FileNameCount(missing), 0u);

  std::string whyNot;
  const std::wstring hard = base + L"\\hard.ini";
  // The third argument chooses the kind of link, false for hard and true for symbolic. A hard link
  // that cannot be made is just reported, as the symbolic half can still run.
  if (testenv::MakeLink(hard, file, false, whyNot)) {
    EXPECT_EQ(platform::FileNameCount(file), 2u);
    EXPECT_EQ(platform::FileNameCount(hard), 2u);
    EXPECT_EQ(platform::LinkTarget(hard), hard) << "a name of its own, no link to follow";
    // Takes away one name and not the data: the count falls from 2 to 1 and the file stays
    // reachable as synced.ini.
    EXPECT_TRUE(platform::RemoveFile(hard));
    EXPECT_EQ(platform::FileNameCount(file), 1u);
  } else {
    std::cout << "hard links not made: " << whyNot << "\n";
  }

  const std::wstring link = base + L"\\link.ini";
  if (!testenv::MakeLink(link, file, true, whyNot)) GTEST_SKIP() << whyNot;
  EXPECT_EQ(platform::LinkTarget(link), file);
  // Written through the link, the value changes from 1 to 2 in synced.ini itself.
  EXPECT_EQ(platform::IniWriteString(L"A", L"b", L"2", link), 1);
  EXPECT_EQ(testenv::FileBytes(file), "[A]\r\nb=2\r\n");
  ASSERT_TRUE(testenv::PutFile(plain, "new"));
  // The move acts on the link's own name. Afterwards LinkTarget has nothing to follow there, and
  // synced.ini still holds b=2 and not "new".
  ASSERT_TRUE(platform::MoveFileOver(plain, link));
  EXPECT_EQ(platform::LinkTarget(link), link) << "the link itself was replaced";
  EXPECT_EQ(testenv::FileBytes(file), "[A]\r\nb=2\r\n");
}

TEST_F(StartupServices, CurrentFolderFollowsChangesAndRespectsBufferSize) {
  // The current folder belongs to the whole process, so it is saved here and put back at the end
  // for the cases that follow.
  const std::wstring before = platform::CurrentFolder(260);
  ASSERT_FALSE(before.empty());
  const std::wstring base = testenv::ScratchFolder();
  // Given with a trailing separator, yet reported without one below.
  ASSERT_TRUE(platform::ChangeCurrentFolder(base + L"\\"));
  EXPECT_EQ(platform::CurrentFolder(260), base);
  // The size counts the terminator as well. A folder name of 20 characters needs 21, so a size
  // equal to its length is one short and gives an empty string.
  EXPECT_EQ(platform::CurrentFolder(static_cast<std::uint32_t>(base.size())), L"");
  // A failed change must leave the folder where it was.
  EXPECT_FALSE(platform::ChangeCurrentFolder(base + L"\\missing"));
  EXPECT_EQ(platform::CurrentFolder(260), base);
  platform::ChangeCurrentFolder(before);
}

TEST_F(StartupServices, LauncherCarriesTheProjectFileVersion) {
  const std::wstring launcher = testenv::LauncherPath();
  // The three calls build on one another: the size, then a buffer of exactly that size, then the
  // root block read out of the buffer.
  const std::uint32_t size = platform::FileVersionInfoSize(launcher);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> data(size);
  ASSERT_TRUE(platform::FileVersionInfo(launcher, data));
  std::uint32_t high = 0, low = 0;
  ASSERT_TRUE(platform::FileVersionRoot(data, high, low));
  EXPECT_EQ((std::uint64_t{high} << 32) | low, testenv::ExpectedLauncherVersion());
}

TEST_F(StartupServices, FileWithoutVersionInformationHasSizeZero) {
  const std::wstring file = testenv::ScratchFolder() + L"\\plain.txt";
  testenv::PutFile(file, "no version here");
  // Zero stands both for a file without version data and for a missing file, so the size alone
  // does not say which.
  EXPECT_EQ(platform::FileVersionInfoSize(file), 0u);
  EXPECT_EQ(platform::FileVersionInfoSize(testenv::ScratchFolder() + L"\\missing.exe"), 0u);
}

// Creates the key with the view flag given and sets "Installed Path", terminator and all.
void WriteInstalledPath(const std::wstring& key, std::uint32_t view, const std::wstring& value) {
  platform::KeyHandle handle = nullptr;
  // A failing ASSERT leaves this helper and not the test that called it. The caller then goes on
  // to its own ASSERT on RegistryOpen.
  ASSERT_EQ(platform::RegistryCreate(key, platform::kKeyAllAccess | view, &handle), 0)
      << "writing under HKEY_LOCAL_MACHINE: on Windows, run from a prompt opened as administrator";
  EXPECT_EQ(platform::RegistrySetString(handle, L"Installed Path", value.c_str(),
                                        static_cast<std::uint32_t>((value.size() + 1) * 2)),
            0);
  platform::RegistryClose(handle);
}

TEST_F(StartupServices, RegistryKeyInTheExplicit32BitPathAcrossViews) {
  const std::wstring key = L"Software\\Wow6432Node\\Q4 Platform Test\\Case";
  const std::wstring value = L"C:\\Games\\Q4\\";
  WriteInstalledPath(key, 0, value);
  platform::KeyHandle handle = nullptr;

  // Both ways of opening must reach the one key written above.
  for (std::uint32_t access : {platform::kKeyQueryValue,
                               platform::kKeyQueryValue | platform::kKeyView64}) {
    SCOPED_TRACE(access);
    ASSERT_EQ(platform::RegistryOpen(key, access, &handle), 0);
    // Zero means found. The name is in lower case on purpose, as registry value names ignore case.
    EXPECT_EQ(platform::RegistryValueExists(handle, L"installed path"), 0);
    EXPECT_NE(platform::RegistryValueExists(handle, L"Other"), 0);
    wchar_t buffer[260];
    ASSERT_EQ(platform::RegistryReadString(handle, L"Installed Path", buffer, 260), 0);
    EXPECT_EQ(std::wstring(buffer), value);
    // The value needs 13 characters with its terminator, so four are too few and the read must
    // report that instead of handing back a cut path.
    wchar_t small[4];
    EXPECT_EQ(platform::RegistryReadString(handle, L"Installed Path", small, 4), 234);
    platform::RegistryClose(handle);
  }

  EXPECT_TRUE(platform::RegistryHasDeleteKeyEx());
  // A key with a subkey cannot be deleted.
  ASSERT_EQ(platform::RegistryCreate(key + L"\\Sub", platform::kKeyAllAccess, &handle), 0);
  platform::RegistryClose(handle);
  // Fails just because Sub is there: once Sub is deleted, the same call succeeds. Deletion
  // therefore runs from the innermost key outwards.
  EXPECT_NE(platform::RegistryDeleteKeyEx(key, platform::kKeyView32), 0);
  EXPECT_EQ(platform::RegistryDeleteKeyEx(key + L"\\Sub", platform::kKeyView32), 0);
  EXPECT_EQ(platform::RegistryDeleteKeyEx(key, platform::kKeyView32), 0);
  EXPECT_NE(platform::RegistryOpen(key, platform::kKeyQueryValue, &handle), 0);
  // Creating "Case" also created this key above it, so it needs a delete of its own, after its
  // child is gone.
  EXPECT_EQ(platform::RegistryDeleteKey(L"Software\\Wow6432Node\\Q4 Platform Test"), 0);
}

// However an installer writes the key (this path as it is, this path through the 64-bit
// view, or the plain path through the 32-bit view as a 32-bit installer writes it), the
// plain open of the explicit 32-bit path finds it: for a 64-bit program the open with the
// 64-bit view's flag can only reach the same key.
TEST_F(StartupServices, EveryViewAWriterUsesLandsWhereThePlainOpenLooks) {
  const std::wstring wow = L"Software\\Wow6432Node\\Q4 View Test";
  const struct {
    const char* what;
    std::wstring written;
    std::uint32_t view;
  } cases[] = {
      {"the path as it is", wow, 0},
      {"the path through the 64-bit view", wow, platform::kKeyView64},
      {"a 32-bit installer's path", L"Software\\Q4 View Test", platform::kKeyView32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteInstalledPath(c.written, c.view, L"C:\\Games\\Q4\\");
    platform::KeyHandle handle = nullptr;
    for (std::uint32_t access : {platform::kKeyQueryValue,
                                 platform::kKeyQueryValue | platform::kKeyView64}) {
      ASSERT_EQ(platform::RegistryOpen(wow, access, &handle), 0) << access;
      EXPECT_EQ(platform::RegistryValueExists(handle, L"Installed Path"), 0) << access;
      platform::RegistryClose(handle);
    }
    // Deleted by the explicit path whichever way it was written. A key left over from one round
    // would let the next one pass without its own write having landed.
    EXPECT_EQ(platform::RegistryDeleteKey(wow), 0);
    EXPECT_NE(platform::RegistryOpen(wow, platform::kKeyQueryValue | platform::kKeyView64, &handle), 0)
        << "gone from both views";
  }
}

TEST_F(StartupServices, SecondMutexOfTheSameNameReportsThatItExisted) {
  const std::wstring name = L"Q4PlatformTestMutex";
  platform::MutexHandle first = platform::CreateNamedMutex(name);
  ASSERT_NE(first, nullptr);
  // Read right after the creation, as a later call may overwrite the last error.
  EXPECT_NE(platform::LastError(), platform::kErrorAlreadyExists);
  if (!testenv::IsHost()) {
    // The first handle has to be open still, because a named mutex disappears with its last
    // handle. The second creation succeeds all the same, so the last error is the sole sign that
    // the name was taken.
    platform::MutexHandle second = platform::CreateNamedMutex(name);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(platform::LastError(), platform::kErrorAlreadyExists);
    platform::CloseMutex(second);
  }
  platform::CloseMutex(first);
}

}  // namespace
