// Property sheets of the model: a top-level window with tabs, OK and Cancel, and the
// pages as children, created when first selected. OK and the close box notify the
// pages as the common controls do; an ended sheet goes at the next loop run.
#include "platform/property_sheet.h"

#include <algorithm>

#include "platform/host/control.h"
#include "platform/host/state.h"

namespace {
using namespace host::detail;

constexpr unsigned kEndSheet = 0x8000 + 0x3A1;
constexpr int kTabsId = 0x3020;
constexpr int kMargin = 7, kTabsTop = 24, kButtonWidth = 75, kButtonHeight = 23;

// What lParam points to in a kMessageNotify. NotificationCode casts it back to this type, so both
// ends must agree on it.
struct Notification {
  platform::WindowHandle from;
  std::uintptr_t id;
  unsigned code;
};

std::intptr_t Notify(HostWindow* sheet, HostWindow* page, unsigned code) {
  // Lives on the stack until DeliverMessage returns, so a handler must not keep the pointer.
  Notification header{sheet, 0, code};
  return DeliverMessage(page, platform::kMessageNotify, 0, reinterpret_cast<std::intptr_t>(&header));
}

void NotifyAll(HostWindow* sheet, unsigned code) {
  // Works on a copy and looks up both windows before each call, because a handler may destroy a
  // page or the sheet. Pages not yet created are null and drop out.
  for (HostWindow* page : std::vector<HostWindow*>(sheet->sheet->pages))
    if (FindWindow(page) && FindWindow(sheet)) Notify(sheet, page, code);
}

HostWindow* CurrentPage(HostWindow* sheet) {
  const int current = sheet->sheet->current;
  return current < 0 ? nullptr : FindWindow(sheet->sheet->pages[static_cast<std::size_t>(current)]);
}

void Select(HostWindow* sheet, int index) {
  SheetState& state = *sheet->sheet;
  if (index < 0 || index >= static_cast<int>(state.templates.size())) return;
  const std::size_t at = static_cast<std::size_t>(index);
  if (!FindWindow(state.pages[at])) {
    HostWindow* page = CreateFromTemplate(state.templates[at], state.module, sheet,
                                          state.pageHandler, 0);
    if (!page) return;
    page->rect = {kMargin + 4, kTabsTop + 4, kMargin + 4 + (page->rect.right - page->rect.left),
                  kTabsTop + 4 + (page->rect.bottom - page->rect.top)};
    page->visible = false;
    // The pages come first in the tab order, then the sheet's buttons and its tabs.
    auto& children = sheet->children;
    children.erase(std::remove(children.begin(), children.end(), page), children.end());
    children.insert(children.begin(), page);
    state.pages[at] = page;
  }
  if (HostWindow* old = CurrentPage(sheet); old && old != state.pages[at]) {
    Notify(sheet, old, platform::kNotifyKillActive);
    old->visible = false;
    // A control of a page that goes out of sight hands the focus to the tabs.
    if (HostWindow* focus = FindWindow(S().focus); focus && IsWithin(focus, old))
      SetFocusTo(FindWindow(platform::DialogItem(sheet, kTabsId)));
  }
  state.current = index;
  state.pages[at]->visible = true;
  Notify(sheet, state.pages[at], platform::kNotifySetActive);
}
}  // namespace

namespace host::detail {
bool SheetDefaultProcessing(HostWindow* sheet, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
  (void)lParam;
  const int command = static_cast<int>(wParam & 0xFFFF);
  if (message == kEndSheet) {
    platform::DestroyWindowNow(sheet);
  } else if (message == platform::kMessageCommand && command == platform::kSheetOk) {
    // The shown page first hears that it is being left, then the created pages get Apply. This
    // branch does not end the sheet; that takes EndPropertySheet.
    if (HostWindow* page = CurrentPage(sheet)) Notify(sheet, page, platform::kNotifyKillActive);
    NotifyAll(sheet, platform::kNotifyApply);
  } else if (message == platform::kMessageClose ||
             (message == platform::kMessageCommand && command == platform::kSheetCancel)) {
    HostWindow* page = CurrentPage(sheet);
    // A nonzero answer keeps the sheet as it is: the message counts as handled and no page gets
    // Reset.
    if (page && Notify(sheet, page, platform::kNotifyQueryCancel)) return true;
    NotifyAll(sheet, platform::kNotifyReset);
  } else {
    return false;
  }
  return true;
}
}  // namespace host::detail

namespace platform {

unsigned NotificationCode(std::intptr_t lParam) {
  return lParam ? reinterpret_cast<const Notification*>(lParam)->code : 0;
}

WindowHandle CreatePropertySheet(ModuleHandle module, WindowHandle owner,
                                 const std::wstring& caption, const std::vector<SheetPage>& pages,
                                 DialogHandler pageHandler, SheetPrepared prepared) {
  int pageWidth = 0, pageHeight = 0;
  for (const SheetPage& page : pages) {
    int width = 0, height = 0;
    // Sizes are read before a window is made, so a missing template fails with nothing to undo.
    if (!TemplateSize(page.templateId, width, height)) return nullptr;
    pageWidth = std::max(pageWidth, width);
    pageHeight = std::max(pageHeight, height);
  }
  if (pages.empty()) return nullptr;
  // S().windows owns the sheet; the raw pointer stays good when the container grows, since the
  // object is on the heap.
  S().windows.push_back(std::make_unique<HostWindow>());
  HostWindow* sheet = S().windows.back().get();
  sheet->className = L"#32770";
  sheet->style = 0x80000000 | 0x00C00000 | 0x00080000;  // pop-up, caption, system menu
  sheet->exStyle = 0x00010000 | 0x1;                     // control parent, modal frame
  sheet->owner = FindWindow(owner);
  sheet->text = caption;
  // If the largest page is 200 by 100, the width is 200 + 14 + 8 = 222, buttonsTop is 24 + 100 + 8
  // + 7 = 139 and the height is 139 + 23 + 7 = 169.
  const int width = pageWidth + 2 * kMargin + 8;
  const int buttonsTop = kTabsTop + pageHeight + 8 + kMargin;
  sheet->rect = {0, 0, width, buttonsTop + kButtonHeight + kMargin};
  sheet->sheet = std::make_unique<SheetState>();
  SheetState& state = *sheet->sheet;
  state.module = module;
  state.pageHandler = pageHandler;
  for (const SheetPage& page : pages) state.templates.push_back(page.templateId);
  state.pages.assign(pages.size(), nullptr);

  HostWindow* tabs = NewControl(sheet, kTabsId, L"SysTabControl32", L"",
                                {kMargin, kMargin, width - kMargin, buttonsTop - kMargin});
  for (const SheetPage& page : pages) tabs->items.push_back({page.title, 0});
  const int cancelLeft = width - kMargin - kButtonWidth;
  const int okLeft = cancelLeft - kMargin - kButtonWidth;
  HostWindow* ok = NewControl(sheet, kSheetOk, L"Button", L"OK",
                              {okLeft, buttonsTop, okLeft + kButtonWidth, buttonsTop + kButtonHeight});
  HostWindow* cancel = NewControl(sheet, kSheetCancel, L"Button", L"Cancel",
                                  {cancelLeft, buttonsTop, cancelLeft + kButtonWidth, buttonsTop + kButtonHeight});
  constexpr std::uint32_t kTabStop = 0x00010000, kDefaultPushButton = 0x1;
  tabs->style |= kTabStop;
  ok->style |= kTabStop | kDefaultPushButton;
  cancel->style |= kTabStop;
  // The tabs were made first and so stand at the front; they go to the end of the tab order. This
  // must come before Select, which puts a page at the front.
  sheet->children.erase(sheet->children.begin());
  sheet->children.push_back(tabs);

  Select(sheet, 0);
  // Runs after Select, so prepared can reach the first page. A page's handler or prepared itself
  // may destroy the sheet, hence the lookups around the call.
  if (prepared && FindWindow(sheet)) prepared(sheet);
  if (!FindWindow(sheet)) return nullptr;
  ShowWindowNormally(sheet);
  return sheet;
}

void SelectSheetPage(WindowHandle sheet, int index) {
  HostWindow* found = FindWindow(sheet);
  if (found && found->sheet) Select(found, index);
}

WindowHandle SheetPageWindow(WindowHandle sheet, int index) {
  HostWindow* found = FindWindow(sheet);
  if (!found || !found->sheet || index < 0 ||
      index >= static_cast<int>(found->sheet->pages.size()))
    return nullptr;
  return FindWindow(found->sheet->pages[static_cast<std::size_t>(index)]);
}

bool SheetLive(WindowHandle sheet) {
  HostWindow* found = FindWindow(sheet);
  return found && found->sheet && found->sheet->live;
}

void EndPropertySheet(WindowHandle sheet) {
  if (!SheetLive(sheet)) return;
  HostWindow* found = FindWindow(sheet);
  // Cleared first, so a second call returns at once. The window is hidden now and destroyed later
  // through the posted message, as the call may come from one of its own handlers.
  found->sheet->live = false;
  found->visible = false;
  PostWindowMessage(sheet, kEndSheet, 0, 0);
}

bool SheetTakesMessage(WindowHandle sheet, const QueuedMessage& message) {
  HostWindow* found = FindWindow(sheet);
  if (!found || !found->sheet) return false;
  // Ctrl+Tab and Ctrl+Page Down to the next page, Ctrl+Shift+Tab and Ctrl+Page Up back.
  constexpr int kPageUp = 0x21, kPageDown = 0x22;
  const int key = KeyPressedIn(message, sheet);
  if ((key == kKeyTab || key == kPageUp || key == kPageDown) && (S().keyModifiers & host::kControl)) {
    const int count = static_cast<int>(found->sheet->templates.size());
    const bool back = key == kPageUp || (key == kKeyTab && (S().keyModifiers & host::kShift));
    Select(found, (found->sheet->current + (back ? count - 1 : 1)) % count);
    return true;
  }
  return DialogTakesMessage(sheet, 0, message);
}

}  // namespace platform

namespace host {

std::vector<std::wstring> SheetTabTitles(platform::WindowHandle sheet) {
  std::vector<std::wstring> titles;
  // A sheet without the tabs control gives an empty list.
  if (HostWindow* tabs = FindWindow(platform::DialogItem(sheet, kTabsId)))
    for (const ListEntry& tab : tabs->items) titles.push_back(tab.text);
  return titles;
}

}  // namespace host
