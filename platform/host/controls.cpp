// Check boxes, list emptying and the list's prefix search in the window model.
#include "platform/controls.h"

#include "platform/host/dialog_input.h"
#include "platform/host/state.h"
#include "platform/windows_ui.h"

namespace {
using namespace host::detail;

constexpr std::uint32_t kButtonTypeMask = 0xF, kAutoCheckBox = 0x3, kCheckBox = 0x2;
constexpr unsigned kNotifyDropDown = 7, kNotifyCloseUp = 8, kNotifySelectionEndOk = 9;

bool IsOfClass(const HostWindow& window, const wchar_t* lowerName) {
  return Lower(window.className) == lowerName;
}
HostWindow* List(platform::WindowHandle handle) {
  HostWindow* found = FindWindow(handle);
  return found && IsOfClass(*found, L"combobox") ? found : nullptr;
}
HostWindow* CheckBox(platform::WindowHandle handle) {
  HostWindow* found = FindWindow(handle);
  if (!found || !IsOfClass(*found, L"button")) return nullptr;
  const std::uint32_t type = found->style & kButtonTypeMask;
  return type == kAutoCheckBox || type == kCheckBox ? found : nullptr;
}

// A player reaches only what is shown and enabled, its dialog included.
bool Reachable(HostWindow* control) {
  for (HostWindow* at = control; at; at = at->parent)
    if (!at->visible || !at->enabled) return false;
  return true;
}

void Notify(HostWindow* control, unsigned code) {
  if (!FindWindow(control) || !control->parent) return;
  platform::SendWindowMessage(control->parent, platform::kMessageCommand,
                              platform::PackCommand(control->id, code),
                              reinterpret_cast<std::intptr_t>(control));
}
}  // namespace

namespace platform {

void ListClear(WindowHandle list) {
  if (HostWindow* found = List(list)) {
    found->items.clear();
    found->selected = -1;
  }
}

// Letters compare without case (the launcher's prefixes are digits, "x" and the texts
// of its own entries); an empty text matches nothing, as the list under Wine shows.
int ListSelectPrefix(WindowHandle list, const std::wstring& prefix) {
  HostWindow* found = List(list);
  if (!found || prefix.empty()) return -1;
  const std::wstring wanted = Lower(prefix);
  for (std::size_t i = 0; i < found->items.size(); ++i) {
    if (Lower(found->items[i].text).compare(0, wanted.size(), wanted) == 0) {
      found->selected = static_cast<int>(i);
      return found->selected;
    }
  }
  return -1;
}

void SetChecked(WindowHandle checkBox, bool checked) {
  if (HostWindow* found = CheckBox(checkBox)) found->checked = checked;
}

bool IsChecked(WindowHandle checkBox) {
  HostWindow* found = CheckBox(checkBox);
  return found && found->checked;
}

bool IsEnabled(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  return found && found->enabled;
}

}  // namespace platform

namespace host {

bool ClickControl(platform::WindowHandle control) {
  HostWindow* found = FindWindow(control);
  if (!found || !Reachable(found)) return false;
  // A button takes the focus when the mouse goes down on it.
  SetFocusTo(found);
  if (CheckBox(found) && (found->style & kButtonTypeMask) == kAutoCheckBox)
    found->checked = !found->checked;
  Notify(found, platform::kNotifyButtonClicked);
  return true;
}

bool PickListEntry(platform::WindowHandle list, int index) {
  HostWindow* found = List(list);
  if (!found || !Reachable(found) || index < 0 ||
      index >= static_cast<int>(found->items.size()))
    return false;
  SetFocusTo(found);
  Notify(found, kNotifyDropDown);
  if (!FindWindow(found)) return true;
  found->selected = index;
  Notify(found, platform::kNotifyListSelectionChanged);
  Notify(found, kNotifyCloseUp);
  Notify(found, kNotifySelectionEndOk);
  return true;
}

}  // namespace host
