#pragma once
// The video options dialog (template 109).
#include <cstdint>

#include "options/options_controls.h"
#include "platform/types.h"

// False when the dialog cannot be made; nothing then stays loaded and the panel keeps
// owning the message boxes.
bool OpenOptionsDialog();
void CloseOptionsDialog();
void SetOptionsTexts();
std::intptr_t OptionsDialogProc(platform::WindowHandle window, unsigned message,
                                std::uintptr_t wParam, std::intptr_t lParam);
