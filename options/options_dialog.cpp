#include "options/options_dialog.h"

#include <cwchar>
#include <string>
#include <utility>

#include "advanced/advanced_settings.h"
#include "advanced/advanced_sheet.h"
#include "app/shell_state.h"
#include "display/direct3d.h"
#include "display/presets.h"
#include "display/recognition.h"
#include "locale/choices.h"
#include "locale/strings.h"
#include "options/display_settings.h"
#include "options/resolution_lists.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "settings/current_ini.h"
#include "settings/ini_batch.h"


namespace {
constexpr int kOptionsTemplate = IDD_OPTIONS;

// The panel, to hand MainWindow back to.
platform::WindowHandle OptionsOwner = nullptr;

struct ControlText {
  int id, string;
};
// The four lists are absent, as their texts come from the fill functions.
constexpr ControlText kOptionsTexts[] = {
    {IDC_OPTIONS_OK, TEXT_OK},
    {IDC_OPTIONS_CANCEL, TEXT_CANCEL},
    {IDC_OPTIONS_ASPECT_LABEL, TEXT_ASPECT},
    {IDC_OPTIONS_RESOLUTION_LABEL, TEXT_RESOLUTION},
    {IDC_OPTIONS_ANTIALIASING_LABEL, TEXT_ANTIALIASING},
    {IDC_OPTIONS_ANISOTROPY_LABEL, TEXT_ANISOTROPY},
    {IDC_OPTIONS_DETAIL_GROUP, TEXT_DETAIL_GROUP},
    {IDC_OPTIONS_LOW, TEXT_LOW},
    {IDC_OPTIONS_MEDIUM, TEXT_MEDIUM},
    {IDC_OPTIONS_HIGH, TEXT_HIGH},
    {IDC_OPTIONS_ULTRA, TEXT_ULTRA},
    {IDC_OPTIONS_DEFAULT, TEXT_DEFAULT},
    {IDC_OPTIONS_ADAPTER_GROUP, TEXT_ADAPTER_GROUP},
    {IDC_OPTIONS_WINDOWED, TEXT_WINDOWED},
    {IDC_OPTIONS_ADVANCED, TEXT_ADVANCED},
    {IDC_OPTIONS_BORDERLESS, TEXT_BORDERLESS},
};

void Repaint(platform::WindowHandle window) {
  platform::InvalidateWithoutErase(window);
  platform::UpdateWindowNow(window);
}

// Nothing touches the dialog any more, and message boxes are the panel's again.
void ForgetOptionsDialog() {
  OptionsDialogLive = false;
  // FillResolutionList, FillAntiAliasingList and FillAnisotropyList test these handles, not the
  // live flag, so old values would send them to a window that is gone.
  ResolutionList = AntiAliasingList = AnisotropyList = nullptr;
  MainWindow = OptionsOwner;
}

// windowGoing: the dialog is already being destroyed, so it is not ended again.
void EndOptionsDialog(bool windowGoing) {
  // A second call ends here, so one open is matched by one CloseDirect3D.
  if (!OptionsDialogLive) return;
  // OptionsDialog itself keeps its value, which the destroy below still needs.
  ForgetOptionsDialog();
  CloseDirect3D();
  // Its destroy message comes back to the handler, which finds the dialog ended.
  if (!windowGoing) platform::DestroyWindowNow(OptionsDialog);
  OptionsDialogOpen = false;
}

void CloseWithAdvancedSheet(bool windowGoing) {
  EndOptionsDialog(windowGoing);
  CloseAdvancedSheet();
}

// Keeps the width and works out the height, rounded down. A windowed 1024x640 switched to 16:9
// becomes 1024x576; that size is not in the table, so the refresh moves on to the first entry,
// 800x450 where the screen holds it.
void OnAspectChosen() {
  const int index = platform::ListSelectedIndex(OptionsControl(kAspectListId));
  const auto width = static_cast<std::uint32_t>(DisplaySettings.width);
  if (index == 0) {
    DisplaySettings.aspect = Aspect16x9;
    DisplaySettings.height = static_cast<std::int32_t>(width * 9 / 16);
  } else if (index == 1) {
    DisplaySettings.aspect = Aspect16x10;
    DisplaySettings.height = static_cast<std::int32_t>(width * 10 / 16);
  }
  RefreshOptionsControls();
}

std::wstring SelectedText(platform::WindowHandle list) {
  return platform::ListItemText(list, platform::ListSelectedIndex(list));
}

// The size is read back from the entry's text; scanning stops at the first character after the
// height that is no digit, so a suffix does no harm.
void OnResolutionChosen() {
  std::swscanf(SelectedText(ResolutionList).c_str(), L"%dx%d", &DisplaySettings.width,
               &DisplaySettings.height);
}

// The off entry is known by its place, as its text is no level. The others begin with their
// number, and a text without one leaves the record as it was.
void OnAnisotropyChosen() {
  if (platform::ListSelectedIndex(AnisotropyList) == 0) {
    DisplaySettings.maxAnisotropy = 1;
    return;
  }
  int level = 0;
  if (std::swscanf(SelectedText(AnisotropyList).c_str(), L"%d", &level) == 1)
    DisplaySettings.maxAnisotropy = static_cast<std::uint32_t>(level);
}

// Each window mode has its own size and a click trades the two. With 1920x1080 in use and 1280x720
// as the other size, leaving full screen makes 1280x720 current and keeps 1920x1080 for the way
// back.
void OnWindowedClicked() {
  DisplaySettingsRecord& s = DisplaySettings;
  s.fullScreen = !s.fullScreen;
  std::swap(s.width, s.otherWidth);
  std::swap(s.height, s.otherHeight);
  // Must be set before the refresh, which lists the modes of this class. The aspect list is
  // disabled in full screen, so the desktop decides; going to a window keeps the class already
  // set.
  if (s.fullScreen) s.aspect = DesktopAspectClass();
  platform::SetEnabled(OptionsControl(kBorderlessBoxId), !s.fullScreen);
  platform::SetEnabled(OptionsControl(kAspectListId), !s.fullScreen);
  // Only the check mark goes. The record keeps borderless, and the refresh shows it again once the
  // game is windowed.
  if (s.fullScreen) platform::SetChecked(OptionsControl(kBorderlessBoxId), false);
  RefreshOptionsControls();
}

void OnDefaultClicked() {
  // OptionsDialogProc drops messages while this is set, so no command can start a second handler
  // in the middle of the detection.
  OptionsBusy = true;
  DetectHardwareDefaults();
  OptionsBusy = false;
  // The rest of the close waited for the detection, which needed Direct3D.
  if (OptionsDestroyedWhileBusy) {
    // The handler has already run ForgetOptionsDialog and the window is gone, so what remains is
    // the rest of EndOptionsDialog without the destroy.
    OptionsDestroyedWhileBusy = false;
    CloseDirect3D();
    OptionsDialogOpen = false;
    CloseAdvancedSheet();
  }
}

void OnCommand(int id, unsigned notification) {
  // Only the list cases look at this; buttons and boxes act on whatever notification arrives.
  const bool selectionChanged = notification == platform::kNotifyListSelectionChanged;
  switch (id) {
    case kAspectListId:
      if (selectionChanged) OnAspectChosen();
      break;
    case kResolutionListId:
      if (selectionChanged) OnResolutionChosen();
      break;
    case kAntiAliasingListId:
      if (selectionChanged)
        DisplaySettings.antiAliasing = static_cast<std::int32_t>(GetSelectedChoiceData(AntiAliasingList));
      break;
    case kAnisotropyListId:
      if (selectionChanged) OnAnisotropyChosen();
      break;
    case kWindowedBoxId:
      OnWindowedClicked();
      break;
    case kBorderlessBoxId:
      // Flipped rather than read from the box, so the two agree only as long as the box is set
      // from the record, as RefreshOptionsControls does.
      DisplaySettings.borderless = !DisplaySettings.borderless;
      break;
    case kLowButtonId:
      ApplyPreset(1);
      break;
    case kMediumButtonId:
      ApplyPreset(2);
      break;
    case kHighButtonId:
      ApplyPreset(3);
      break;
    case kUltraButtonId:
      // Ultra passes 5, not 4: the numbers do not simply follow the order of the buttons.
      ApplyPreset(5);
      break;
    case kDefaultButtonId:
      OnDefaultClicked();
      break;
    case kAdvancedButtonId:
      if (AdvancedSheetOpen) CloseAdvancedSheet();
      else OpenAdvancedSheet();
      break;
    case kOptionsOkId: {
      // A copy, so that the batch and the failure message name the same file even if
      // CurrentIniPath changes in between.
      const std::wstring prefs = CurrentIniPath;
      BeginIniBatch(prefs);
      WriteDisplaySettings();
      WriteAdvancedSettings();
      // One result covers both writers. A failed save is reported, but the dialog still closes
      // afterwards.
      if (!EndIniBatch()) ShowSaveFailedMessage(OptionsDialog, prefs);
      // The box's loop may have ended the dialog already (a destroy from outside).
      if (OptionsDialogLive) CloseWithAdvancedSheet(false);
      break;
    }
    case kOptionsCancelId:
      CloseWithAdvancedSheet(false);
      break;
    default:
      break;
  }
}
}  // namespace

bool OpenOptionsDialog() {
  OpenDirect3D();
  OptionsOwner = MainWindow;
  OptionsDialog = platform::CreateModelessDialog(ModuleInstance, kOptionsTemplate, OptionsOwner,
                                                 OptionsDialogProc);
  OptionsDestroyedWhileBusy = false;
  // Without its dialog the panel must stay the owner and keep taking clicks.
  if (!OptionsDialog) {
    CloseDirect3D();
    return false;
  }
  MainWindow = OptionsDialog;
  OptionsDialogLive = true;
  ResolutionList = OptionsControl(kResolutionListId);
  AntiAliasingList = OptionsControl(kAntiAliasingListId);
  AnisotropyList = OptionsControl(kAnisotropyListId);
  platform::SetText(OptionsDialog, GameDisplayName + L" " + LoadLocalString(TEXT_OPTIONS));
  SetOptionsTexts();
  ReadDisplaySettings();
  DisplaySettings.aspect =
      AspectClassOf(static_cast<std::uint32_t>(DisplaySettings.width),
                    static_cast<std::uint32_t>(DisplaySettings.height));
  RefreshOptionsControls();
  ReadAdvancedSettings();
  Repaint(OptionsDialog);
  platform::ShowWindowNormally(OptionsDialog);
  // Opened from the panel while the start-up's unowned preset message is up, the dialog
  // would hide the box, which still waits for its OK.
  platform::RaiseMessageBoxes();
  return true;
}

// Does not close the advanced sheet, unlike OK, Cancel and a destroy message.
void CloseOptionsDialog() { EndOptionsDialog(false); }

void SetOptionsTexts() {
  for (const ControlText& text : kOptionsTexts)
    platform::SetText(OptionsControl(text.id), LoadLocalString(text.string));
}

// Returns 0 on every path, which leaves the dialog's default handling in place.
std::intptr_t OptionsDialogProc(platform::WindowHandle window, unsigned message,
                                std::uintptr_t wParam, std::intptr_t) {
  if (OptionsBusy) {
    // A destroy is ignored like everything else now, but not forgotten: the panel would
    // stay frozen and Direct3D loaded.
    if (message == platform::kMessageDestroy && window == OptionsDialog && OptionsDialogLive) {
      ForgetOptionsDialog();
      OptionsDestroyedWhileBusy = true;
    }
    return 0;
  }
  switch (message) {
    case platform::kMessageDestroy:
      // Not when the dialog's own end destroys it: that end has run already.
      if (window == OptionsDialog && OptionsDialogLive) CloseWithAdvancedSheet(true);
      break;
    case platform::kMessageActivate:
      Repaint(window);
      break;
    case platform::kMessageCommand: {
      const int id = platform::CommandId(wParam);
      // Commands sent while the dialog is still being created find the flag clear and are dropped.
      // The bounds are resource ids, so a new control numbered outside them would never reach
      // OnCommand.
      if (OptionsDialogLive && window == OptionsDialog && id >= IDC_OPTIONS_RESOLUTION && id <= IDC_OPTIONS_BORDERLESS)
        OnCommand(id, platform::CommandNotification(wParam));
      break;
    }
    default:
      break;
  }
  return 0;
}
