// The keyboard in dialogs and property sheets, and what a screen reader reads: the same
// cases on the stand-in and on Windows, with dialog 940 of tests/platform/test_dialog.rc
// and the pages of tests/platform/test_sheet.rc.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/property_sheet.h"
#include "platform/testenv.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace {

constexpr int kDialog = 940, kFirstLabel = 941, kFirstList = 942, kSecondList = 944;
constexpr int kOne = 945, kTwo = 946, kThree = 947, kTick = 948, kTock = 949, kOk = 950,
              kCancel = 951, kPicture = 952, kBitmap = 905;
constexpr unsigned kShift = 1, kControl = 2;

// Clicks and selection changes (lists also tell of the focus coming and going, which
// nothing of the launcher's uses).
std::vector<std::pair<int, unsigned>> commands;  // id, notification
std::intptr_t CommandRecorder(platform::WindowHandle, unsigned message, std::uintptr_t wParam,
                              std::intptr_t) {
  if (message != platform::kMessageCommand) return 0;
  const int id = platform::CommandId(wParam);
  const unsigned code = platform::CommandNotification(wParam);
  const bool list = id == kFirstList || id == kSecondList;
  if (code == (list ? platform::kNotifyListSelectionChanged : platform::kNotifyButtonClicked))
    commands.emplace_back(id, code);
  return 0;
}

// Runs what the keys queued through the dialog step, as the launcher's loop does.
void RunKeys(platform::WindowHandle dialog, int cancelId) {
  platform::QueuedMessage message;
  for (int fetched = 0; fetched < 500 && platform::PeekPendingMessage() == platform::PendingMessage::Other;
       ++fetched) {
    if (!platform::FetchMessage(message)) break;
    if (!platform::DialogTakesMessage(dialog, cancelId, message)) platform::TranslateAndDispatch(message);
  }
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    commands.clear();
    dialog = platform::CreateModelessDialog(testenv::TestModule(), kDialog, nullptr, CommandRecorder);
    ASSERT_NE(dialog, nullptr);
    for (int list : {kFirstList, kSecondList})
      for (const wchar_t* entry : {L"Alpha", L"Beta", L"Gamma", L"Apple"})
        platform::ListAdd(Item(list), entry);
    platform::ListSelect(Item(kFirstList), 0);
  }
  void TearDown() override {
    if (dialog) platform::DestroyWindowNow(dialog);
  }
  platform::WindowHandle Item(int id) { return platform::DialogItem(dialog, id); }
  int Focused() { return platform::ControlId(testenv::FocusedWindow()); }
  void Press(int key, unsigned modifiers = 0) {
    testenv::QueueKey(key, modifiers);
    RunKeys(dialog, kCancel);
  }
  // Shows the dialog and gives the focus to a control, as a click on it would.
  void FocusOn(int id) {
    platform::ShowWindowNormally(dialog);
    RunKeys(dialog, kCancel);
    for (int tries = 0; tries < 20 && Focused() != id; ++tries) Press(platform::kKeyTab);
    ASSERT_EQ(Focused(), id);
    commands.clear();
  }
  platform::WindowHandle dialog = nullptr;
};

TEST_F(Keyboard, ADialogShownTakesTheFocusOnItsFirstEnabledTabStop) {
  platform::SetEnabled(Item(kFirstList), false);
  platform::ShowWindowNormally(dialog);
  RunKeys(dialog, kCancel);
  EXPECT_EQ(Focused(), kSecondList);
}

// Tab goes through the tab stops in template order and round, entering the group of
// buttons at its one stop; Shift+Tab goes back; a disabled stop is passed over.
TEST_F(Keyboard, TabAndShiftTabWalkTheTabStopsInTemplateOrder) {
  platform::ShowWindowNormally(dialog);
  RunKeys(dialog, kCancel);
  ASSERT_EQ(Focused(), kFirstList);
  platform::SetEnabled(Item(kTock), false);
  std::vector<int> forward;
  for (int i = 0; i < 7; ++i) {
    Press(platform::kKeyTab);
    forward.push_back(Focused());
  }
  EXPECT_EQ(forward, (std::vector<int>{kSecondList, kOne, kTick, kOk, kCancel, kFirstList, kSecondList}));
  std::vector<int> back;
  for (int i = 0; i < 3; ++i) {
    Press(platform::kKeyTab, kShift);
    back.push_back(Focused());
  }
  EXPECT_EQ(back, (std::vector<int>{kFirstList, kCancel, kOk}));
  EXPECT_TRUE(commands.empty());
}

// Shift as it was when the fetched key was pressed, whatever Ctrl was, for the panel's
// Shift+Tab: the loop asks right after the fetch.
TEST_F(Keyboard, ShiftWasDownTellsOfTheKeyJustFetched) {
  FocusOn(kFirstList);
  for (unsigned modifiers : {0u, kShift, kControl, kShift | kControl, 0u}) {
    SCOPED_TRACE(modifiers);
    testenv::QueueKey(platform::kKeyTab, modifiers);
    platform::QueuedMessage message;
    ASSERT_TRUE(platform::FetchMessage(message));
    EXPECT_EQ(platform::KeyPressedIn(message, dialog), platform::kKeyTab);
    EXPECT_EQ(platform::ShiftWasDown(), (modifiers & kShift) != 0);
    RunKeys(dialog, kCancel);  // the key's release
  }
}

// The arrows move the focus within a group of buttons and round it, past a disabled
// one; moving presses nothing.
TEST_F(Keyboard, ArrowsMoveWithinAGroupOfButtons) {
  FocusOn(kOne);
  platform::SetEnabled(Item(kTwo), false);
  std::vector<int> seen;
  for (int key : {platform::kKeyRight, platform::kKeyDown, platform::kKeyLeft, platform::kKeyUp}) {
    Press(key);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<int>{kThree, kOne, kThree, kOne}));
  EXPECT_TRUE(commands.empty());
}

// A closed list takes the arrows and letters itself: each step selects an entry and
// tells the dialog; a letter finds the next entry that begins with it, round the list.
TEST_F(Keyboard, AListTakesTheArrowsAndLetters) {
  FocusOn(kFirstList);
  const platform::WindowHandle list = Item(kFirstList);
  std::vector<int> selected;
  for (int key : {platform::kKeyDown, platform::kKeyDown, platform::kKeyUp, int{'A'}, int{'A'}, int{'G'}}) {
    Press(key);
    selected.push_back(platform::ListSelectedIndex(list));
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 2, 1, 3, 0, 2}));
  EXPECT_EQ(Focused(), kFirstList);
  int changes = 0;
  for (const auto& [id, code] : commands)
    if (id == kFirstList && code == platform::kNotifyListSelectionChanged) ++changes;
  EXPECT_EQ(changes, 6);
}

// Enter presses the default button from a list or a check box; Esc clicks the control
// the loop names; the space bar clicks a button or turns a check box's mark over.
TEST_F(Keyboard, EnterEscAndTheSpaceBarPressButtons) {
  using Command = std::pair<int, unsigned>;
  FocusOn(kFirstList);
  Press(platform::kKeyReturn);
  EXPECT_EQ(commands, (std::vector<Command>{{kOk, platform::kNotifyButtonClicked}}));
  commands.clear();
  Press(platform::kKeyEscape);
  EXPECT_EQ(commands, (std::vector<Command>{{kCancel, platform::kNotifyButtonClicked}}));

  commands.clear();
  for (int i = 0; i < 3; ++i) Press(platform::kKeyTab);
  ASSERT_EQ(Focused(), kTick);
  Press(platform::kKeySpace);
  EXPECT_TRUE(platform::IsChecked(Item(kTick)));
  Press(platform::kKeyReturn);
  EXPECT_EQ(commands, (std::vector<Command>{{kTick, platform::kNotifyButtonClicked},
                                            {kOk, platform::kNotifyButtonClicked}}));

  commands.clear();
  Press(platform::kKeyTab, kShift);
  ASSERT_EQ(Focused(), kOne);
  Press(platform::kKeySpace);
  EXPECT_EQ(commands, (std::vector<Command>{{kOne, platform::kNotifyButtonClicked}}));
}

// A push button with the focus is the default button while it has it.
TEST_F(Keyboard, EnterPressesAFocusedPushButton) {
  FocusOn(kOne);
  Press(platform::kKeyRight);
  ASSERT_EQ(Focused(), kTwo);
  Press(platform::kKeyReturn);
  EXPECT_EQ(commands, (std::vector<std::pair<int, unsigned>>{{kTwo, platform::kNotifyButtonClicked}}));
}

// Alt and a mnemonic: a label's moves the focus to its list, a check box's ticks it and a
// button's presses it, each taking the focus; without Alt a letter is a mnemonic too
// where the focused control takes no letters (a button), and a list's own where it does.
TEST_F(Keyboard, AltAndAMnemonicReachTheirControls) {
  using Command = std::pair<int, unsigned>;
  constexpr unsigned kAlt = 4;
  FocusOn(kFirstList);
  Press('S', kAlt);
  EXPECT_EQ(Focused(), kSecondList);
  EXPECT_TRUE(commands.empty());
  Press('T', kAlt);
  EXPECT_EQ(Focused(), kTick);
  EXPECT_TRUE(platform::IsChecked(Item(kTick)));
  Press('W', kAlt);
  EXPECT_EQ(Focused(), kTwo);
  EXPECT_EQ(commands, (std::vector<Command>{{kTick, platform::kNotifyButtonClicked},
                                            {kTwo, platform::kNotifyButtonClicked}}));
  commands.clear();
  Press('O');
  EXPECT_EQ(Focused(), kOne);
  EXPECT_EQ(commands, (std::vector<Command>{{kOne, platform::kNotifyButtonClicked}}));
  commands.clear();
  Press('F', kAlt);
  ASSERT_EQ(Focused(), kFirstList);
  Press('S');
  EXPECT_EQ(Focused(), kFirstList);
  EXPECT_TRUE(commands.empty());
  // A Cyrillic mnemonic, typed as a Russian keyboard gives it, in lower case.
  platform::SetText(Item(kTock), L"&\x0428\x043E\x043A");
  testenv::QueueLetter(L'\x0448', kAlt);
  RunKeys(dialog, kCancel);
  EXPECT_EQ(Focused(), kTock);
  EXPECT_TRUE(platform::IsChecked(Item(kTock)));
}

// A held key comes as its press, the repeats (the key was down before) and its release,
// each meant for the dialog the focused control is in.
TEST_F(Keyboard, AHeldKeyIsAPressRepeatsAndARelease) {
  FocusOn(kTick);
  testenv::QueueHeldKey('Z', 2);
  std::vector<platform::KeyPhase> phases;
  platform::QueuedMessage message;
  for (int fetched = 0; fetched < 100 && platform::PeekPendingMessage() == platform::PendingMessage::Other;
       ++fetched) {
    ASSERT_TRUE(platform::FetchMessage(message));
    const platform::KeyStroke stroke = platform::KeyStrokeOf(message);
    if (stroke.phase != platform::KeyPhase::None) {
      EXPECT_EQ(stroke.key, 'Z');
      EXPECT_EQ(stroke.window, dialog);
      phases.push_back(stroke.phase);
    }
    platform::TranslateAndDispatch(message);
  }
  EXPECT_EQ(phases, (std::vector<platform::KeyPhase>{platform::KeyPhase::Press, platform::KeyPhase::Repeat,
                                                     platform::KeyPhase::Repeat, platform::KeyPhase::Release}));
}

// The focus a screen reader follows (the thread's) moves to the window given, a picture
// too, with the focus event; given the window that has it, the event comes again.
TEST_F(Keyboard, FocusWindowMovesTheFocusAScreenReaderFollows) {
  FocusOn(kFirstList);
  testenv::TakeFocusEvents();
  const platform::WindowHandle picture = Item(kPicture);
  platform::FocusWindow(picture);
  EXPECT_EQ(testenv::FocusedWindow(), picture);
  const std::vector<platform::WindowHandle> moved = testenv::TakeFocusEvents();
  EXPECT_EQ(moved, std::vector<platform::WindowHandle>{picture});
  platform::FocusWindow(picture);
  EXPECT_EQ(testenv::FocusedWindow(), picture);
  EXPECT_EQ(testenv::TakeFocusEvents(), std::vector<platform::WindowHandle>{picture});
  platform::FocusWindow(Item(kOne));
  EXPECT_EQ(testenv::FocusedWindow(), Item(kOne));
}

// While a message box is up its own loop fetches every key; the step the loop is given
// takes the keys of another dialog: Esc there clicks its Cancel. Without the step the box's
// loop only dispatches them, and the dialog's keys mean nothing.
platform::WindowHandle SteppedDialog = nullptr;
bool StepOfTheDialog(const platform::QueuedMessage& message) {
  return platform::DialogTakesMessage(SteppedDialog, kCancel, message);
}

TEST_F(Keyboard, WhileABoxIsUpTheStepTakesTheDialogsKeys) {
  using Command = std::pair<int, unsigned>;
  FocusOn(kFirstList);
  for (bool stepped : {false, true}) {
    SCOPED_TRACE(stepped);
    commands.clear();
    SteppedDialog = dialog;
    platform::SetMessageBoxStep(stepped ? StepOfTheDialog : nullptr);
    testenv::WhileNextMessageBoxIsUp([] { testenv::QueueKey(platform::kKeyEscape); });
    platform::ShowMessageBox(nullptr, L"Up", L"Box", platform::kMessageBoxOk);
    const std::vector<Command> cancelled = {{kCancel, platform::kNotifyButtonClicked}};
    EXPECT_EQ(commands, stepped ? cancelled : std::vector<Command>{});
  }
  platform::SetMessageBoxStep(nullptr);
}

// Keys of another window are no business of the dialog's step.
TEST_F(Keyboard, TheDialogStepLeavesOtherWindowsMessages) {
  const platform::WindowHandle other =
      platform::CreateModelessDialog(testenv::TestModule(), kDialog, nullptr, CommandRecorder);
  ASSERT_NE(other, nullptr);
  platform::ShowWindowNormally(other);
  RunKeys(other, kCancel);
  testenv::QueueKey(platform::kKeyEscape);
  platform::QueuedMessage message;
  bool sawKey = false;
  for (int fetched = 0; fetched < 100 && platform::PeekPendingMessage() == platform::PendingMessage::Other;
       ++fetched) {
    ASSERT_TRUE(platform::FetchMessage(message));
    if (platform::KeyPressedIn(message, other) == platform::kKeyEscape) {
      sawKey = true;
      EXPECT_EQ(platform::KeyPressedIn(message, dialog), 0);
      EXPECT_FALSE(platform::DialogTakesMessage(dialog, kCancel, message));
    }
    platform::TranslateAndDispatch(message);
  }
  EXPECT_TRUE(sawKey);
  EXPECT_TRUE(commands.empty());
  platform::DestroyWindowNow(other);
}

// Wine difference: Wine's accessibility layer reads every control as a plain client
// area (role 10), whatever its kind, and takes no role given for a window (its property
// services do nothing). The names it reads are the window texts.
constexpr int kWineClientRole = 10;
int RoleOnThisPlatform(int windowsRole) { return testenv::UnderWine() ? kWineClientRole : windowsRole; }

// A picture that works as a button is read by its name, and as a button where the
// platform takes the role; it keeps its picture.
TEST_F(Keyboard, APictureNamedAsAButtonIsReadSo) {
  const platform::WindowHandle picture = Item(kPicture);
  const platform::BitmapHandle bitmap = platform::LoadBitmapSection(testenv::TestModule(), kBitmap);
  platform::SetImage(picture, bitmap);
  EXPECT_EQ(testenv::AccessibleRole(picture), RoleOnThisPlatform(0x28));
  const std::wstring name = L"\x0418\x0433\x0440\x0430\x0442\x044C";  // Russian "play"
  platform::SetAccessibleButton(picture, name);
  EXPECT_EQ(testenv::AccessibleName(picture), name);
  EXPECT_EQ(testenv::AccessibleRole(picture), RoleOnThisPlatform(0x2B));
  EXPECT_EQ(platform::ShownImage(picture), bitmap);
  platform::SetAccessibleButton(picture, L"Play");
  EXPECT_EQ(testenv::AccessibleName(picture), L"Play");
}

// Buttons and check boxes are read by their texts, a list by the label before it in the
// template, each without its mnemonic's ampersand. Wine difference: Wine reads a list by
// its window text, the selected entry (nothing when none is selected).
TEST_F(Keyboard, ControlsAreReadByTheirTextsAndListsByTheirLabels) {
  EXPECT_EQ(testenv::AccessibleName(Item(kOne)), L"One");
  EXPECT_EQ(testenv::AccessibleRole(Item(kOne)), RoleOnThisPlatform(0x2B));
  EXPECT_EQ(testenv::AccessibleName(Item(kTick)), L"Tick");
  EXPECT_EQ(testenv::AccessibleRole(Item(kTick)), RoleOnThisPlatform(0x2C));
  EXPECT_EQ(testenv::AccessibleName(Item(kFirstLabel)), L"First list");
  const bool wine = testenv::UnderWine();
  EXPECT_EQ(testenv::AccessibleName(Item(kFirstList)), wine ? L"Alpha" : L"First list");
  EXPECT_EQ(testenv::AccessibleName(Item(kSecondList)), wine ? L"" : L"Second list");
  EXPECT_EQ(testenv::AccessibleRole(Item(kFirstList)), RoleOnThisPlatform(0x2E));
}

// What a screen reader says of a check box, the default button and a list comes from the
// controls themselves: ticked or not, the default, the chosen entry, and the mnemonic as
// the keyboard shortcut (a list's is its label's). Wine difference: Wine's accessibility
// layer knows no check mark, no default button and no list's value, and gives a list no
// shortcut.
TEST_F(Keyboard, ScreenReadersReadTheControlsStates) {
  constexpr unsigned kChecked = 0x10, kDefault = 0x100;
  const bool wine = testenv::UnderWine();
  platform::SetChecked(Item(kTick), true);
  EXPECT_EQ(testenv::AccessibleState(Item(kTick)) & kChecked, wine ? 0u : kChecked);
  EXPECT_EQ(testenv::AccessibleState(Item(kTock)) & kChecked, 0u);
  EXPECT_EQ(testenv::AccessibleState(Item(kOk)) & kDefault, wine ? 0u : kDefault);
  EXPECT_EQ(testenv::AccessibleState(Item(kCancel)) & kDefault, 0u);
  const std::wstring none, chosen = L"Alpha", tick = L"Alt+T", firstList = L"Alt+F";
  EXPECT_EQ(testenv::AccessibleValue(Item(kFirstList)), wine ? none : chosen);
  EXPECT_EQ(testenv::AccessibleShortcut(Item(kTick)), tick);
  EXPECT_EQ(testenv::AccessibleShortcut(Item(kFirstList)), wine ? none : firstList);
}

// The sheet's own step: Ctrl+Tab and Ctrl+Page Down to the next page and round,
// Ctrl+Shift+Tab and Ctrl+Page Up back, and the dialog keys across the sheet and its
// page: Esc is the sheet's cancel, Enter its OK.
constexpr int kFirstPage = 930, kSecondPage = 931, kPlainDialog = 900;
constexpr int kSheetList = 932, kSheetSlider = 934, kSheetTabs = 0x3020;
std::vector<unsigned> notifications;
std::intptr_t PageRecorder(platform::WindowHandle, unsigned message, std::uintptr_t,
                           std::intptr_t lParam) {
  if (message == platform::kMessageNotify) {
    const unsigned code = platform::NotificationCode(lParam);
    if (code == platform::kNotifyApply || code == platform::kNotifyReset) notifications.push_back(code);
  }
  return 0;
}

void RunSheetKeys(platform::WindowHandle sheet) {
  platform::QueuedMessage message;
  for (int fetched = 0; fetched < 500 && platform::PeekPendingMessage() == platform::PendingMessage::Other;
       ++fetched) {
    if (!platform::FetchMessage(message)) break;
    if (!platform::SheetTakesMessage(sheet, message)) platform::TranslateAndDispatch(message);
  }
}

int CurrentPage(platform::WindowHandle sheet) {
  for (int index : {0, 1})
    if (platform::IsWindowShown(platform::SheetPageWindow(sheet, index))) return index;
  return -1;
}

TEST(SheetKeyboard, CtrlTabTurnsThePagesEscCancelsEnterIsOk) {
  testenv::Fresh();
  ASSERT_TRUE(platform::InitControlClasses());
  const platform::WindowHandle owner =
      platform::CreateModelessDialog(testenv::TestModule(), kPlainDialog, nullptr, nullptr);
  for (int key : {platform::kKeyEscape, platform::kKeyReturn}) {
    SCOPED_TRACE(key);
    notifications.clear();
    const platform::WindowHandle sheet = platform::CreatePropertySheet(
        testenv::TestModule(), owner, L"Sheet", {{kFirstPage, L"First"}, {kSecondPage, L"Second"}},
        PageRecorder, nullptr);
    ASSERT_NE(sheet, nullptr);
    RunSheetKeys(sheet);
    ASSERT_NE(testenv::FocusedWindow(), nullptr);
    // The focus starts on the first page's first control.
    EXPECT_EQ(platform::ControlId(testenv::FocusedWindow()), kSheetList);
    std::vector<int> pages;
    constexpr int kPageUp = 0x21, kPageDown = 0x22;
    const std::pair<int, unsigned> turns[] = {{platform::kKeyTab, kControl}, {platform::kKeyTab, kControl},
                                              {platform::kKeyTab, kControl | kShift}, {kPageUp, kControl},
                                              {kPageDown, kControl}};
    for (const auto& [key, modifiers] : turns) {
      testenv::QueueKey(key, modifiers);
      RunSheetKeys(sheet);
      pages.push_back(CurrentPage(sheet));
      // The page that goes out of sight hands the focus to the tabs (Wine's own sheet
      // would leave it where it was, on the hidden page).
      EXPECT_EQ(platform::ControlId(testenv::FocusedWindow()), kSheetTabs);
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 0, 1}));
    // A screen reader reads a slider's position as its value. Wine difference: nothing.
    const platform::WindowHandle slider = platform::DialogItem(platform::SheetPageWindow(sheet, 1), kSheetSlider);
    platform::SetSliderRange(slider, 10, 90, true);
    platform::SetSliderPosition(slider, 40, true);
    const std::wstring none, position = L"40";
    EXPECT_EQ(testenv::AccessibleValue(slider), testenv::UnderWine() ? none : position);
    testenv::QueueKey(key);
    RunSheetKeys(sheet);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back(),
              key == platform::kKeyEscape ? platform::kNotifyReset : platform::kNotifyApply);
    platform::DestroyWindowNow(sheet);
  }
  platform::DestroyWindowNow(owner);
}

}  // namespace
