// The mnemonic a typed character stands for, in the case the control's text writes it.
#pragma once

#include <windows.h>

namespace platform::win32 {

// For a character message (with Alt, or one the focused control takes no letters for)
// that matches, whatever its case, the mnemonic of a shown control of the dialog, the
// character becomes the one the text has: Wine's dialog manager ignores the case of
// Latin letters only, so a Cyrillic "о" from the keyboard would miss "&Оконный", as
// Windows finds it.
void GiveMnemonicItsCase(HWND dialog, MSG& msg);

}  // namespace platform::win32
