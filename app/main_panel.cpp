#include "app/main_panel.h"

#include <cctype>
#include <iterator>
#include <utility>

#include "app/install.h"
#include "app/panel_art.h"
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
// The focus starts on Play and shows, with the hover image, once a key moves it; the
// mouse over a button hides it again, so that the images follow the mouse as they
// always have. The system's focus, which a screen reader follows, is on the focused
// button's picture throughout.
int FocusedSlot = 0;
bool FocusShown = false;
int ArmedKey = 0;

#define BUTTON_IMAGES(language, play, playHover, options, optionsHover, support, supportHover, \
                      exit, exitHover)                                                       \
  {language, {play, playHover}, {options, optionsHover}, {support, supportHover}, {exit, exitHover}},
const ButtonImageRow ButtonImageRows[kButtonImageRows] = {
#include "resources/button_images.def"
};
#undef BUTTON_IMAGES

namespace {
constexpr int kPanelTemplate = IDD_PANEL;
constexpr int kBackgroundId = IDC_PANEL_BACKGROUND;
constexpr int kPlayId = IDC_PANEL_PLAY, kOptionsId = IDC_PANEL_OPTIONS;
constexpr int kSupportId = IDC_PANEL_SUPPORT, kExitId = IDC_PANEL_EXIT;
constexpr int kStatusLineId = IDC_PANEL_STATUS;
// Pixels at 96 DPI; every other DPI scales them.
constexpr int kPanelWidth = 835, kPanelHeight = 400;
constexpr int kButtonX = 560;
// Where the template puts the status line in the dialog font at 96 DPI.
constexpr platform::Rect kStatusLinePlace = {74, 335, 74 + 668, 335 + 26};
constexpr std::uint32_t kStatusTextColour = 0xC8C8C8;

// The records live as long as the process.
BitmapButton PlayButton, OptionsButton, SupportButton, ExitButton;
platform::WindowHandle StatusLine = nullptr;
platform::WindowHandle Panel = nullptr;
// The buttons in the order they are made, with their pictures' row and their y at 96 DPI.
struct ButtonSlot {
  BitmapButton* button;
  int id;
  const int (ButtonImageRow::*images)[2];
  int y;
};
const ButtonSlot kButtonPlaces[] = {{&PlayButton, kPlayId, &ButtonImageRow::play, 25},
                                    {&OptionsButton, kOptionsId, &ButtonImageRow::options, 75},
                                    {&SupportButton, kSupportId, &ButtonImageRow::support, 125},
                                    {&ExitButton, kExitId, &ButtonImageRow::exit, 175}};
const ButtonImageRow* ShownRow = &ButtonImageRows[0];

// The keyboard's order, top to bottom as the buttons stand.
BitmapButton* const FocusOrder[] = {&PlayButton, &OptionsButton, &SupportButton, &ExitButton};
constexpr int kFocusSlots = static_cast<int>(std::size(FocusOrder));
platform::WindowHandle FocusedWindowShown() {
  return FocusShown ? FocusOrder[FocusedSlot]->hitWindow : nullptr;
}


void CreateBitmapButton(const ButtonSlot& slot, platform::WindowHandle panel, int dpi) {
  BitmapButton& button = *slot.button;
  const int (&images)[2] = ShownRow->*slot.images;
  button.normalImage = LoadPanelPicture(images[0], dpi);
  button.hoverImage = LoadPanelPicture(images[1], dpi);
  button.disabledImage = nullptr;
  button.control = platform::DialogItem(panel, slot.id);
  platform::SetImage(button.control, button.normalImage);
  platform::MoveWindowTo(button.control, ScaledForDpi(kButtonX, dpi), ScaledForDpi(slot.y, dpi),
                         platform::ZOrder::Top);
  button.hitWindow = button.control;
  button.state = 0;
  button.enabled = true;
}

// The same button's pictures and place at another DPI; the image it shows stays the one
// its state names.
void RescaleBitmapButton(const ButtonSlot& slot, int dpi) {
  BitmapButton& button = *slot.button;
  const int (&images)[2] = ShownRow->*slot.images;
  const platform::BitmapHandle oldNormal = button.normalImage, oldHover = button.hoverImage;
  button.normalImage = LoadPanelPicture(images[0], dpi);
  button.hoverImage = LoadPanelPicture(images[1], dpi);
  platform::SetImage(button.hitWindow, button.state == 1 ? button.hoverImage : button.normalImage);
  platform::MoveWindowTo(button.control, ScaledForDpi(kButtonX, dpi), ScaledForDpi(slot.y, dpi),
                         platform::ZOrder::Keep);
  platform::DeleteBitmap(oldNormal);
  platform::DeleteBitmap(oldHover);
}

// The background at the panel's top-left corner, below the buttons; the picture it
// replaces, if any, goes.
void ShowBackground(platform::WindowHandle panel, int dpi) {
  const platform::WindowHandle background = platform::DialogItem(panel, kBackgroundId);
  const platform::BitmapHandle old = platform::ShownImage(background);
  platform::SetImage(background, LoadPanelPicture(kBackgroundId, dpi));
  platform::MoveWindowTo(background, 0, 0, platform::ZOrder::Bottom);
  platform::DeleteBitmap(old);
}

void PlaceStatusLine(int dpi) {
  const platform::Rect& r = kStatusLinePlace;
  platform::PlaceWindow(StatusLine, ScaledForDpi(r.left, dpi), ScaledForDpi(r.top, dpi),
                        ScaledForDpi(r.right - r.left, dpi), ScaledForDpi(r.bottom - r.top, dpi));
}

// The panel's monitor changed its scale, or the panel went to a monitor of another: the
// place the platform suggests, and the pictures and places at the new DPI.
void OnDpiChanged(platform::WindowHandle panel, std::uintptr_t wParam, std::intptr_t lParam) {
  const int dpi = static_cast<int>(wParam & 0xFFFF);
  if (dpi <= 0) return;
  const platform::Rect place = platform::SuggestedRect(lParam);
  platform::PlaceWindow(panel, place.left, place.top, place.right - place.left,
                        place.bottom - place.top);
  ShowBackground(panel, dpi);
  for (const ButtonSlot& slot : kButtonPlaces) RescaleBitmapButton(slot, dpi);
  PlaceStatusLine(dpi);
  platform::InvalidateWithoutErase(panel);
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
  // Every row but the last by the whole name; the last by its language anywhere in the
  // name ("chinese": schinese, tchinese).
  for (int row = 0; row < kButtonImageRows - 1; ++row)
    if (EqualsNoCase(steamLanguage, ButtonImageRows[row].language)) return ButtonImageRows[row];
  const ButtonImageRow& last = ButtonImageRows[kButtonImageRows - 1];
  if (ContainsNoCase(steamLanguage, last.language)) return last;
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
    case platform::kMessageDpiChanged:
      OnDpiChanged(window, wParam, lParam);
      return 1;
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

  // The DPI of the monitor the panel was made on, the primary one, where it is centred.
  const int dpi = platform::WindowDpi(panel);
  ShowBackground(panel, dpi);
  PlaceStatusLine(dpi);

  platform::Rect desktop;
  if (!platform::DesktopRect(desktop)) desktop = {};
  const int width = ScaledForDpi(kPanelWidth, dpi), height = ScaledForDpi(kPanelHeight, dpi);
  platform::PlaceWindow(panel, (desktop.right - width) / 2, (desktop.bottom - height) / 2, width,
                        height);

  platform::SteamInit();
  const platform::SteamAppsHandle apps = platform::SteamApps();
  const std::string language = apps ? platform::SteamCurrentGameLanguage(apps) : "english";
  SetLanguageFromSteam(language);

  ShownRow = &ButtonImagesFor(language);
  for (const ButtonSlot& slot : kButtonPlaces) CreateBitmapButton(slot, panel, dpi);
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
