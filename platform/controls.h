#pragma once
// What the Options dialog's handlers need of its controls beyond windows_ui.h: emptying
// a list, the list's own prefix search, check marks, command notifications.
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// Notification codes of a command message (its first parameter's high half).
constexpr unsigned kNotifyButtonClicked = 0;
constexpr unsigned kNotifyListSelectionChanged = 1;
constexpr std::uintptr_t PackCommand(int id, unsigned notification) {
  return (static_cast<std::uintptr_t>(notification & 0xFFFF) << 16) |
         static_cast<std::uintptr_t>(id & 0xFFFF);
}
constexpr int CommandId(std::uintptr_t wParam) { return static_cast<int>(wParam & 0xFFFF); }
constexpr unsigned CommandNotification(std::uintptr_t wParam) {
  return static_cast<unsigned>((wParam >> 16) & 0xFFFF);
}

// Removes every entry; nothing is selected afterwards.
void ListClear(WindowHandle list);
// The list's own search: selects the first entry from the top whose text begins with
// the given text, ignoring case, and returns its index. Without a match it returns -1
// and leaves the selection as it was.
int ListSelectPrefix(WindowHandle list, const std::wstring& prefix);

void SetChecked(WindowHandle checkBox, bool checked);
bool IsChecked(WindowHandle checkBox);
bool IsEnabled(WindowHandle window);

}  // namespace platform
