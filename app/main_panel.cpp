#include "app/main_panel.h"

#include <cctype>
#include <iterator>
#include <utility>

#include "app/install.h"
#include "app/shell_state.h"
#include "app/single_instance.h"
#include "display/direct3d.h"
#include "display/recognition.h"
#include "locale/language.h"
#include "locale/strings.h"
#include "locale/text.h"
#include "options/options_controls.h"
#include "options/options_dialog.h"
#include "platform/shell.h"
#include "platform/steam.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "resources/resource_ids.h"
#include "settings/current_ini.h"
#include "settings/typed_ini.h"

// The one place to change the support page.
const wchar_t SupportPageAddress[] = L"https://support.veldmoor-softworks.example/quorvex4";

BitmapButton* ButtonTable[kButtonSlots] = {};

const ButtonImageRow ButtonImageRows[kButtonImageRows] = {
    {"english", {105, 114}, {259, 119}, {261, 265}, {107, 116}},
    {"spanish", {316, 320}, {315, 319}, {317, 321}, {314, 318}},
    {"french", {276, 280}, {275, 279}, {277, 281}, {274, 278}},
    {"german", {284, 288}, {283, 287}, {285, 289}, {282, 286}},
    {"italian", {348, 352}, {347, 351}, {349, 353}, {346, 350}},
    {"polish", {292, 296}, {291, 295}, {293, 297}, {290, 294}},
    {"brazilian", {300, 304}, {299, 303}, {301, 305}, {298, 302}},
    {"russian", {308, 312}, {307, 311}, {309, 313}, {306, 310}},
    {"chinese", {356, 360}, {355, 359}, {357, 361}, {354, 358}},
};

namespace {
constexpr int kPanelTemplate = IDD_PANEL;
constexpr int kBackgroundId = IDC_PANEL_BACKGROUND;
constexpr int kPlayId = IDC_PANEL_PLAY, kOptionsId = IDC_PANEL_OPTIONS;
constexpr int kSupportId = IDC_PANEL_SUPPORT, kExitId = IDC_PANEL_EXIT;
constexpr int kStatusLineId = IDC_PANEL_STATUS;
constexpr int kPanelWidth = 835, kPanelHeight = 400;
constexpr int kButtonX = 560;
constexpr std::uint32_t kStatusTextColour = 0xC8C8C8;

// The records live as long as the process.
BitmapButton PlayButton, OptionsButton, SupportButton, ExitButton;
platform::WindowHandle StatusLine = nullptr;
platform::WindowHandle Panel = nullptr;

// The keyboard's order, top to bottom as the buttons stand.
BitmapButton* const FocusOrder[] = {&PlayButton, &OptionsButton, &SupportButton, &ExitButton};
constexpr int kFocusSlots = static_cast<int>(std::size(FocusOrder));
// The focus starts on Play and shows, with the hover image, once a key moves it; the
// mouse over a button hides it again, so that the images follow the mouse as they
// always have. The system's focus, which a screen reader follows, is on the focused
// button's picture throughout.
int FocusedSlot = 0;
bool FocusShown = false;
// The key whose press armed a button, pressed when that key comes back up; 0 for none.
int ArmedKey = 0;

platform::WindowHandle FocusedWindowShown() {
  return FocusShown ? FocusOrder[FocusedSlot]->hitWindow : nullptr;
}


void CreateBitmapButton(BitmapButton& button, platform::WindowHandle panel, int id,
                        const int (&images)[2], int y) {
  button.normalImage = platform::LoadBitmapSection(ModuleInstance, images[0]);
  button.hoverImage = platform::LoadBitmapSection(ModuleInstance, images[1]);
  button.disabledImage = nullptr;
  button.control = platform::DialogItem(panel, id);
  platform::SetImage(button.control, button.normalImage);
  platform::MoveWindowTo(button.control, kButtonX, y, platform::ZOrder::Top);
  button.hitWindow = button.control;
  button.state = 0;
  button.enabled = true;
}

// The pictures' names for a screen reader, in the player's language.
void NameButtons() {
  struct Name {
    BitmapButton* button;
    int text;
  };
  const Name names[] = {{&PlayButton, TEXT_PLAY_NAME},
                        {&OptionsButton, TEXT_OPTIONS},
                        {&SupportButton, TEXT_SUPPORT_NAME},
                        {&ExitButton, TEXT_EXIT_NAME}};
  for (const Name& name : names)
    platform::SetAccessibleButton(name.button->control, LoadLocalString(name.text));
}

bool Hits(platform::WindowHandle hit, const BitmapButton& button) {
  return hit && hit == button.hitWindow;
}

std::intptr_t StatusLineColours(std::uintptr_t dc, std::intptr_t control) {
  if (!StatusLine || reinterpret_cast<platform::WindowHandle>(control) != StatusLine) return 0;
  auto context = reinterpret_cast<platform::DeviceContext>(dc);
  platform::SetBackgroundColour(context, platform::SystemColour(platform::kColourButtonFace));
  platform::SetTextColour(context, kStatusTextColour);
  platform::SetTransparentBackground(context);
  return reinterpret_cast<std::intptr_t>(platform::HollowBrush());
}

// What a click on the window does, and a key on the focused button.
void Press(platform::WindowHandle panel, platform::WindowHandle hit) {
  if (Hits(hit, PlayButton)) {
    PlayGame(panel);
  } else if (Hits(hit, OptionsButton)) {
    // The registration is checked afresh: the button's look plays no part.
    if (IsInstallRegistered()) OptionsDialogOpen = OpenOptionsDialog();
  } else if (Hits(hit, ExitButton)) {
    platform::PostQuit(0);
  } else if (Hits(hit, SupportButton)) {
    platform::ShellStart(nullptr, L"open", SupportPageAddress, nullptr, nullptr,
                         platform::kShowShow);
  }
  platform::UpdateWindowNow(panel);
}

// Any point drags the panel; the action then follows the point where the button went
// down, wherever the panel was dropped. The data-files area is hidden (it has no
// picture), so a click there finds the background like any other empty point.
void OnLeftButtonDown(platform::WindowHandle panel, std::intptr_t point) {
  const int x = platform::PointX(point), y = platform::PointY(point);
  // The move starts from the cursor's place on the screen.
  int screenX = x, screenY = y;
  platform::ClientPointToScreen(panel, screenX, screenY);
  platform::SendWindowMessage(panel, platform::kMessageNcLeftButtonDown, platform::kHitCaption,
                              platform::PackPoint(screenX, screenY));
  const platform::WindowHandle hit = platform::ChildUnderPoint(panel, x, y);
  if (OptionsDialogOpen) return;
  Press(panel, hit);
}

// The mouse over a button takes the images over and hides the keyboard focus; anywhere
// else it leaves a focus that shows (the platform also sends a move when a window goes
// without the mouse moving) and otherwise puts every button back to normal, as always.
void OnMouseMove(platform::WindowHandle panel, std::intptr_t point) {
  const platform::WindowHandle under =
      platform::ChildUnderPoint(panel, platform::PointX(point), platform::PointY(point));
  for (const BitmapButton* button : FocusOrder)
    if (under && under == button->hitWindow) FocusShown = false;
  UpdateButtonImages(FocusShown ? FocusedWindowShown() : under);
}

// The focus shows on a slot, and the screen reader hears of it, also where it was there.
void ShowFocusOn(int slot) {
  FocusedSlot = slot;
  FocusShown = true;
  platform::FocusWindow(FocusOrder[slot]->hitWindow);
  UpdateButtonImages(FocusedWindowShown());
}

// A button whose images say it is off (Options without an install) is passed over.
void MoveFocus(bool backwards) {
  int slot = FocusedSlot;
  // The first key shows the focus and moves it, as a dialog's first Tab does.
  for (int step = 0; step < kFocusSlots; ++step) {
    slot = (slot + (backwards ? kFocusSlots - 1 : 1)) % kFocusSlots;
    if (FocusOrder[slot]->enabled) break;
  }
  ShowFocusOn(slot);
}

// Enter, the space bar and Esc act as a button does: armed by the press, done when that
// key comes back up; a repeat does nothing. Enter and the space bar press only a focus
// that shows (the button lit), so the first of them shows a hidden one instead: the
// mouse may be lighting another button, and the screen reader has said the focused one.
bool ButtonKey(int key, platform::KeyPhase phase) {
  const bool pressesFocus = key != platform::kKeyEscape;
  if (phase == platform::KeyPhase::Press) {
    if (pressesFocus && !FocusShown) ShowFocusOn(FocusedSlot);
    else ArmedKey = key;
  } else if (phase == platform::KeyPhase::Release && std::exchange(ArmedKey, 0) == key) {
    if (!pressesFocus) Press(Panel, ExitButton.hitWindow);
    // The mouse may have lit another button since the press.
    else if (FocusShown) Press(Panel, FocusOrder[FocusedSlot]->hitWindow);
  }
  return true;
}
}  // namespace

const ButtonImageRow& ButtonImagesFor(const std::string& steamLanguage) {
  // The first eight by the whole name; "chinese" anywhere in it (schinese, tchinese).
  for (int row = 0; row < kButtonImageRows - 1; ++row)
    if (EqualsNoCase(steamLanguage, ButtonImageRows[row].language)) return ButtonImageRows[row];
  if (ContainsNoCase(steamLanguage, "chinese")) return ButtonImageRows[kButtonImageRows - 1];
  return ButtonImageRows[0];
}

bool PanelKeyStroke(int key, platform::KeyPhase phase, bool shift) {
  if (OptionsDialogOpen || !Panel || phase == platform::KeyPhase::None) return false;
  // Another key pressed in between takes the press back, as on a button.
  if (phase == platform::KeyPhase::Press) ArmedKey = 0;
  // The moves repeat while their key is held, as a dialog's Tab does.
  const bool moves = phase != platform::KeyPhase::Release;
  switch (key) {
    case platform::kKeyTab:
      if (moves) MoveFocus(shift);
      return true;
    case platform::kKeyLeft: case platform::kKeyUp:
      if (moves) MoveFocus(true);
      return true;
    case platform::kKeyRight: case platform::kKeyDown:
      if (moves) MoveFocus(false);
      return true;
    case platform::kKeyReturn: case platform::kKeySpace: case platform::kKeyEscape:
      return ButtonKey(key, phase);
    default:
      return false;
  }
}

bool PanelTakesKey(const platform::QueuedMessage& message) {
  const platform::KeyStroke stroke = platform::KeyStrokeOf(message);
  return Panel && stroke.window == Panel &&
         PanelKeyStroke(stroke.key, stroke.phase, platform::ShiftWasDown());
}

void UpdateButtonImages(platform::WindowHandle windowUnderMouse) {
  if (OptionsDialogOpen) return;
  for (BitmapButton* button : ButtonTable) {
    if (!button) continue;
    platform::BitmapHandle image = button->normalImage;
    std::int32_t state = 0;
    if (windowUnderMouse == button->hitWindow) {
      image = button->hoverImage;
      state = 1;
    }
    if (!button->enabled) {
      image = button->disabledImage;
      state = 3;
    }
    // The state names the image shown; setting it again would only make the control
    // size and repaint itself, on every paint of the panel.
    if (image && state != button->state) {
      platform::SetImage(button->hitWindow, image);
      button->state = state;
    }
  }
}

std::intptr_t MainPanelProc(platform::WindowHandle window, unsigned message,
                            std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case platform::kMessagePaint:
      UpdateButtonImages(FocusedWindowShown());
      return platform::DefaultWindowHandling(window, message, wParam, lParam);
    case platform::kMessageActivate:
      platform::UpdateWindowNow(window);
      platform::InvalidateWithoutErase(window);
      return 0;
    case platform::kMessageSetFocus:
      platform::SendWindowMessage(window, platform::kMessageActivate, 0, 0);
      return 0;
    case platform::kMessageColourStatic:
      return StatusLineColours(wParam, lParam);
    case platform::kMessageMouseMove:
      OnMouseMove(window, lParam);
      return 0;
    case platform::kMessageLeftButtonDown:
      OnLeftButtonDown(window, lParam);
      return 0;
    case platform::kMessageDestroy:
      platform::SteamShutdown();
      platform::PostQuit(0);
      return 0;
    default:
      return 0;
  }
}

void CreateMainPanel() {
  if (CheckSingleInstance()) {
    platform::PostQuit(0);
    return;
  }
  const platform::WindowHandle panel =
      platform::CreateModelessDialog(ModuleInstance, kPanelTemplate, nullptr, MainPanelProc,
                                     platform::ControlLook::Plain);
  platform::SetText(panel, GameDisplayName);

  StatusLine = platform::DialogItem(panel, kStatusLineId);
  platform::SetText(StatusLine, L"");

  const bool installed = IsInstallRegistered();
  // Read once and not used: the data-files area has no dialog behind it.
  ReadIniBool(L"Launcher", L"bEnableFileSelection");
  MainWindow = panel;
  Panel = panel;
  FocusedSlot = 0;
  FocusShown = false;
  ArmedKey = 0;

  const platform::WindowHandle background = platform::DialogItem(panel, kBackgroundId);
  platform::SetImage(background, platform::LoadBitmapSection(ModuleInstance, kBackgroundId));
  platform::MoveWindowTo(background, 0, 0, platform::ZOrder::Bottom);

  platform::Rect desktop;
  if (!platform::DesktopRect(desktop)) desktop = {};
  platform::PlaceWindow(panel, (desktop.right - kPanelWidth) / 2,
                        (desktop.bottom - kPanelHeight) / 2, kPanelWidth, kPanelHeight);

  platform::SteamInit();
  const platform::SteamAppsHandle apps = platform::SteamApps();
  const std::string language = apps ? platform::SteamCurrentGameLanguage(apps) : "english";
  SetLanguageFromSteam(language);

  const ButtonImageRow& images = ButtonImagesFor(language);
  CreateBitmapButton(PlayButton, panel, kPlayId, images.play, 25);
  CreateBitmapButton(OptionsButton, panel, kOptionsId, images.options, 75);
  CreateBitmapButton(SupportButton, panel, kSupportId, images.support, 125);
  CreateBitmapButton(ExitButton, panel, kExitId, images.exit, 175);
  ButtonTable[0] = &PlayButton;
  ButtonTable[1] = &OptionsButton;
  ButtonTable[2] = &ExitButton;
  ButtonTable[3] = &SupportButton;
  ButtonTable[4] = nullptr;
  if (!installed) OptionsButton.enabled = false;

  platform::UpdateWindowNow(panel);
  platform::ShowWindowNormally(panel);
  platform::UpdateWindowNow(panel);
  platform::InvalidateWithoutErase(panel);
  // Once the panel shows: the platform's accessibility layer is loaded for the roles.
  NameButtons();
  // Named first, so that the screen reader says Play. The dialog manager has given it the
  // focus on the panel's showing (its one tab stop) unless the panel did not become active.
  if (platform::KeyboardFocus() != PlayButton.hitWindow) platform::FocusWindow(PlayButton.hitWindow);
  // After the panel is on the screen, so that the player sees it while detection runs.
  OpenDirect3D();
  if (installed && Direct3DObject && CheckStoredDevice()) DetectHardwareDefaults();
  // An Options dialog opened from the panel while the unowned preset message was up
  // took this Direct3D over; its own close releases it.
  if (!OptionsDialogLive) CloseDirect3D();
}
