#include "options/options_dialog.h"

// The dialog comes with its own change; until then it never opens.
platform::WindowHandle OptionsDialog = nullptr;
platform::WindowHandle ResolutionList = nullptr;
platform::WindowHandle AntiAliasingList = nullptr;
platform::WindowHandle AnisotropyList = nullptr;
bool OptionsBusy = false;

void OpenOptionsDialog() {}
void CloseOptionsDialog() {}
void SetOptionsTexts() {}
std::intptr_t OptionsDialogProc(platform::WindowHandle, unsigned, std::uintptr_t, std::intptr_t) {
  return 0;
}
