/*
 * Drives combo boxes and check boxes by messages that return once the control has answered, so all
 * state stays in the control.
 */
#include "platform/controls.h"

#include <windows.h>

namespace platform {

namespace {
HWND W(WindowHandle window) { return static_cast<HWND>(window); }
}  // namespace

void ListClear(WindowHandle list) { SendMessageW(W(list), CB_RESETCONTENT, 0, 0); }

// Gives the index of the entry it selected, or -1 with the selection unchanged when none begins
// with prefix; case is ignored.
int ListSelectPrefix(WindowHandle list, const std::wstring& prefix) {
  // -1 as the start: from the first entry.
  return static_cast<int>(SendMessageW(W(list), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(prefix.c_str())));
}

void SetChecked(WindowHandle checkBox, bool checked) {
  SendMessageW(W(checkBox), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(WindowHandle checkBox) {
  // An indeterminate box also reads as false.
  return SendMessageW(W(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabled(WindowHandle window) { return IsWindowEnabled(W(window)) != FALSE; }

}  // namespace platform
