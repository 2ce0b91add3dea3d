/*
 * Holds the dialog state that the handlers and the list code share, and looks a control up only
 * while the dialog is live.
 */
#include "options/options_controls.h"

#include "platform/windows_ui.h"

platform::WindowHandle OptionsDialog = nullptr;
platform::WindowHandle ResolutionList = nullptr;
platform::WindowHandle AntiAliasingList = nullptr;
platform::WindowHandle AnisotropyList = nullptr;
bool OptionsBusy = false;
bool OptionsDialogLive = false;
bool OptionsDestroyedWhileBusy = false;

platform::WindowHandle OptionsControl(int id) {
  return OptionsDialogLive ? platform::DialogItem(OptionsDialog, id) : nullptr;
}

