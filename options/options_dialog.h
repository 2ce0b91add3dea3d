#pragma once
// The video options dialog (template 109).
#include <cstdint>

#include "platform/types.h"

extern platform::WindowHandle OptionsDialog;  // keeps its last value after closing
extern platform::WindowHandle ResolutionList;
extern platform::WindowHandle AntiAliasingList;
extern platform::WindowHandle AnisotropyList;
// Set while the Default button's detection runs: the dialog then ignores its messages.
extern bool OptionsBusy;

void OpenOptionsDialog();
void CloseOptionsDialog();
void SetOptionsTexts();
std::intptr_t OptionsDialogProc(platform::WindowHandle window, unsigned message,
                                std::uintptr_t wParam, std::intptr_t lParam);
