/*
 * Exercises the launcher's start-up decisions against a simulated Windows host whose files,
 * registry, version data, rights and mutex are set up first and inspected afterwards. The tests
 * begin with the building blocks, the switch comparison and the version reader, then the hand-over
 * to a newer installed copy, and finally whole runs through LauncherMain. State lives in the host
 * and in the launcher's globals CurrentIniPath and SingleInstanceMutex, so loops that need a fresh
 * machine call host::Reset before each case. ExitCodeOf tells an ended process, which yields its
 * exit code, from a function that simply returned, which yields -1.
 */
#include <tuple>

#include "app/uninstall.h"
#include "app/user_folders.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/unit/fixture.h"

namespace {

using Startup = LauncherTest;

TEST_F(Startup, OnlyTheExactUninstallTailMatches) {
  // The whole tail has to be equal, with case and blanks counted: one trailing space is enough to
  // fail. A null tail is valid input and means no match.
  const std::pair<const char*, bool> cases[] = {
      {"-uninstall", true},       {"-uninstall ", false},  {"-UNINSTALL", false},
      {"-uninstall -x", false},   {"", false},             {nullptr, false},
      {"-uninstal", false},       {" -uninstall", false},  {"-uninstallx", false},
  };
  for (const auto& [tail, expected] : cases) {
    SCOPED_TRACE(tail ? tail : "(null)");
    EXPECT_EQ(IsUninstallSwitch(tail), expected);
  }
}

TEST_F(Startup, ReadFileVersionCombinesTheTwoWords) {
  // Four different words show a swapped order at once: exchanging the two 32-bit halves would give
  // 0x0003000400010002.
  host::SetFileVersion(L"C:\\a.exe", 0x0001000200030004ull);
  host::SetFileVersion(L"C:\\neg.exe", 0x8000000000000000ull);
  EXPECT_EQ(ReadFileVersion(L"C:\\a.exe"), 0x0001000200030004ll);
  EXPECT_LT(ReadFileVersion(L"C:\\neg.exe"), 0);  // signed, as compared
  // A file without version data reads as 0, which makes it older than any positive version.
  EXPECT_EQ(ReadFileVersion(L"C:\\none.exe"), 0);
}

// local version, installed version, whether the installed one takes over
class HandOver : public LauncherTest,
                 public ::testing::WithParamInterface<std::tuple<long long, long long, bool>> {};

TEST_P(HandOver, ComparesSignedVersions) {
  const auto [local, installed, takesOver] = GetParam();
  RegisterInstall();
  // A zero parameter means that no version data is registered, so the reader's fallback of 0 is
  // what gets compared.
  if (local) host::SetFileVersion(L"C:\\Launcher\\Quorvex4Launcher.exe", local);
  // The installed file has to exist even when only versions matter, because the host refuses to
  // start a missing program.
  host::WriteFile(L"C:\\Games\\Q4\\Quorvex4Launcher.exe", "MZ");
  if (installed) host::SetFileVersion(L"C:\\Games\\Q4\\Quorvex4Launcher.exe", installed);
  // A successful hand-over ends the process inside the call, giving 0. When the local copy stays
  // in charge the call returns and the result is -1.
  const int code = ExitCodeOf([] { HandOverToNewerLauncher(false); });
  if (takesOver) {
    EXPECT_EQ(code, 0);
    ASSERT_EQ(host::StartedPrograms().size(), 1u);
    const auto& started = host::StartedPrograms()[0];
    EXPECT_EQ(started.file, L"C:\\Games\\Q4\\Quorvex4Launcher.exe");
    EXPECT_EQ(started.verb, L"");
    EXPECT_EQ(started.parameters, L"");
    EXPECT_EQ(started.show, 1);
  } else {
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(host::StartedPrograms().empty());
  }
}

// The installed copy must be strictly newer. In the first case a difference of 1 in the lowest
// word is enough; in the second, equal versions leave the local copy running, which also keeps two
// equal copies from starting each other in turn.
INSTANTIATE_TEST_SUITE_P(
    Versions, HandOver,
    ::testing::Values(std::make_tuple(0x0001000000000000ll, 0x0001000000000001ll, true),
                      std::make_tuple(0x0001000000000001ll, 0x0001000000000001ll, false),
                      std::make_tuple(0x0002000000000000ll, 0x0001000000000000ll, false),
                      std::make_tuple(0ll, 0x0000000000000001ll, true),   // no local info
                      std::make_tuple(0x0001000000000000ll, 0ll, false),  // no installed info
                      // the top bit makes a version negative, so it never wins
                      std::make_tuple(0x0001000000000000ll, (long long)0x8001000000000000ull,
                                      false)));

TEST_F(Startup, HandOverEndsWithZeroEvenWhenTheStartFails) {
  RegisterInstall();
  // The local copy has no version set here and counts as 0, so 5 is newer and the hand-over is
  // attempted.
  host::SetFileVersion(L"C:\\Games\\Q4\\Quorvex4Launcher.exe", 5);
  // No file there: the shell cannot start it.
  EXPECT_EQ(ExitCodeOf([] { HandOverToNewerLauncher(false); }), 0);
  // The exit code alone cannot tell a failed start from a successful one, so the empty list is
  // what proves that the failure path ran.
  EXPECT_TRUE(host::StartedPrograms().empty());
}

// The newer launcher takes over before any folder or uninstall; of the command line it
// gets only the uninstall switch.
TEST_F(Startup, NewerInstalledLauncherTakesOverWithOnlyTheUninstallSwitch) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"-uninstall", L"-uninstall"}, {"", L""}, {"-uninstall ", L""}, {"-UNINSTALL", L""},
      {"-uninstall -x", L""}, {"-x", L""}};
  for (const auto& [tail, passed] : cases) {
    SCOPED_TRACE(tail);
    // Without the reset, programs started by earlier cases would stay in the list and the check
    // for exactly one start would fail.
    host::Reset();
    RegisterInstall();
    PutDefaultGameIni();
    host::WriteFile(L"C:\\Games\\Q4\\Quorvex4Launcher.exe", "MZ");
    host::SetFileVersion(L"C:\\Games\\Q4\\Quorvex4Launcher.exe", 0x0002000000000000ll);
    host::SetFileVersion(L"C:\\Launcher\\Quorvex4Launcher.exe", 0x0001000000000000ll);
    // C++17 does not let a lambda capture a structured binding, so the tail is copied into an
    // ordinary variable first.
    const char* commandTail = tail;
    EXPECT_EQ(ExitCodeOf([commandTail] { LauncherMain(nullptr, commandTail, 1); }), 0);
    ASSERT_EQ(host::StartedPrograms().size(), 1u);
    const auto& started = host::StartedPrograms()[0];
    EXPECT_EQ(started.file, L"C:\\Games\\Q4\\Quorvex4Launcher.exe");
    EXPECT_FALSE(started.extended);
    EXPECT_EQ(started.verb, L"");
    // The switch is passed on only after the exact comparison: "-uninstall " with its trailing
    // space arrives as an empty parameter string.
    EXPECT_EQ(started.parameters, passed);
    EXPECT_EQ(started.folder, L"");
    EXPECT_EQ(started.show, 1);
    EXPECT_TRUE(host::RegistryKeyExists(Key()));  // this copy's uninstall mode did not run
    EXPECT_FALSE(platform::PathExists(L"C:\\Users\\player\\Documents\\My Games"));
    // The hand-over comes before the mutex is created, so the newer copy does not meet one held by
    // this process.
    EXPECT_FALSE(host::MutexCreated());
  }
}

// A restarted copy must not take itself for a second instance: every restart closes
// the single-instance mutex before it starts the copy.
TEST_F(Startup, RestartsCloseTheMutexBeforeTheCopyStarts) {
  const struct {
    const char* name;
    bool administrator, registered;
    void (*run)();
    const wchar_t* verb;
    const wchar_t* parameters;
  } cases[] = {
      {"repair with rights", true, false, RepairInstallRegistration, L"", L""},
      {"repair through the prompt", false, false, RepairInstallRegistration, L"runas", L""},
      {"uninstall through the prompt", false, true, RunUninstallMode, L"runas", L"-uninstall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::Reset();
    if (c.registered) RegisterInstall();
    host::SetAdministrator(c.administrator);
    // The cases call the restart functions directly and bypass LauncherMain, so the mutex is
    // created by hand. Checking that it is open keeps the later closed check from passing for the
    // wrong reason.
    SingleInstanceMutex = platform::CreateNamedMutex(LauncherMutexName);
    ASSERT_TRUE(host::MutexOpen());
    EXPECT_EQ(ExitCodeOf(c.run), 0);
    ASSERT_EQ(host::StartedPrograms().size(), 1u);
    const auto& restart = host::StartedPrograms()[0];
    EXPECT_EQ(restart.verb, c.verb);
    EXPECT_EQ(restart.parameters, c.parameters);
    // This state is stored with the started program, so it shows the mutex at the moment of the
    // start and not merely after the function ended.
    EXPECT_FALSE(restart.mutexOpen);
    // The global is cleared along with the close, so no stale handle is left to be closed twice.
    EXPECT_EQ(SingleInstanceMutex, nullptr);
  }
}

// The install's INI files, which a registered start copies for the player.
void PutInstallIniFiles() {
  LauncherTest::PutDefaultGameIni();
  host::WriteFile(L"C:\\Games\\Q4\\Quorvex4\\Quorvex4Prefs.ini", "[Display]\r\niSize W=1280\r\n");
}

TEST_F(Startup, RegisteredStartCreatesTheFoldersThenTheIniFilesAndWaitsInTheLoop) {
  RegisterInstall();
  PutInstallIniFiles();
  // LauncherMain is called without ExitCodeOf because a normal run comes back to its caller once
  // the simulated message loop has idled.
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  EXPECT_TRUE(platform::PathExists(L"C:\\Users\\player\\Documents\\My Games\\Quorvex4"));
  EXPECT_TRUE(platform::PathExists(L"C:\\Users\\player\\AppData\\Local\\Quorvex4"));
  // A first start: the folders exist by the time the INI files are copied.
  EXPECT_EQ(host::ReadFile(GameIniPath()), host::ReadFile(DefaultIniPath()));
  EXPECT_EQ(host::ReadFile(PrefsIniPath()), host::ReadFile(PrefsTemplatePath()));
  // After the copying, the current path must rest on the preferences file, since the typed INI
  // functions work on whatever path is set there.
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  EXPECT_TRUE(host::MutexCreated());
  EXPECT_TRUE(host::LoopIdled());
  EXPECT_FALSE(host::QuitPosted());
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(Startup, SecondInstanceShowsTheMessageAndQuits) {
  RegisterInstall();
  PutInstallIniFiles();
  // Makes the host report the mutex as already existing, as if another launcher were running.
  host::SetMutexExists(true);
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  EXPECT_EQ(host::ShownMessages()[0].text, L"ERROR, already running!");
  EXPECT_EQ(host::ShownMessages()[0].caption, L"ERROR");
  // The second instance still returns 0 from LauncherMain; the posted quit is what separates it
  // from a first start, where none is posted.
  EXPECT_TRUE(host::QuitPosted());
}

TEST_F(Startup, DeclinedRepairSkipsTheFoldersAndAsksOncePerCheck) {
  // RegisterInstall is deliberately not called, so the checks find no registration. Without rights
  // a repair has to go through the elevation prompt, and declining it lets the run continue.
  host::SetAdministrator(false);
  host::SetElevation(host::Elevation::Decline);
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  // in the hand-over, in the start-up check and in panel creation
  EXPECT_EQ(host::ElevationPrompts(), 3);
  EXPECT_TRUE(host::StartedPrograms().empty());
  EXPECT_FALSE(platform::PathExists(L"C:\\Users\\player\\Documents\\My Games"));
  EXPECT_TRUE(host::ShownMessages().empty());
  // With no install known there is no INI file to select, so the path keeps its empty starting
  // value.
  EXPECT_TRUE(CurrentIniPath.empty());
}

}  // namespace
