/*
 * Checks how the launcher finds its install folder in the registry, repairs a missing entry and
 * starts the game. The tests set the state of a simulated host (registry, rights, elevation
 * prompt, files, shell answers), call one function and read back what was written, shown or
 * started. The parts build on each other: PlayGame checks for a sound device before it looks at
 * the registration, then tries to launch, and a failed launch leads into the same repair that a
 * missing entry sets off. ExitCodeOf gives -1 when the call returned and the exit code when the
 * repair ended the process.
 */
#include "app/install.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/windows_ui.h"
#include "tests/unit/fixture.h"

namespace {

using Install = LauncherTest;

TEST_F(Install, RegisteredWhenTheValueExistsUnderEitherOpen) {
  RegisterInstall();
  EXPECT_TRUE(IsInstallRegistered());
  // The failure is tied to this exact access mask, so an open that adds the 64-bit-view flag still
  // gets through.
  host::SetRegistryOpenFailure(platform::kKeyQueryValue, 2);
  EXPECT_TRUE(IsInstallRegistered());  // through the 64-bit-view flag
  EXPECT_EQ(GetInstallPath(), L"C:\\Games\\Q4\\");
  EXPECT_TRUE(host::ShownMessages().empty());
  EXPECT_TRUE(host::StartedPrograms().empty());
}

TEST_F(Install, KeyWithoutTheValueIsNotRegisteredAndRepairsEveryCall) {
  // The key alone is not enough: without the value in it the install counts as unregistered.
  host::AddRegistryKey(Key());
  host::SetAdministrator(false);
  host::SetElevation(host::Elevation::Decline);
  EXPECT_FALSE(IsInstallRegistered());
  // The answer is not remembered: a second call looks again and prompts again, and GetInstallPath
  // below adds the third prompt before it falls back to the relative path.
  EXPECT_FALSE(IsInstallRegistered());
  EXPECT_EQ(host::ElevationPrompts(), 2);
  EXPECT_EQ(GetInstallPath(), L".\\");
  EXPECT_EQ(host::ElevationPrompts(), 3);
  EXPECT_TRUE(host::ShownMessages().empty());  // a declined prompt is silent
}

// Every path built on it appends a file name, so it always ends with a separator.
TEST_F(Install, InstallPathEndsWithASeparatorWhateverIsStored) {
  // 3 characters for the drive and 256 more give 259; the added separator makes the result 260
  // long, so the read must leave room for it.
  const std::wstring longest = L"C:\\" + std::wstring(256, L'x');  // 259 characters
  const struct {
    std::wstring stored, expected;
  } cases[] = {
      {L"C:\\Games\\Q4\\", L"C:\\Games\\Q4\\"}, {L"C:\\Games\\Q4", L"C:\\Games\\Q4\\"},
      {L"C:\\Games\\Q4/", L"C:\\Games\\Q4/"},   {L"", L".\\"},
      {longest, longest + L"\\"},
  };
  RegisterInstall();
  for (const auto& c : cases) {
    host::SetRegistryString(Key(), L"Installed Path", c.stored);
    EXPECT_EQ(GetInstallPath(), c.expected);
    // The separator is added to the returned text only; the stored value stays as it was.
    EXPECT_EQ(host::RegistryString(Key(), L"Installed Path"), c.stored);
  }
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(Install, ReadFailureAfterThePlainOpenIsReported) {
  RegisterInstall();
  host::SetRegistryReadFailure(234);
  EXPECT_EQ(GetInstallPath(), L".\\");
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  EXPECT_EQ(host::ShownMessages()[0].text, L"Error! Failed to read install path! Error = 234");
  EXPECT_EQ(host::ShownMessages()[0].caption, L"Error");
}

TEST_F(Install, ReadFailureAfterThe64BitOpenIsSilent) {
  RegisterInstall();
  // Now the value is reached through the second open, where the same read error gives the same
  // fallback path but no message.
  host::SetRegistryOpenFailure(platform::kKeyQueryValue, 2);
  host::SetRegistryReadFailure(234);
  EXPECT_EQ(GetInstallPath(), L".\\");
  EXPECT_TRUE(host::ShownMessages().empty());
}

TEST_F(Install, TooLongValueReadsAsFailure) {
  RegisterInstall();
  // 3 + 300 + 1 = 304 characters, against the 259 that still read correctly above. The value is
  // refused as a whole, not cut short, as a shortened path would name another folder.
  host::SetRegistryString(Key(), L"Installed Path", L"C:\\" + std::wstring(300, L'x') + L"\\");
  EXPECT_EQ(GetInstallPath(), L".\\");
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  EXPECT_EQ(host::ShownMessages()[0].text, L"Error! Failed to read install path! Error = 234");
}

TEST_F(Install, RepairWithAdministratorRightsWritesTheCurrentFolderAndRestarts) {
  // Stands in for a running launcher that holds its mutex. The repair has to close it, or the
  // restarted copy could find the name still in use.
  SingleInstanceMutex = platform::CreateNamedMutex(LauncherMutexName);
  host::SetCurrentFolderPath(L"C:\\Games\\Q4");
  EXPECT_EQ(ExitCodeOf([] { IsInstallRegistered(); }), 0);
  EXPECT_EQ(host::RegistryString(Key(), L"Installed Path"), L"C:\\Games\\Q4\\");
  // The size counts bytes: 12 characters of path and the closing null, at 2 bytes each, make 26.
  EXPECT_EQ(host::RegistryStringSize(Key(), L"Installed Path"), (12u + 1u) * 2u);
  EXPECT_FALSE(host::MutexOpen());
  ASSERT_EQ(host::StartedPrograms().size(), 1u);
  const auto& restart = host::StartedPrograms()[0];
  EXPECT_TRUE(restart.extended);
  EXPECT_EQ(restart.verb, L"");
  // The restart uses the launcher's own path, not the current folder that was just written to the
  // registry.
  EXPECT_EQ(restart.file, L"C:\\Launcher\\Quorvex4Launcher.exe");
  EXPECT_EQ(restart.parameters, L"");
  EXPECT_EQ(restart.show, 1);
  EXPECT_TRUE(host::ShownMessages().empty());
}

// Outcomes of the repair: rights, prompt, exit code (-1: returned), message
struct RepairCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool administrator;
  host::Elevation elevation;
  // 0 lets the start succeed; another value is the error code it fails with.
  std::uint32_t shellExFailure;
  bool executableKnown;
  int exitCode;
  // Null when the repair must stay silent.
  const wchar_t* message;
};

class Repair : public LauncherTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(Repair, Outcome) {
  const RepairCase& c = GetParam();
  host::SetAdministrator(c.administrator);
  // The code 1155 is handed over in every case but matters only for Elevation::Fail.
  host::SetElevation(c.elevation, 1155);
  host::SetShellExFailure(c.shellExFailure);
  if (!c.executableKnown) host::SetExecutablePath(L"");
  EXPECT_EQ(ExitCodeOf([] { RepairInstallRegistration(); }), c.exitCode);
  if (c.message) {
    ASSERT_EQ(host::ShownMessages().size(), 1u);
    EXPECT_EQ(host::ShownMessages()[0].text, c.message);
    EXPECT_EQ(host::ShownMessages()[0].caption, L"Error");
  } else {
    EXPECT_TRUE(host::ShownMessages().empty());
  }
  // Rights alone decide whether the value is written: it stays even when the restart fails or the
  // launcher's own path is unknown.
  EXPECT_EQ(host::RegistryString(Key(), L"Installed Path").has_value(), c.administrator);
}

// A failed start ends differently by rights: with them the launcher shows code 5 and still exits
// with 0, without them it shows 1155 and returns.
INSTANTIATE_TEST_SUITE_P(
    Cases, Repair,
    ::testing::Values(
        RepairCase{"AdminRestarts", true, host::Elevation::Accept, 0, true, 0, nullptr},
        RepairCase{"AdminRestartFails", true, host::Elevation::Accept, 5, true, 0,
                   L"Error! ShellExecuteEx failed with code 5"},
        RepairCase{"AdminWithoutOwnPath", true, host::Elevation::Accept, 0, false, -1, nullptr},
        RepairCase{"ElevationAccepted", false, host::Elevation::Accept, 0, true, 0, nullptr},
        RepairCase{"ElevationDeclined", false, host::Elevation::Decline, 0, true, -1, nullptr},
        RepairCase{"ElevationFails", false, host::Elevation::Fail, 0, true, -1,
                   L"Error! ShellExecuteEx failed with code 1155"},
        RepairCase{"NoRightsNoOwnPath", false, host::Elevation::Accept, 0, false, -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Install, ElevatedRestartUsesRunasWithoutParameters) {
  host::SetAdministrator(false);
  EXPECT_EQ(ExitCodeOf([] { RepairInstallRegistration(); }), 0);
  ASSERT_EQ(host::StartedPrograms().size(), 1u);
  EXPECT_EQ(host::StartedPrograms()[0].verb, L"runas");
  EXPECT_EQ(host::StartedPrograms()[0].parameters, L"");
}

// Which executables exist; which one starts (empty: none)
class Launch : public LauncherTest,
               public ::testing::WithParamInterface<
                   std::tuple<bool, bool, const wchar_t*>> {};

TEST_P(Launch, StartsTheGameElseTheBeta) {
  const auto [game, beta, expected] = GetParam();
  RegisterInstall();
  if (game) host::WriteFile(L"C:\\Games\\Q4\\Quorvex4.exe", "MZ");
  if (beta) host::WriteFile(L"C:\\Games\\Q4\\Quorvex4Beta.exe", "MZ");
  // An empty expected name stands for no start, so LaunchGame must return false exactly then.
  EXPECT_EQ(LaunchGame(), *expected != L'\0');
  // The current folder changes even when nothing starts, and without the trailing separator. The
  // repair after a failed launch relies on this, as it registers the current folder.
  EXPECT_EQ(host::CurrentFolderPath(), L"C:\\Games\\Q4");
  EXPECT_EQ(host::DebugOutputText(), L"C:\\Games\\Q4");
  if (*expected) {
    ASSERT_EQ(host::StartedPrograms().size(), 1u);
    const auto& started = host::StartedPrograms()[0];
    EXPECT_EQ(started.file, expected);
    EXPECT_EQ(started.currentFolder, L"C:\\Games\\Q4");
    EXPECT_EQ(started.verb, L"");
    // No working folder is passed; the game inherits the current one, which was set beforehand.
    EXPECT_EQ(started.folder, L"");
    EXPECT_EQ(started.show, 1);
  } else {
    EXPECT_TRUE(host::StartedPrograms().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Executables, Launch,
    ::testing::Values(std::make_tuple(true, true, L"C:\\Games\\Q4\\Quorvex4.exe"),
                      std::make_tuple(true, false, L"C:\\Games\\Q4\\Quorvex4.exe"),
                      std::make_tuple(false, true, L"C:\\Games\\Q4\\Quorvex4Beta.exe"),
                      std::make_tuple(false, false, L"")));

TEST_F(Install, PlayWithoutSoundDeviceOnlyShowsTheMessage) {
  RegisterInstall();
  host::WriteFile(L"C:\\Games\\Q4\\Quorvex4.exe", "MZ");
  host::SetSoundDevice(false);
  host::SetStringResource(10034, L"No sound device was found.");
  // A real window, so that the owner check below proves the message belongs to the panel and not
  // to nothing.
  const platform::WindowHandle panel = platform::CreateModelessDialog(nullptr, 9, nullptr, nullptr);
  PlayGame(panel);
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  EXPECT_EQ(host::ShownMessages()[0].text, L"No sound device was found.");
  EXPECT_EQ(host::ShownMessages()[0].caption, L"Error");
  EXPECT_EQ(host::ShownMessages()[0].owner, panel);
  EXPECT_TRUE(host::StartedPrograms().empty());
  EXPECT_FALSE(host::QuitPosted());
  // Zero means that each COM start was matched by its release, on this early way out too.
  EXPECT_EQ(host::ComBalance(), 0);
}

// The sound check comes first: without a device nothing else happens, not even the
// install check with its repair, with rights or without.
TEST_F(Install, PlayWithoutSoundDeviceAndRegistrationOnlyShowsTheMessage) {
  for (bool administrator : {true, false}) {
    SCOPED_TRACE(administrator ? "with rights" : "without rights");
    host::Reset();
    host::SetAdministrator(administrator);
    // With the prompt accepted, a repair reached by mistake would start a program and end the
    // process, so the checks below would catch it.
    host::SetElevation(host::Elevation::Accept);
    host::SetSoundDevice(false);
    host::SetStringResource(10034, L"No sound device was found.");
    EXPECT_EQ(ExitCodeOf([] { PlayGame(nullptr); }), -1);
    ASSERT_EQ(host::ShownMessages().size(), 1u);
    EXPECT_EQ(host::ShownMessages()[0].text, L"No sound device was found.");
    EXPECT_EQ(host::RegistryKeyCalls(), 0);
    EXPECT_FALSE(host::RegistryKeyExists(Key()));
    EXPECT_EQ(host::ElevationPrompts(), 0);
    EXPECT_TRUE(host::StartedPrograms().empty());
    EXPECT_FALSE(host::QuitPosted());
  }
}

// The game or, without it, the beta: either start ends the launcher.
TEST_F(Install, PlayStartsTheGameOrTheBetaAndQuits) {
  for (const wchar_t* exe : {L"C:\\Games\\Q4\\Quorvex4.exe", L"C:\\Games\\Q4\\Quorvex4Beta.exe"}) {
    SCOPED_TRACE(testing::Message() << exe);
    host::Reset();
    RegisterInstall();
    host::WriteFile(exe, "MZ");
    // The launcher is not ended on the spot: the call returns and the posted quit ends it later.
    EXPECT_EQ(ExitCodeOf([] { PlayGame(nullptr); }), -1);
    ASSERT_EQ(host::StartedPrograms().size(), 1u);
    EXPECT_EQ(host::StartedPrograms()[0].file, exe);
    EXPECT_TRUE(host::QuitPosted());
    EXPECT_EQ(host::ComBalance(), 0);
    EXPECT_EQ(host::RegistryString(Key(), L"Installed Path"), L"C:\\Games\\Q4\\");
  }
}

TEST_F(Install, PlayWithoutExecutablesRepairsFromTheInstallFolder) {
  RegisterInstall();
  // With rights the repair rewrites the value with the current folder, which the
  // launch made the install folder, and restarts.
  EXPECT_EQ(ExitCodeOf([] { PlayGame(nullptr); }), 0);
  // RegisterInstall stored this same text, so the exit code 0 above is what shows that the repair
  // ran.
  EXPECT_EQ(host::RegistryString(Key(), L"Installed Path"), L"C:\\Games\\Q4\\");
  EXPECT_FALSE(host::QuitPosted());
}

// A shell answer of 32 ("DLL not found") or less is a failure, 33 a start.
TEST_F(Install, PlayCountsAShellAnswerOf32AsAFailure) {
  const struct {
    // One answer is used for each start attempt, the game's first. With {32, 33} the game is
    // refused and the beta starts; with {33} the beta is not tried.
    std::vector<std::intptr_t> answers;
    const wchar_t* started;  // null: nothing, the repair runs and the panel stays
  } cases[] = {
      {{32, 33}, L"C:\\Games\\Q4\\Quorvex4Beta.exe"},
      {{32, 32}, nullptr},
      {{33}, L"C:\\Games\\Q4\\Quorvex4.exe"},
  };
  for (const auto& c : cases) {
    host::Reset();
    RegisterInstall();
    host::SetAdministrator(false);
    // A declined prompt makes the repair return, so the loop can go on to its checks and the next
    // case.
    host::SetElevation(host::Elevation::Decline);
    for (const wchar_t* exe : {L"C:\\Games\\Q4\\Quorvex4.exe", L"C:\\Games\\Q4\\Quorvex4Beta.exe"})
      host::WriteFile(exe, "MZ");
    host::SetShellResults(c.answers);
    EXPECT_EQ(ExitCodeOf([] { PlayGame(nullptr); }), -1);
    if (c.started) {
      ASSERT_EQ(host::StartedPrograms().size(), 1u);
      EXPECT_EQ(host::StartedPrograms()[0].file, c.started);
    } else {
      EXPECT_EQ(host::ElevationPrompts(), 1) << "the repair ran";
    }
    EXPECT_EQ(host::QuitPosted(), c.started != nullptr);
  }
}

TEST_F(Install, PlayUnregisteredAndDeclinedPromptsTwice) {
  host::SetAdministrator(false);
  host::SetElevation(host::Elevation::Decline);
  PlayGame(nullptr);
  // A decline returns instead of ending the launcher, so a single PlayGame call gets as far as a
  // second repair and asks again.
  EXPECT_EQ(host::ElevationPrompts(), 2);
  EXPECT_FALSE(host::QuitPosted());
}

}  // namespace
