// The launcher by the keyboard, through its message loop: the panel's focus and keys, the
// Options dialog's and the advanced sheet's dialog keys, and the pictures' names for a
// screen reader in every text block.
#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/message_loop.h"
#include "platform/common_controls.h"
#include "platform/host/rc_script.h"
#include "platform/property_sheet.h"
#include "platform/ui.h"
#include "tests/language_rows.h"
#include "tests/unit/options_fixture.h"

namespace {

constexpr int kPlay = IDC_PANEL_PLAY, kOptions = IDC_PANEL_OPTIONS, kSupport = IDC_PANEL_SUPPORT,
              kExit = IDC_PANEL_EXIT;
constexpr unsigned kShift = host::kShift, kControl = host::kControl;

void Press(int key, unsigned modifiers = 0, wchar_t character = 0) {
  host::QueueKey(key, modifiers, character);
  RunMessageLoop();
}

class PanelKeys : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    host::WriteFile(L"C:\\Games\\Q4\\Quorvex4.exe", "MZ");
  }
  void Create() {
    CreateMainPanel();
    panel = MainWindow;
    ASSERT_NE(panel, nullptr);
  }
  int ImageOf(int id) {
    return host::BitmapId(platform::ShownImage(platform::DialogItem(panel, id)));
  }
  std::array<int, 4> Images() {
    return {ImageOf(kPlay), ImageOf(kOptions), ImageOf(kSupport), ImageOf(kExit)};
  }
  // The English row with one button's hover image (0: none).
  static std::array<int, 4> Lit(int id) {
    return {id == kPlay ? 114 : 105, id == kOptions ? 119 : 259, id == kSupport ? 265 : 261,
            id == kExit ? 116 : 107};
  }
  void MouseAt(int x, int y) {
    platform::SendWindowMessage(panel, platform::kMessageMouseMove, 0, platform::PackPoint(x, y));
  }
  platform::WindowHandle panel = nullptr;
};

// The focus starts on Play, hidden, and the system's focus with it; each key moves both
// and shows the focus with the hover image, round the four buttons either way.
TEST_F(PanelKeys, TabAndTheArrowsMoveTheFocusWithTheHoverImage) {
  Create();
  EXPECT_EQ(Images(), Lit(0));
  EXPECT_EQ(host::FocusedWindow(), platform::DialogItem(panel, kPlay));
  const struct {
    int key;
    unsigned modifiers;
    int lit;
  } steps[] = {{platform::kKeyTab, 0, kOptions},     {platform::kKeyTab, 0, kSupport},
               {platform::kKeyTab, 0, kExit},        {platform::kKeyTab, 0, kPlay},
               {platform::kKeyTab, kShift, kExit},   {platform::kKeyUp, 0, kSupport},
               {platform::kKeyLeft, 0, kOptions},    {platform::kKeyDown, 0, kSupport},
               {platform::kKeyRight, 0, kExit},      {platform::kKeyRight, 0, kPlay}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    Press(step.key, step.modifiers);
    EXPECT_EQ(Images(), Lit(step.lit));
    EXPECT_EQ(host::FocusedWindow(), platform::DialogItem(panel, step.lit));
    EXPECT_EQ(host::FocusEvents().back(), platform::DialogItem(panel, step.lit));
  }
  EXPECT_FALSE(host::QuitPosted());
  EXPECT_TRUE(host::StartedPrograms().empty());
  EXPECT_TRUE(host::ShownMessages().empty());
}

// A paint, and the mouse anywhere but on a button (or off the panel), keep the focus
// shown; the mouse on a button takes the images over as it always has, and the next key
// shows the focus again from where it was.
TEST_F(PanelKeys, TheMouseOnAButtonHidesTheFocusAndTheNextKeyShowsItAgain) {
  Create();
  Press(platform::kKeyTab);
  platform::InvalidateWithoutErase(panel);
  platform::UpdateWindowNow(panel);
  EXPECT_EQ(Images(), Lit(kOptions));
  MouseAt(100, 100);   // the background
  MouseAt(-300, -20);  // off the panel
  EXPECT_EQ(Images(), Lit(kOptions));
  MouseAt(685, 47);  // over Play
  EXPECT_EQ(Images(), Lit(kPlay));
  MouseAt(100, 100);  // the background
  EXPECT_EQ(Images(), Lit(0));
  platform::InvalidateWithoutErase(panel);
  platform::UpdateWindowNow(panel);
  EXPECT_EQ(Images(), Lit(0));
  EXPECT_EQ(host::FocusedWindow(), platform::DialogItem(panel, kOptions)) << "the mouse moves no focus";
  Press(platform::kKeyTab);
  EXPECT_EQ(Images(), Lit(kSupport));
}

// Options shows no hover image without an install, so the focus passes over it.
TEST_F(PanelKeys, WithoutAnInstallTheFocusPassesOverOptions) {
  host::Reset();
  host::SetAdministrator(false);
  host::SetElevation(host::Elevation::Decline);
  Create();
  Press(platform::kKeyTab);
  EXPECT_EQ(Images(), Lit(kSupport));
  Press(platform::kKeyTab, kShift);
  EXPECT_EQ(Images(), Lit(kPlay));
}

// Enter and the space bar do what a click on the focused button does once it shows; Esc
// is Exit, wherever the focus is. A hidden focus (at the start, or the mouse lighting
// another button) is shown by the first Enter or space instead, so that a key never
// presses a button the player does not see lit.
TEST_F(PanelKeys, EnterAndSpacePressTheFocusedButtonThatShowsAndEscIsExit) {
  enum class Outcome { FocusShown, GameStarted, OptionsOpen, SupportPage, Quit };
  const struct {
    bool mouseOnExit;
    std::vector<int> keys;
    Outcome outcome;
  } cases[] = {{false, {platform::kKeyReturn}, Outcome::FocusShown},
               {true, {platform::kKeySpace}, Outcome::FocusShown},
               {true, {platform::kKeyReturn, platform::kKeyReturn}, Outcome::GameStarted},
               {false, {platform::kKeyTab, platform::kKeySpace}, Outcome::OptionsOpen},
               {false, {platform::kKeyTab, platform::kKeyReturn}, Outcome::OptionsOpen},
               {false, {platform::kKeyTab, platform::kKeyTab, platform::kKeyReturn}, Outcome::SupportPage},
               {false, {platform::kKeyUp, platform::kKeySpace}, Outcome::Quit},
               {true, {platform::kKeyEscape}, Outcome::Quit},
               {false, {platform::kKeyTab, platform::kKeyTab, platform::kKeyEscape}, Outcome::Quit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(c.keys) << (c.mouseOnExit ? ", the mouse on Exit" : ""));
    SetUp();
    Create();
    if (c.mouseOnExit) {
      MouseAt(685, 190);
      ASSERT_EQ(Images(), Lit(kExit));
    }
    for (int key : c.keys) host::QueueKey(key);
    RunMessageLoop();
    const auto& started = host::StartedPrograms();
    switch (c.outcome) {
      case Outcome::FocusShown:
        EXPECT_EQ(Images(), Lit(kPlay));
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(host::QuitPosted());
        // The screen reader hears of Play again, which has had the focus all along.
        EXPECT_EQ(host::FocusEvents().back(), platform::DialogItem(panel, kPlay));
        EXPECT_GE(host::FocusEvents().size(), 2u);
        break;
      case Outcome::GameStarted:
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].file, L"C:\\Games\\Q4\\Quorvex4.exe");
        EXPECT_TRUE(host::QuitPosted());
        break;
      case Outcome::OptionsOpen:
        EXPECT_TRUE(OptionsDialogOpen);
        EXPECT_TRUE(OptionsDialogLive);
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(host::QuitPosted());
        break;
      case Outcome::SupportPage:
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].file, SupportPageAddress);
        EXPECT_EQ(started[0].verb, L"open");
        EXPECT_FALSE(host::QuitPosted());
        break;
      case Outcome::Quit:
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(host::QuitPosted());
        break;
    }
  }
}

// A key held down acts once, when it comes back up, and its repeats do nothing; a key
// whose press closed a window never acts on the window below: Esc held in the dialog
// closes the dialog alone, Enter held on its OK writes once and opens nothing again, and
// Enter held on Options opens the dialog once, writing nothing.
TEST_F(PanelKeys, AHeldKeyActsOnceAndNeverOnTheWindowBelow) {
  const std::wstring prefs = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4Prefs.ini";
  host::WriteFile(prefs, "[Display]\r\niSize W=1920\r\niSize H=1080\r\nbFull Screen=1\r\n");
  CurrentIniPath = prefs;
  Create();
  const std::string before = *host::ReadFile(prefs);
  host::QueueKey(platform::kKeyTab);
  host::QueueHeldKey(platform::kKeyReturn, 12);
  RunMessageLoop();
  ASSERT_TRUE(OptionsDialogLive);
  EXPECT_EQ(host::TopLevelWindows().size(), 2u) << "the panel and one dialog";
  EXPECT_EQ(*host::ReadFile(prefs), before);

  host::QueueHeldKey(platform::kKeyEscape, 12);
  RunMessageLoop();
  EXPECT_FALSE(OptionsDialogLive);
  EXPECT_FALSE(host::QuitPosted());
  EXPECT_EQ(*host::ReadFile(prefs), before);
  EXPECT_EQ(host::FocusedWindow(), platform::DialogItem(panel, kOptions)) << "the focus back on Options";
  EXPECT_EQ(Images(), Lit(kOptions));

  // The dialog again, by the space bar; Enter held in it is OK.
  Press(platform::kKeySpace);
  ASSERT_TRUE(OptionsDialogLive);
  host::QueueHeldKey(platform::kKeyReturn, 12);
  RunMessageLoop();
  EXPECT_FALSE(OptionsDialogLive);
  EXPECT_FALSE(OptionsDialogOpen);
  EXPECT_NE(*host::ReadFile(prefs), before) << "OK wrote the settings";
  EXPECT_FALSE(host::QuitPosted());
  EXPECT_TRUE(host::StartedPrograms().empty());
}

// While the Options dialog is open the panel takes no key, as it takes no click.
TEST_F(PanelKeys, WhileOptionsIsOpenThePanelLeavesItsKeys) {
  Create();
  Press(platform::kKeyTab);
  Press(platform::kKeyReturn);
  ASSERT_TRUE(OptionsDialogOpen);
  for (int key : {platform::kKeyEscape, platform::kKeyReturn, platform::kKeyTab})
    for (platform::KeyPhase phase : {platform::KeyPhase::Press, platform::KeyPhase::Release})
      EXPECT_FALSE(PanelKeyStroke(key, phase, false));
  EXPECT_FALSE(host::QuitPosted());
  EXPECT_TRUE(host::StartedPrograms().empty());
}

// The texts of a block as the string tables hold them.
std::map<int, std::wstring> BlockTexts(int block) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(LAUNCHER_SOURCE_DIR) / "resources" / "strings";
  char prefix[16];
  std::snprintf(prefix, sizeof(prefix), "strings_%02d_", block);
  std::map<int, std::wstring> texts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    const std::string script = SourceFile("resources/strings/" + entry.path().filename().string());
    static const std::regex line(R"re(^\s*(\d+),\s*"((?:[^"]|"")*)")re", std::regex::multiline);
    for (auto it = std::sregex_iterator(script.begin(), script.end(), line); it != std::sregex_iterator(); ++it)
      texts[std::stoi((*it)[1]) - 10000 - 1000 * block] = script::Widen((*it)[2]);
  }
  return texts;
}

// Each picture carries its name in the player's language, and says it is a button.
TEST_F(PanelKeys, ThePicturesAreNamedInEveryBlock) {
  for (const LanguageRow& row : kLanguageRows) {
    const int block = row.block;
    SCOPED_TRACE(block);
    SetUp();
    const std::map<int, std::wstring> texts = BlockTexts(block);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(TEXTS_PER_BLOCK));
    for (const auto& [number, text] : texts)
      host::SetStringResource(static_cast<unsigned>(10000 + 1000 * block + number), text);
    // The block's Steam language, or where none chooses it its word.
    host::SetSteam(host::Steam::Running, *row.steam ? row.steam : row.word);
    Create();
    const std::pair<int, int> names[] = {{kPlay, TEXT_PLAY_NAME}, {kOptions, TEXT_OPTIONS},
                                         {kSupport, TEXT_SUPPORT_NAME}, {kExit, TEXT_EXIT_NAME}};
    for (const auto& [id, text] : names) {
      const platform::WindowHandle button = platform::DialogItem(panel, id);
      EXPECT_FALSE(texts.at(text).empty());
      EXPECT_EQ(host::AccessibleName(button), texts.at(text)) << id;
      EXPECT_EQ(host::AccessibleRole(button), 0x2B) << id;
      // The name leaves the picture as it was.
      EXPECT_NE(ImageOf(id), 0) << id;
    }
  }
}

// --- the Options dialog -----------------------------------------------------------------

class OptionsByKeys : public OptionsTest {
 protected:
  int Focused() { return platform::ControlId(host::FocusedWindow()); }
  std::vector<int> TabWalk(int steps) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
      Press(platform::kKeyTab);
      seen.push_back(Focused());
    }
    return seen;
  }
};

// The focus starts on the first list that is enabled (the aspect list only in a
// window) and Tab walks the lists, every push button, the check boxes that are enabled,
// OK and Cancel, and round.
TEST_F(OptionsByKeys, FocusStartsOnTheFirstListAndTabWalksTheDialog) {
  const std::vector<int> buttons = {kLowButtonId, kMediumButtonId, kHighButtonId, kUltraButtonId,
                                    kDefaultButtonId, kAdvancedButtonId};
  const auto walk = [&buttons](std::vector<int> lists, std::vector<int> after) {
    lists.insert(lists.end(), buttons.begin(), buttons.end());
    lists.insert(lists.end(), after.begin(), after.end());
    return lists;
  };
  const struct {
    bool fullScreen;
    int first;
    std::vector<int> walk;
  } cases[] = {
      {true, kResolutionListId,
       walk({kAntiAliasingListId, kAnisotropyListId},
            {kWindowedBoxId, kOptionsOkId, kOptionsCancelId, kResolutionListId})},
      {false, kAspectListId,
       walk({kResolutionListId, kAntiAliasingListId, kAnisotropyListId},
            {kWindowedBoxId, kBorderlessBoxId, kOptionsOkId, kOptionsCancelId, kAspectListId})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullScreen);
    SetUp();
    Store({c.fullScreen ? 1920 : 1280, c.fullScreen ? 1080 : 720, c.fullScreen});
    Open();
    EXPECT_EQ(Focused(), c.first);
    EXPECT_EQ(TabWalk(static_cast<int>(c.walk.size())), c.walk);
    Press(platform::kKeyTab, kShift);
    EXPECT_EQ(Focused(), c.walk[c.walk.size() - 2]);
  }
}

// Low, the presets, Reset and Advanced are one group; the arrows walk them and round,
// pressing nothing.
TEST_F(OptionsByKeys, ThePresetButtonsAreOneGroupTheArrowsWalk) {
  Store({});
  Open();
  const std::string before = *host::ReadFile(CurrentIniPath);
  TabWalk(3);
  ASSERT_EQ(Focused(), kLowButtonId);
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    Press(platform::kKeyRight);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<int>{kMediumButtonId, kHighButtonId, kUltraButtonId,
                                    kDefaultButtonId, kAdvancedButtonId, kLowButtonId}));
  Press(platform::kKeyUp);
  EXPECT_EQ(Focused(), kAdvancedButtonId);
  EXPECT_TRUE(host::ShownMessages().empty());
  EXPECT_FALSE(AdvancedSheetOpen);
  EXPECT_EQ(*host::ReadFile(CurrentIniPath), before);
}

// A changed resolution: Enter is OK and writes it, Esc is Cancel and writes nothing;
// the dialog goes either way and the panel is the owner again.
TEST_F(OptionsByKeys, EnterIsOkAndEscIsCancel) {
  for (int key : {platform::kKeyReturn, platform::kKeyEscape}) {
    SCOPED_TRACE(key);
    SetUp();
    host::Adapter().modes = {{1280, 720, 60, platform::kFormatX8R8G8B8},
                             {1600, 900, 60, platform::kFormatX8R8G8B8},
                             {1920, 1080, 60, platform::kFormatX8R8G8B8}};
    Store({1920, 1080, true});
    Open();
    const std::string before = *host::ReadFile(CurrentIniPath);
    ASSERT_EQ(Focused(), kResolutionListId);
    const int was = Selected(kResolutionListId);
    Press(platform::kKeyUp);
    ASSERT_EQ(Selected(kResolutionListId), was - 1);
    const std::wstring size = SelectedText(kResolutionListId);
    Press(key);
    EXPECT_FALSE(DialogAlive());
    EXPECT_FALSE(OptionsDialogLive);
    EXPECT_EQ(MainWindow, panel);
    const auto keys = IniKeys(*host::ReadFile(CurrentIniPath));
    if (key == platform::kKeyReturn) {
      EXPECT_EQ(std::to_wstring(DisplaySettings.width) + L"x" + std::to_wstring(DisplaySettings.height),
                size.substr(0, size.find(L' ')));
      EXPECT_EQ(keys.at("display/isize w"), std::to_string(DisplaySettings.width));
      EXPECT_EQ(keys.at("display/isize h"), std::to_string(DisplaySettings.height));
    } else {
      EXPECT_EQ(*host::ReadFile(CurrentIniPath), before);
    }
  }
}

// Enter presses a focused preset button; the space bar turns Windowed over (which
// enables Borderless, then reached by Tab) and letters pick in a list.
TEST_F(OptionsByKeys, ButtonsCheckBoxesAndListsTakeTheirKeys) {
  RegisterInstall(L"C:\\Games\\Q4\\");
  host::WriteFile(L"C:\\Games\\Q4\\Medium.ini", "[Display]\r\nuiShadowFilter=2\r\n");
  Store({1920, 1080, true});
  Open();
  TabWalk(3);
  Press(platform::kKeyRight);
  ASSERT_EQ(Focused(), kMediumButtonId);
  Press(platform::kKeyReturn);
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  EXPECT_EQ(host::ShownMessages()[0].text, LoadLocalString(TEXT_SET_TO_MEDIUM));
  EXPECT_EQ(IniKeys(*host::ReadFile(CurrentIniPath)).at("display/uishadowfilter"), "2");
  EXPECT_TRUE(DialogAlive());

  for (int i = 0; i < 5; ++i) Press(platform::kKeyTab);  // High, Ultra, Reset, Advanced, Windowed
  ASSERT_EQ(Focused(), kWindowedBoxId);
  Press(platform::kKeySpace);
  EXPECT_TRUE(Checked(kWindowedBoxId));
  EXPECT_FALSE(DisplaySettings.fullScreen);
  Press(platform::kKeyTab);
  ASSERT_EQ(Focused(), kBorderlessBoxId);
  const bool borderless = DisplaySettings.borderless;
  Press(platform::kKeySpace);
  EXPECT_NE(DisplaySettings.borderless, borderless);

  for (int i = 0; i < 5; ++i) Press(platform::kKeyTab);  // OK, Cancel, aspect, size, anti-aliasing
  ASSERT_EQ(Focused(), kAntiAliasingListId);
  Press('T');
  EXPECT_EQ(SelectedText(kAntiAliasingListId), L"TAA (best quality)");
  EXPECT_EQ(DisplaySettings.antiAliasing, 2);
  Press('F');
  EXPECT_EQ(DisplaySettings.antiAliasing, 1);
}

// --- the advanced sheet ------------------------------------------------------------------

// From the Options dialog by keys: Advanced, Ctrl+Tab to the second page (the tabs take
// the focus from the page that went), a slider to its end; Esc (and Enter, the sheet's
// OK), held down, closes only the sheet, writing nothing, and the focus goes back to
// Advanced.
TEST_F(OptionsByKeys, TheSheetByKeysClosesAloneOnEscOrEnter) {
  for (int key : {platform::kKeyEscape, platform::kKeyReturn}) {
    SCOPED_TRACE(key);
    SetUp();
    RegisterInstall(L"C:\\Games\\Q4\\");
    host::WriteFile(L"C:\\Games\\Q4\\Low.ini", "[LOD]\r\nfLODFadeOutMultObjects=1.5\r\n");
    host::WriteFile(L"C:\\Games\\Q4\\Ultra.ini", "[LOD]\r\nfLODFadeOutMultObjects=15.5\r\n");
    Store({});
    Open();
    const std::string before = *host::ReadFile(CurrentIniPath);
    TabWalk(3);
    Press(platform::kKeyLeft);
    ASSERT_EQ(Focused(), kAdvancedButtonId);
    Press(platform::kKeySpace);
    ASSERT_TRUE(AdvancedSheetOpen);
    Press(platform::kKeyTab, kControl);
    EXPECT_TRUE(platform::IsWindowShown(platform::SheetPageWindow(AdvancedSheet, 1)));
    EXPECT_FALSE(platform::IsWindowShown(platform::SheetPageWindow(AdvancedSheet, 0)));
    EXPECT_TRUE(platform::IsWindowShown(host::FocusedWindow()));
    EXPECT_EQ(platform::ParentWindow(host::FocusedWindow()), AdvancedSheet) << "the tabs";
    Press(platform::kKeyTab);
    ASSERT_EQ(Focused(), IDC_SHEET_OBJECT_FADE);
    Press(0x23);  // End
    EXPECT_EQ(platform::SliderPosition(AdvancedSheetControls.objectFade), 155);
    EXPECT_FLOAT_EQ(AdvancedSettings.objectFade, 15.5f);
    host::QueueHeldKey(key, 8);
    RunMessageLoop();
    EXPECT_FALSE(AdvancedSheetOpen);
    EXPECT_TRUE(DialogAlive());
    EXPECT_TRUE(OptionsDialogLive);
    EXPECT_EQ(Focused(), kAdvancedButtonId);
    EXPECT_EQ(*host::ReadFile(CurrentIniPath), before);
  }
}

// The Detail page reads top to bottom, the lists' column and then the check boxes', and
// Tab walks it so (the weapon debris list on an NVIDIA card), then OK and the tabs.
TEST_F(OptionsByKeys, TheDetailPageTabsInItsReadingOrder) {
  RegisterInstall(L"C:\\Games\\Q4\\");
  host::Adapter().vendorId = 0x10DE;
  Store({});
  Open();
  TabWalk(3);
  Press(platform::kKeyLeft);
  Press(platform::kKeySpace);
  ASSERT_TRUE(AdvancedSheetOpen);
  ASSERT_EQ(Focused(), IDC_SHEET_TEXTURE);
  EXPECT_EQ(TabWalk(15),
            (std::vector<int>{IDC_SHEET_SHADOW_QUALITY, IDC_SHEET_SHADOW_DISTANCE, IDC_SHEET_DECALS,
                              IDC_SHEET_LIGHTING, IDC_SHEET_GODRAYS, IDC_SHEET_DEPTH_OF_FIELD,
                              IDC_SHEET_OCCLUSION, IDC_SHEET_DEBRIS, IDC_SHEET_REFLECTIONS,
                              IDC_SHEET_WETNESS, IDC_SHEET_RAIN_OCCLUSION, IDC_SHEET_MOTION_BLUR,
                              IDC_SHEET_LENS_FLARE, platform::kSheetOk, 0x3020}));
  // Ctrl+Page Down turns the page as Ctrl+Tab does, and the tabs keep the focus.
  Press(0x22, kControl);
  EXPECT_TRUE(platform::IsWindowShown(platform::SheetPageWindow(AdvancedSheet, 1)));
  EXPECT_EQ(Focused(), 0x3020);
}

// Alt and a letter reach their controls in the player's language: a label's list, a check
// box ticked, a button pressed, on the dialog and on the sheet's pages; the Russian
// letters come from a Russian keyboard (Р is the key of H, О of J, Д of L, Т of N, Е of T).
TEST_F(OptionsByKeys, AltAndALetterReachTheirControlsInEnglishAndRussian) {
  struct Keys {
    int block;
    wchar_t resolution, windowed, advanced, texture, shadowQuality;
    int resolutionKey, windowedKey, advancedKey, textureKey, shadowQualityKey;
  };
  const Keys languages[] = {{0, L'r', L'w', L'd', L't', L's', 'R', 'W', 'D', 'T', 'S'},
                            {8, L'р', L'о', L'д', L'т', L'е', 'H', 'J', 'L', 'N', 'T'}};
  for (const Keys& k : languages) {
    SCOPED_TRACE(k.block);
    SetUp();
    RegisterInstall(L"C:\\Games\\Q4\\");
    for (const auto& [number, text] : BlockTexts(k.block))
      host::SetStringResource(static_cast<unsigned>(10000 + 1000 * k.block + number), text);
    LanguageIndex = k.block;
    Store({1920, 1080, true});
    Open();
    ASSERT_EQ(Focused(), kResolutionListId);
    Press(k.windowedKey, host::kAlt, k.windowed);
    EXPECT_EQ(Focused(), kWindowedBoxId);
    EXPECT_TRUE(Checked(kWindowedBoxId));
    EXPECT_FALSE(DisplaySettings.fullScreen);
    Press(k.resolutionKey, host::kAlt, k.resolution);
    EXPECT_EQ(Focused(), kResolutionListId);
    Press(k.advancedKey, host::kAlt, k.advanced);
    ASSERT_TRUE(AdvancedSheetOpen);
    Press(k.shadowQualityKey, host::kAlt, k.shadowQuality);
    EXPECT_EQ(Focused(), IDC_SHEET_SHADOW_QUALITY);
    Press(k.textureKey, host::kAlt, k.texture);
    EXPECT_EQ(Focused(), IDC_SHEET_TEXTURE);
    EXPECT_TRUE(host::ShownMessages().empty());
  }
}

}  // namespace
