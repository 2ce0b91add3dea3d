// A first start's two detection boxes run loops of their own: what the player does while
// one is up, and what a launcher ended there leaves for the next start.
#include <optional>
#include <string>

#include "app/startup.h"
#include "display/presets.h"
#include "options/options_controls.h"
#include "platform/files.h"
#include "platform/host/dialog_input.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"
#include "tests/unit/fixture.h"

namespace {

// The panel at (542, 340) on a 1920x1080 desktop; its buttons' middles on the screen.
constexpr int kPlayX = 542 + 685, kPlayY = 340 + 47;
constexpr int kOptionsX = 542 + 685, kOptionsY = 340 + 97;

class StartupBoxes : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    PutDemoInstall();
    host::WriteFile(L"C:\\Games\\Q4\\Quorvex4.exe", "MZ");
    host::ScriptedAdapter adapter;
    adapter.description = "Quorvex Unknown Adapter";
    adapter.vendorId = 0x1234;
    adapter.modes = {{1280, 720, 60, platform::kFormatX8R8G8B8},
                     {1920, 1080, 60, platform::kFormatX8R8G8B8}};
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    host::SetDisplayDevices({{L"Quorvex Unknown Adapter", 5, L"PCI\\VEN_1234&DEV_1111&SUBSYS_0"}});
    host::SetDesktopSize(1920, 1080);
    for (int n : {TEXT_DETECTING, TEXT_WILL_DETECT, TEXT_UNRECOGNISED_CAPTION, TEXT_UNRECOGNISED,
                  TEXT_VIDEO_SETTINGS, TEXT_SET_TO_MEDIUM, TEXT_SAVE_FAILED})
      host::SetStringResource(10000 + n, L"s" + std::to_wstring(n));
  }

  // The launcher ends when its loop finds nothing more to do; -1 when it returned.
  static int Start() { return ExitCodeOf([] { LauncherMain(nullptr, "", 1); }); }
  // The next start of the launcher on the same machine.
  static int StartAgain() {
    host::NewProcess();
    ResetLauncherState();
    return Start();
  }
  static std::string Prefs() { return host::ReadFile(PrefsIniPath()).value_or("<none>"); }
  static std::wstring StoredCard() {
    CurrentIniPath = PrefsIniPath();
    return ReadIniString(L"Display", L"sD3DDevice");
  }
  static std::wstring Caption(std::size_t n) {
    return n < host::ShownMessages().size() ? host::ShownMessages()[n].caption : L"<none>";
  }
};

TEST_F(StartupBoxes, ALauncherEndedAtEitherBoxLeavesTheCardRecordedAndTheNextStartQuiet) {
  const std::string detected = SourceFile("tests/fixtures/first_start_prefs.ini");
  for (const int box : {1, 2}) {
    SCOPED_TRACE("ended while box " + std::to_string(box) + " is up");
    SetUp();
    if (box == 1) host::OnNextMessageBox(host::QueueProcessEnd);
    else host::OnNextMessageBox([] { host::OnNextMessageBox(host::QueueProcessEnd); });
    EXPECT_EQ(Start(), 1) << "ended from outside";
    ASSERT_EQ(host::ShownMessages().size(), static_cast<std::size_t>(box));
    EXPECT_EQ(StoredCard(), L"Quorvex Unknown Adapter");
    // At the second box the preset's values are in the file too; at the first, only the
    // card joined the template's.
    if (box == 2) {
      EXPECT_EQ(Prefs(), detected);
    } else {
      EXPECT_EQ(ReadIniString(L"Display", L"iSize W"), L"1280") << "the template's size";
    }
    EXPECT_FALSE(platform::PathExists(IniCopyPath(PrefsIniPath())));

    const std::string left = Prefs();
    EXPECT_EQ(StartAgain(), -1);
    EXPECT_TRUE(host::ShownMessages().empty()) << "the next start detects nothing";
    EXPECT_EQ(Prefs(), left);
  }
}

// The detection's box is the panel's: the panel takes no click while it is up.
TEST_F(StartupBoxes, ThePanelTakesNoClickWhileTheDetectionBoxIsUp) {
  host::QueueLeftButtonDown(kPlayX, kPlayY);
  host::QueueLeftButtonDown(kOptionsX, kOptionsY);
  host::QueueBoxAnswer();
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(Caption(0), L"s60");
  EXPECT_EQ(host::ShownMessages()[0].owner, MainWindow);
  EXPECT_TRUE(host::StartedPrograms().empty());
  EXPECT_FALSE(OptionsDialogLive);
  EXPECT_TRUE(host::IsEnabled(MainWindow)) << "enabled again once the box went";
}

// The second box has no owner, so the panel is live; by then the file holds the detection.
TEST_F(StartupBoxes, PlayDuringTheUnrecognisedCardsBoxStartsTheGameOnTheDetectedFile) {
  std::optional<std::string> atSecondBox;
  host::OnNextMessageBox([&] {
    host::OnNextMessageBox([&] {
      atSecondBox = Prefs();
      host::QueueLeftButtonDown(kPlayX, kPlayY);
      host::QueueAction([] { EXPECT_EQ(host::StartedPrograms().size(), 1u) << "in the box"; });
    });
  });
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(Caption(1), L"s65");
  EXPECT_EQ(atSecondBox, SourceFile("tests/fixtures/first_start_prefs.ini"));
  ASSERT_EQ(host::StartedPrograms().size(), 1u);
  EXPECT_EQ(host::StartedPrograms()[0].file, L"C:\\Games\\Q4\\Quorvex4.exe");
  EXPECT_TRUE(host::QuitPosted());
}

// Options opened while the second box is up shows what the detection chose, twice over
// the sheet's visit, and keeps a working Direct3D after the start-up's check is done.
TEST_F(StartupBoxes, OptionsDuringTheUnrecognisedCardsBoxShowsTheDetection) {
  std::vector<std::wstring> shown;
  const auto look = [&] {
    shown.push_back(OptionsDialogLive ? platform::ListItemText(ResolutionList,
                                                               platform::ListSelectedIndex(ResolutionList))
                                      : L"<no dialog>");
  };
  const auto click = [](int id) {
    return [id] { EXPECT_TRUE(host::ClickControl(OptionsControl(id))) << id; };
  };
  // Queued as the second box comes up (a click between the boxes would be the one
  // message the detection lets through, and the box would then be the dialog's).
  host::OnNextMessageBox([&] {
    host::OnNextMessageBox([&] {
      host::QueueLeftButtonDown(kOptionsX, kOptionsY);
      host::QueueAction(look);
      host::QueueAction(click(kAdvancedButtonId));
      host::QueueAction(click(kOptionsCancelId));
      host::QueueLeftButtonDown(kOptionsX, kOptionsY);
      host::QueueLeftButtonDown(kOptionsX, kOptionsY);  // the second is ignored: it is open
      host::QueueAction(look);
    });
  });
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(host::ShownMessages().size(), 2u);
  EXPECT_EQ(host::ShownMessages()[1].owner, nullptr);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"1920x1080", L"1920x1080"}));
  EXPECT_EQ(host::TopLevelWindows().size(), 2u) << "the panel and one Options dialog";
  ASSERT_TRUE(OptionsDialogLive);
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 1) << "the dialog's Direct3D stays";
  EXPECT_GT(platform::ListCount(ResolutionList), 0);
  EXPECT_EQ(CurrentIniPath, PrefsIniPath());
  ASSERT_TRUE(host::ClickControl(OptionsControl(kOptionsCancelId)));
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
  EXPECT_EQ(host::Direct3DObjectsLive(), 0);
}

// The box's own loop runs the launcher's dialog step: Options opened while the second box
// is up takes Tab and Esc, and the box, which still waits for its OK, stays above it.
TEST_F(StartupBoxes, OptionsDuringTheUnrecognisedCardsBoxTakesItsKeysBelowTheBox) {
  std::vector<int> focused;
  std::vector<bool> boxCovered;
  const auto look = [&] {
    focused.push_back(platform::ControlId(host::FocusedWindow()));
    boxCovered.push_back(host::ShownMessages().back().covered);
  };
  host::OnNextMessageBox([&] {
    host::OnNextMessageBox([&] {
      host::QueueLeftButtonDown(kOptionsX, kOptionsY);
      host::QueueAction(look);
      host::QueueKey(platform::kKeyTab);
      host::QueueAction(look);
      host::QueueKey(platform::kKeyEscape);
      host::QueueAction([] { EXPECT_FALSE(OptionsDialogLive) << "Esc closed it in the box"; });
    });
  });
  EXPECT_EQ(Start(), -1);
  ASSERT_EQ(host::ShownMessages().size(), 2u);
  EXPECT_EQ(focused, (std::vector<int>{kResolutionListId, kAntiAliasingListId}));
  EXPECT_EQ(boxCovered, (std::vector<bool>{false, false}));
  EXPECT_FALSE(OptionsDialogLive);
  EXPECT_FALSE(host::QuitPosted());
}

// A read-only preferences INI can never record the card: no detection, no box, and a
// save in the Options dialog is told that it failed instead of claimed.
TEST_F(StartupBoxes, AReadOnlyPreferencesFileIsNotDetectedAndNoSaveIsClaimed) {
  host::WriteFile(PrefsIniPath(), SourceFile("demo/Quorvex4/Quorvex4Prefs.ini"));
  ASSERT_TRUE(platform::SetAttributes(PrefsIniPath(), platform::kAttributeReadOnly));
  const std::string before = Prefs();
  EXPECT_EQ(Start(), -1);
  EXPECT_TRUE(host::ShownMessages().empty());
  EXPECT_EQ(Prefs(), before);

  const std::wstring notSaved = L"s" + std::to_wstring(TEXT_SAVE_FAILED) + L"\n" + PrefsIniPath();
  for (const int button : {kMediumButtonId, kOptionsOkId}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(OpenOptionsDialog());
    const platform::WindowHandle dialog = OptionsDialog;
    const std::size_t shownBefore = host::ShownMessages().size();
    ASSERT_TRUE(host::ClickControl(OptionsControl(button)));
    ASSERT_EQ(host::ShownMessages().size(), shownBefore + 1);
    const host::ShownMessage& message = host::ShownMessages().back();
    EXPECT_EQ(message.caption, L"s23");
    EXPECT_EQ(message.text, notSaved);
    EXPECT_EQ(message.owner, dialog);
    EXPECT_TRUE(message.flags & platform::kMessageBoxIconError);
    EXPECT_EQ(OptionsDialogLive, button == kMediumButtonId) << "OK closes the dialog still";
    EXPECT_EQ(Prefs(), before);
    if (OptionsDialogLive) {
      ASSERT_TRUE(host::ClickControl(OptionsControl(kOptionsCancelId)));
    }
  }
}

}  // namespace
