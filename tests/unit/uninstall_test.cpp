/*
 * Checks what happens to the registry key in uninstall mode, with and without administrator
 * rights. The parameterized test sets up rights, registry and elevation answer, calls
 * RunUninstallMode, and compares how it ended, what is left and what the user saw. Two further
 * tests pass the switch through LauncherMain, where the hand-over check runs first, to show that
 * uninstalling opens no window and does not recreate a registration that is already gone.
 */
#include "app/uninstall.h"

#include "tests/unit/fixture.h"

namespace {

// One starting situation with its full expected outcome. A null message means that no message box
// may appear.
struct UninstallCase {
  const char* name;
  bool administrator;
  bool subkey;            // a key that cannot be deleted even with rights
  bool hasDeleteKeyEx;
  host::Elevation elevation;
  int exitCode;           // -1: returned to the caller
  bool keyRemains;
  int prompts;
  const wchar_t* message;
};

class Uninstall : public LauncherTest, public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(Uninstall, Outcome) {
  const UninstallCase& c = GetParam();
  RegisterInstall();
  if (c.subkey) host::AddRegistryKey(Key() + L"\\Extra");
  host::SetAdministrator(c.administrator);
  host::SetHasDeleteKeyEx(c.hasDeleteKeyEx);
  // The code 1155 matters only when elevation fails, where it has to turn up in the message text.
  host::SetElevation(c.elevation, 1155);
  EXPECT_EQ(ExitCodeOf([] { RunUninstallMode(); }), c.exitCode);
  EXPECT_EQ(host::RegistryKeyExists(Key()), c.keyRemains);
  // The parent key must survive every outcome; only the launcher's own key below it may go.
  EXPECT_TRUE(host::RegistryKeyExists(L"Software\\Wow6432Node\\Veldmoor Softworks"));
  EXPECT_EQ(host::ElevationPrompts(), c.prompts);
  if (c.message) {
    ASSERT_EQ(host::ShownMessages().size(), 1u);
    EXPECT_EQ(host::ShownMessages()[0].text, c.message);
    EXPECT_EQ(host::ShownMessages()[0].owner, nullptr);
  } else {
    EXPECT_TRUE(host::ShownMessages().empty());
  }
  // Only an accepted prompt starts a program. The condition keeps back() away from the empty list
  // of a declined or failed one.
  if (c.prompts && c.exitCode == 0) {
    EXPECT_EQ(host::StartedPrograms().back().verb, L"runas");
    EXPECT_EQ(host::StartedPrograms().back().parameters, L"-uninstall");
  }
}

// When elevation is accepted the key still remains, because deleting it is left to the elevated
// copy, which the simulated host records but does not run. Declining or failing returns to the
// caller with -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Uninstall,
    ::testing::Values(
        UninstallCase{"AdminDeletes", true, false, true, host::Elevation::Accept, -1, false, 0,
                      nullptr},
        UninstallCase{"AdminDeletesWithoutDeleteKeyEx", true, false, false,
                      host::Elevation::Accept, -1, false, 0, nullptr},
        UninstallCase{"NoRightsElevates", false, false, true, host::Elevation::Accept, 0, true, 1,
                      nullptr},
        UninstallCase{"NoRightsDeclined", false, false, true, host::Elevation::Decline, -1, true,
                      1, nullptr},
        UninstallCase{"NoRightsElevationFails", false, false, true, host::Elevation::Fail, -1,
                      true, 1, L"error in UninstallGame! ShellExecute failed with code 1155!"},
        // An elevated copy that still cannot delete must not restart itself again.
        UninstallCase{"AdminKeyWithSubkeyEnds", true, true, true, host::Elevation::Accept, -1,
                      true, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, UninstallSwitchRemovesTheKeyAndEndsWithoutFolders) {
  RegisterInstall();
  // With a registration and enough rights the key is deleted in this process, and LauncherMain
  // then returns before the mutex and the message loop.
  EXPECT_EQ(LauncherMain(nullptr, "-uninstall", 1), 0);
  EXPECT_FALSE(host::RegistryKeyExists(Key()));
  EXPECT_FALSE(host::MutexCreated());
  EXPECT_FALSE(host::LoopIdled());
}

// Nothing to remove: neither the hand-over's check nor the uninstall mode's repairs the
// registration, with rights or without, and no window opens.
TEST_F(LauncherTest, UninstallWithoutRegistrationRepairsNothingAndEnds) {
  const struct {
    const char* name;
    bool administrator;
    bool emptyKey;  // the key is there, its value is not
  } cases[] = {{"with rights", true, false}, {"without rights", false, false},
               {"empty key with rights", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::Reset();
    host::SetAdministrator(c.administrator);
    // The answer is set to accept so that an unwanted prompt would also start a program and be
    // noticed twice.
    host::SetElevation(host::Elevation::Accept);
    if (c.emptyKey) host::AddRegistryKey(Key());
    host::SetCurrentFolderPath(L"C:\\Games\\Q4");
    // Two checks in one: the inner one wants LauncherMain to return 0, the outer -1 shows that it
    // did return and that nothing ended the process on the way.
    EXPECT_EQ(ExitCodeOf([] { EXPECT_EQ(LauncherMain(nullptr, "-uninstall", 1), 0); }), -1);
    EXPECT_FALSE(host::RegistryString(Key(), L"Installed Path"));
    EXPECT_EQ(host::RegistryKeyExists(Key()), c.emptyKey);
    // The parent exists only where adding the empty key created it. In the other cases its
    // presence would betray a repair.
    EXPECT_EQ(host::RegistryKeyExists(L"Software\\Wow6432Node\\Veldmoor Softworks"), c.emptyKey);
    EXPECT_EQ(host::ElevationPrompts(), 0);
    EXPECT_TRUE(host::StartedPrograms().empty());
    EXPECT_TRUE(host::ShownMessages().empty());
    EXPECT_TRUE(host::TopLevelWindows().empty());
    EXPECT_FALSE(host::MutexCreated());
    EXPECT_FALSE(host::LoopIdled());
  }
}

}  // namespace
