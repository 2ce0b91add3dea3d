// The keyboard of the model: one focus, the dialog manager's keys (tab stops, groups,
// the default button, Esc) and what lists, sliders and buttons do with their keys, as
// tests/platform shows Windows doing it.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/host/control.h"
#include "platform/host/dialog_input.h"
#include "platform/host/state.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace {
using namespace host::detail;

constexpr unsigned kKeyDown = 0x0100, kKeyUp = 0x0101, kChar = 0x0102;
constexpr unsigned kSysKeyDown = 0x0104, kSysKeyUp = 0x0105, kSysChar = 0x0106;
// A key-down's previous-state bit (a repeat), a key-up's two top bits, Alt's context bit.
constexpr std::intptr_t kDownBefore = std::intptr_t{1} << 30, kGoingUp = std::intptr_t{3} << 30,
                        kAltContext = std::intptr_t{1} << 29;
constexpr std::uint32_t kTabStop = 0x00010000, kGroup = 0x00020000;
// The low four bits of a button's style give its type: 0 and 1 are push buttons, so "<=
// kDefaultPushButton" leaves out a check box (3) or a group box (7).
constexpr std::uint32_t kButtonTypeMask = 0xF, kDefaultPushButton = 0x1;
constexpr int kKeyHome = 0x24, kKeyEnd = 0x23, kKeyPageUp = 0x21, kKeyPageDown = 0x22;

bool OfClass(const HostWindow& window, const wchar_t* lowerName) {
  return Lower(window.className) == lowerName;
}
bool IsPushButton(const HostWindow& window) {
  return OfClass(window, L"button") && (window.style & kButtonTypeMask) <= kDefaultPushButton;
}
// Lists and sliders use the arrows themselves; buttons leave them to the dialog.
bool WantsArrows(const HostWindow& window) {
  return OfClass(window, L"combobox") || OfClass(window, L"msctls_trackbar32");
}

// Shown and enabled up to the dialog.
bool Reachable(const HostWindow* control, const HostWindow* dialog) {
  // The walk stops short of the dialog, so its own flags do not count. A hidden page on the way up
  // makes its controls unreachable whatever their own flags say.
  for (const HostWindow* at = control; at && at != dialog; at = at->parent)
    if (!at->visible || !at->enabled) return false;
  return true;
}

// The dialog's controls in tab order; a child dialog (a sheet's page) is a part of it.
void Controls(HostWindow* dialog, std::vector<HostWindow*>& out) {
  // A child dialog adds its controls at the place where it stands and is not added itself.
  for (HostWindow* child : dialog->children) {
    if (child->className == L"#32770") Controls(child, out);
    else out.push_back(child);
  }
}

HostWindow* NextTabStop(HostWindow* dialog, HostWindow* from, bool previous) {
  std::vector<HostWindow*> all;
  Controls(dialog, all);
  if (all.empty()) return nullptr;
  const auto n = static_cast<long>(all.size());
  const auto at = std::find(all.begin(), all.end(), from);
  // A null or unlisted from starts one step outside the wanted end: forward from n - 1 reaches 0
  // first, backward from 0 reaches n - 1.
  long start = at == all.end() ? (previous ? 0 : n - 1) : at - all.begin();
  for (long step = 1; step <= n; ++step) {
    // A negative remainder stays negative in C++, hence the added n: with n = 5 and start 0, one
    // step back gives -1, then 4.
    HostWindow* candidate = all[static_cast<std::size_t>(((start + (previous ? -step : step)) % n + n) % n)];
    if ((candidate->style & kTabStop) && Reachable(candidate, dialog)) return candidate;
  }
  // Step n has tried the start itself again, so a lone tab stop keeps the focus; null means no
  // control qualifies.
  return nullptr;
}

// A group runs from a control with the group style to the next one, among siblings.
HostWindow* NextInGroup(HostWindow* dialog, HostWindow* from, bool previous) {
  if (!from->parent) return from;
  const std::vector<HostWindow*>& siblings = from->parent->children;
  const auto at = static_cast<long>(std::find(siblings.begin(), siblings.end(), from) - siblings.begin());
  // With the group style on siblings 0 and 3 of six and from at 4, first becomes 3 and end 6. If
  // from and the siblings before it lack the style, the group starts at 0.
  long first = at, end = at + 1;
  while (first > 0 && !(siblings[static_cast<std::size_t>(first)]->style & kGroup)) --first;
  while (end < static_cast<long>(siblings.size()) && !(siblings[static_cast<std::size_t>(end)]->style & kGroup)) ++end;
  const long size = end - first;
  for (long step = 1; step < size; ++step) {
    // Wraps inside the group: in 3 to 5, one step back from 3 gives offset (0 - 1) % 3 + 3 = 2, so
    // index 5.
    const long index = first + ((at - first + (previous ? -step : step)) % size + size) % size;
    HostWindow* candidate = siblings[static_cast<std::size_t>(index)];
    if (Reachable(candidate, dialog)) return candidate;
  }
  return from;
}

void Command(HostWindow* control) {
  if (!control->parent) return;
  // Sent to the control's own parent, so a button on a page reports to the page and not to the
  // sheet.
  DeliverMessage(control->parent, platform::kMessageCommand,
                 platform::PackCommand(control->id, platform::kNotifyButtonClicked),
                 reinterpret_cast<std::intptr_t>(control));
}

HostWindow* DefaultButton(HostWindow* dialog) {
  std::vector<HostWindow*> all;
  Controls(dialog, all);
  for (HostWindow* control : all)
    if (OfClass(*control, L"button") && (control->style & kButtonTypeMask) == kDefaultPushButton &&
        Reachable(control, dialog))
      return control;
  return nullptr;
}

void NotifySelection(HostWindow* list) {
  DeliverMessage(list->parent, platform::kMessageCommand,
                 platform::PackCommand(list->id, platform::kNotifyListSelectionChanged),
                 reinterpret_cast<std::intptr_t>(list));
}

// A closed drop-down list: the arrows step, Home and End go to the ends, a letter finds
// the next entry that begins with it, from the one after the selection round to it.
void ListKey(HostWindow* list, unsigned message, std::uintptr_t key) {
  const int count = static_cast<int>(list->items.size());
  // An empty list has no entry to select, and the remainder below would divide by zero.
  if (count == 0) return;
  int wanted = list->selected;
  if (message == kKeyDown) {
    const int key32 = static_cast<int>(key);
    // Clamped, not wrapped. With selected at -1 both directions give 0, the first entry.
    if (key32 == platform::kKeyUp || key32 == platform::kKeyLeft) wanted = std::max(0, list->selected - 1);
    else if (key32 == platform::kKeyDown || key32 == platform::kKeyRight) wanted = std::min(count - 1, list->selected + 1);
    else if (key32 == kKeyHome) wanted = 0;
    else if (key32 == kKeyEnd) wanted = count - 1;
  } else if (message == kChar && key > L' ') {
    const std::wstring letter = Lower(std::wstring(1, static_cast<wchar_t>(key)));
    for (int step = 1; step <= count; ++step) {
      // With three entries and selected at -1, step 1 gives (-1 + 1 + 3) % 3 = 0. From a selected
      // entry the last step comes back to it, so a sole match changes nothing.
      const int index = (list->selected + step + count) % count;
      const std::wstring& text = list->items[static_cast<std::size_t>(index)].text;
      if (!text.empty() && Lower(text.substr(0, 1)) == letter) {
        wanted = index;
        break;
      }
    }
  }
  // No notice goes out unless the selection moves, as with Up on the first entry. It is stored
  // before the notice, so the handler reads the new one.
  if (wanted == list->selected || wanted < 0) return;
  list->selected = wanted;
  NotifySelection(list);
}

// The arrows move by one, the page keys by a fifth of the range, Home and End to the ends.
void SliderKey(HostWindow* slider, std::uintptr_t key) {
  const int range = slider->sliderMax - slider->sliderMin;
  // A range of 100 pages by 20; a range of 3 gives 3 / 5 = 0, raised to 1 so that the key still
  // moves.
  const int page = std::max(1, range / 5);
  int position = slider->sliderPos;
  switch (static_cast<int>(key)) {
    case platform::kKeyLeft: case platform::kKeyUp: position -= 1; break;
    case platform::kKeyRight: case platform::kKeyDown: position += 1; break;
    case kKeyPageUp: position -= page; break;
    case kKeyPageDown: position += page; break;
    case kKeyHome: position = slider->sliderMin; break;
    case kKeyEnd: position = slider->sliderMax; break;
    default: return;
  }
  host::DragSlider(slider, position);
}
HostWindow* TopOf(HostWindow* window) {
  while (window->parent) window = window->parent;
  return window;
}

// The focus a dialog had comes back to it when it is activated again.
void FocusOn(HostWindow* window) {
  HostWindow* saved = FindWindow(window->savedFocus);
  HostWindow* first = NextTabStop(window, nullptr, false);
  SetFocusTo(saved && IsWithin(saved, window) && Reachable(saved, window) ? saved
             : first                                                       ? first
                                                                           : window);
}


// The case the dialog manager ignores in a mnemonic, for the scripts of the texts: Latin
// (with Latin-1 and the Extended-A pairs) and Cyrillic.
wchar_t Folded(wchar_t c) {
  const auto in = [c](int first, int last) { return c >= first && c <= last; };
  if (in('A', 'Z') || (in(0xC0, 0xDE) && c != 0xD7) || in(0x410, 0x42F)) return static_cast<wchar_t>(c + 0x20);
  if (in(0x400, 0x40F)) return static_cast<wchar_t>(c + 0x50);
  const bool evenUpper = in(0x100, 0x137) || in(0x14A, 0x177);
  const bool oddUpper = in(0x139, 0x148) || in(0x179, 0x17E);
  if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return static_cast<wchar_t>(c + 1);
  return c;
}

// The letter after a single ampersand, which the control draws underlined; 0 for none.
wchar_t MnemonicOf(const HostWindow& control) {
  constexpr std::uint32_t kStaticTypeMask = 0x1F, kStaticBitmap = 0xE, kNoPrefix = 0x80;
  if (OfClass(control, L"static") &&
      ((control.style & kStaticTypeMask) == kStaticBitmap || (control.style & kNoPrefix)))
    return 0;
  if (!OfClass(control, L"static") && !OfClass(control, L"button")) return 0;
  const std::wstring& text = control.text;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == L'&') {
      if (text[i + 1] != L'&') return text[i + 1];
      ++i;
    }
  return 0;
}

bool ActsAsLabel(const HostWindow& control) {
  constexpr std::uint32_t kGroupBox = 0x7;
  return OfClass(control, L"static") || (control.style & kButtonTypeMask) == kGroupBox;
}
}  // namespace

namespace host::detail {

void SetFocusTo(HostWindow* window) {
  HostWindow* old = FindWindow(S().focus);
  if (old && old != window) old->pushed = false;
  S().focus = window;
  if (window && window != old) S().focusEvents.push_back(window);
}

bool IsWithin(const HostWindow* window, const HostWindow* ancestor) {
  for (const HostWindow* at = window; at; at = at->parent)
    if (at == ancestor) return true;
  return false;
}

void ActivateWindow(HostWindow* window) {
  HostWindow* old = FindWindow(S().focus);
  // A child window is not activated by itself, and a window that already holds the focus keeps the
  // control it is on.
  if (window->parent || (old && IsWithin(old, window))) return;
  // Saved before FocusOn overwrites the focus; FocusOn reads it when this top window is activated
  // again.
  if (old) TopOf(old)->savedFocus = old;
  FocusOn(window);
}

void FocusLeaves(HostWindow* window) {
  HostWindow* focus = FindWindow(S().focus);
  if (!focus || !IsWithin(focus, window)) return;
  HostWindow* top = TopOf(window);
  if (top != window) {
    SetFocusTo(top);
    return;
  }
  HostWindow* owner = FindWindow(window->owner);
  SetFocusTo(nullptr);
  if (owner) FocusOn(owner);
}

void ControlKeyProcessing(HostWindow* control, unsigned message, std::uintptr_t wParam) {
  if (OfClass(*control, L"combobox")) {
    ListKey(control, message, wParam);
  } else if (OfClass(*control, L"msctls_trackbar32")) {
    if (message == kKeyDown) SliderKey(control, wParam);
  } else if (OfClass(*control, L"button") && static_cast<int>(wParam) == platform::kKeySpace) {
    // The space bar pushes a button down; it clicks when the bar comes back up, if it
    // went down there.
    if (message == kKeyDown) control->pushed = true;
    if (message == kKeyUp && std::exchange(control->pushed, false)) host::ClickControl(control);
  }
}

bool DialogKeyDown(HostWindow* dialog, int cancelId, std::uintptr_t key) {
  HostWindow* focus = FindWindow(S().focus);
  const bool shift = (S().keyModifiers & host::kShift) != 0;
  switch (static_cast<int>(key)) {
    case platform::kKeyTab:
      if (HostWindow* next = NextTabStop(dialog, focus, shift)) SetFocusTo(next);
      return true;
    case platform::kKeyLeft: case platform::kKeyUp: case platform::kKeyRight: case platform::kKeyDown:
      if (!focus || focus == dialog || WantsArrows(*focus)) return false;
      SetFocusTo(NextInGroup(dialog, focus,
                             key == static_cast<std::uintptr_t>(platform::kKeyLeft) ||
                                 key == static_cast<std::uintptr_t>(platform::kKeyUp)));
      return true;
    case platform::kKeyReturn:
      // A push button with the focus is the default one while it has it.
      if (focus && focus != dialog && IsPushButton(*focus)) Command(focus);
      else if (HostWindow* button = DefaultButton(dialog)) Command(button);
      else DeliverMessage(dialog, platform::kMessageCommand, platform::PackCommand(1, 0), 0);
      return true;
    case platform::kKeyEscape: {
      HostWindow* cancel = cancelId ? FindWindow(platform::DialogItem(dialog, cancelId)) : nullptr;
      if (cancelId && cancel && Reachable(cancel, dialog)) Command(cancel);
      else if (!cancelId)
        DeliverMessage(dialog, platform::kMessageCommand,
                       platform::PackCommand(platform::kCommandCancel, 0), 0);
      return true;
    }
    default:
      return false;
  }
}

bool DialogCharacter(HostWindow* dialog, unsigned message, wchar_t character) {
  HostWindow* focus = FindWindow(S().focus);
  // A list takes its letters itself; with Alt a letter is a mnemonic wherever the focus is.
  if (message == kChar && focus && OfClass(*focus, L"combobox")) return false;
  if (message != kChar && message != kSysChar) return false;
  std::vector<HostWindow*> all;
  Controls(dialog, all);
  for (HostWindow* control : all) {
    const wchar_t mnemonic = MnemonicOf(*control);
    if (!mnemonic || Folded(mnemonic) != Folded(character) || !Reachable(control, dialog)) continue;
    // A label's mnemonic is the next control's; a button's presses it, with the focus.
    if (ActsAsLabel(*control)) {
      if (HostWindow* next = NextTabStop(dialog, control, false)) SetFocusTo(next);
    } else {
      host::ClickControl(control);
    }
    return true;
  }
  return false;
}

std::wstring WithoutMnemonicMark(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace host::detail

namespace host {

namespace {
void QueueStroke(unsigned message, int key, std::intptr_t lParam, unsigned modifiers) {
  S().queue.push_back({nullptr, message, static_cast<std::uintptr_t>(key), lParam, InputKind::Key,
                       {}, modifiers});
}

// The character the key makes, as the loop's translation gives it: a letter, a digit, the
// space bar. Ctrl with a letter makes a control character, which nothing here uses.
wchar_t CharacterOf(int key, unsigned modifiers, wchar_t character) {
  if (modifiers & kControl) return 0;
  if (character) return character;
  const bool letter = key >= 'A' && key <= 'Z';
  if (letter) return static_cast<wchar_t>(modifiers & kShift ? key : key - 'A' + 'a');
  return (key >= '0' && key <= '9') || key == platform::kKeySpace ? static_cast<wchar_t>(key) : 0;
}

// With Alt held the key comes as a system key and its character as a system character.
void QueueDown(int key, unsigned modifiers, wchar_t character, bool repeat) {
  const bool alt = (modifiers & kAlt) != 0;
  const std::intptr_t bits = 1 | (repeat ? kDownBefore : 0) | (alt ? kAltContext : 0);
  QueueStroke(alt ? kSysKeyDown : kKeyDown, key, bits, modifiers);
  if (const wchar_t made = CharacterOf(key, modifiers, character))
    QueueStroke(alt ? kSysChar : kChar, made, bits, modifiers);
}

void QueueUp(int key, unsigned modifiers) {
  const bool alt = (modifiers & kAlt) != 0;
  QueueStroke(alt ? kSysKeyUp : kKeyUp, key,
              1 | kGoingUp | (alt ? kAltContext : 0), modifiers);
}
}  // namespace

void QueueKey(int key, unsigned modifiers, wchar_t character) {
  QueueDown(key, modifiers, character, false);
  QueueUp(key, modifiers);
}

void QueueHeldKey(int key, int repeats, unsigned modifiers) {
  QueueDown(key, modifiers, 0, false);
  for (int i = 0; i < repeats; ++i) QueueDown(key, modifiers, 0, true);
  QueueUp(key, modifiers);
}

std::vector<platform::WindowHandle> FocusEvents() {
  return {S().focusEvents.begin(), S().focusEvents.end()};
}

platform::WindowHandle FocusedWindow() { return FindWindow(S().focus); }

// The accessibility layer's roles.
constexpr int kRoleDialog = 0x12, kRoleGraphic = 0x28, kRoleText = 0x29, kRolePushButton = 0x2B,
              kRoleCheckBox = 0x2C, kRoleComboBox = 0x2E, kRoleSlider = 0x33, kRoleGrouping = 0x14;

namespace {
bool ReadByItsLabel(const HostWindow& window) {
  return window.parent && (OfClass(window, L"combobox") || OfClass(window, L"msctls_trackbar32"));
}

// The text label just before a list or slider in the template, which names it.
const HostWindow* LabelOf(const HostWindow& window) {
  const auto& siblings = window.parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), &window);
  if (at == siblings.begin() || at == siblings.end()) return nullptr;
  const HostWindow* label = *(at - 1);
  constexpr std::uint32_t kStaticTypeMask = 0x1F, kStaticBitmap = 0xE;
  if (!OfClass(*label, L"static") || (label->style & kStaticTypeMask) == kStaticBitmap) return nullptr;
  return label;
}
}  // namespace

std::wstring AccessibleName(platform::WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return L"";
  if (!ReadByItsLabel(*found))
    return found->buttonRole ? found->text : WithoutMnemonicMark(found->text);
  const HostWindow* label = LabelOf(*found);
  return label ? WithoutMnemonicMark(label->text) : L"";
}

unsigned AccessibleState(platform::WindowHandle window) {
  constexpr unsigned kUnavailable = 0x1, kFocused = 0x4, kChecked = 0x10, kDefault = 0x100,
                     kInvisible = 0x8000, kFocusable = 0x100000;
  HostWindow* found = FindWindow(window);
  if (!found) return 0;
  unsigned state = 0;
  for (const HostWindow* at = found; at; at = at->parent)
    if (!at->enabled) state |= kUnavailable;
  if (!platform::IsWindowShown(window)) state |= kInvisible;
  if (found == FindWindow(S().focus)) state |= kFocused;
  const bool button = OfClass(*found, L"button");
  const std::uint32_t type = found->style & kButtonTypeMask;
  if (button && type != 0x7 && found->checked) state |= kChecked;
  if (button && type == kDefaultPushButton) state |= kDefault;
  if ((button && type != 0x7) || ReadByItsLabel(*found)) state |= kFocusable;
  return state;
}

std::wstring AccessibleValue(platform::WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return L"";
  if (OfClass(*found, L"msctls_trackbar32")) return std::to_wstring(found->sliderPos);
  if (OfClass(*found, L"combobox") && found->selected >= 0)
    return found->items[static_cast<std::size_t>(found->selected)].text;
  return L"";
}

std::wstring AccessibleShortcut(platform::WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return L"";
  const HostWindow* named = ReadByItsLabel(*found) ? LabelOf(*found) : found;
  const wchar_t mnemonic = named ? MnemonicOf(*named) : 0;
  return mnemonic ? std::wstring(L"Alt+") + mnemonic : L"";
}

int AccessibleRole(platform::WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return 0;
  if (found->buttonRole) return kRolePushButton;
  if (found->className == L"#32770") return kRoleDialog;
  if (OfClass(*found, L"combobox")) return kRoleComboBox;
  if (OfClass(*found, L"msctls_trackbar32")) return kRoleSlider;
  if (OfClass(*found, L"static")) {
    constexpr std::uint32_t kStaticTypeMask = 0x1F, kStaticBitmap = 0xE;
    return (found->style & kStaticTypeMask) == kStaticBitmap ? kRoleGraphic : kRoleText;
  }
  if (OfClass(*found, L"button")) {
    const std::uint32_t type = found->style & kButtonTypeMask;
    if (type == 0x7) return kRoleGrouping;
    // Types other than 0, 1 and 7 count as check boxes, 0x3 among them.
    return type <= kDefaultPushButton ? kRolePushButton : kRoleCheckBox;
  }
  return 0;
}

}  // namespace host
