#include "platform/property_sheet.h"

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstring>

#include "platform/win32/late_entry.h"
#include "platform/win32/mnemonics.h"

namespace platform {

namespace {
HWND W(WindowHandle window) { return static_cast<HWND>(window); }

// A live sheet carries this property; it goes when the sheet is ended or destroyed,
// so a handle that Windows hands to some later window never carries it.
constexpr wchar_t kLiveMark[] = L"Quorvex4.SheetLive";
// Holds the procedure the sheet had before SheetSubclass; kept on the window, so each sheet finds
// its own.
constexpr wchar_t kOldProcedure[] = L"Quorvex4.SheetProc";
constexpr UINT kEndSheet = WM_APP + 0x3A1;

// Carries the prepared function into SheetCallback, which is given no parameter of the caller's.
// It is cleared on use, and again after the sheet call in case the callback never came.
SheetPrepared pendingPrepared = nullptr;

HWND TabsOf(HWND sheet) {
  return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
}

// A turned page leaves no focus behind out of sight: the tabs take it, as Windows gives
// them it (Wine leaves it on the page that went).
void FocusOffHiddenPages(HWND sheet) {
  const HWND focus = GetFocus();
  if (!focus || !IsChild(sheet, focus)) return;
  const HWND current = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  for (HWND at = focus; at && at != sheet; at = GetParent(at)) {
    if (GetParent(at) != sheet) continue;
    wchar_t name[16] = {};
    GetClassNameW(at, name, 16);
    if (at != current && lstrcmpW(name, L"#32770") == 0) SetFocus(TabsOf(sheet));
    return;
  }
}

// Ctrl+Page Down and Ctrl+Page Up turn the pages as Ctrl+Tab does; Wine's sheet knows
// only Ctrl+Tab.
bool TurnedByPageKey(HWND sheet, const MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_NEXT && msg.wParam != VK_PRIOR) ||
      GetKeyState(VK_CONTROL) >= 0)
    return false;
  const int count = static_cast<int>(SendMessageW(TabsOf(sheet), TCM_GETITEMCOUNT, 0, 0));
  if (count <= 0) return true;
  const HWND current = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  const int at = static_cast<int>(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(current), 0));
  const int step = msg.wParam == VK_NEXT ? 1 : count - 1;
  SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>((at + step) % count), 0);
  return true;
}

LRESULT CALLBACK SheetSubclass(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(GetPropW(sheet, kOldProcedure));
  if (message == kEndSheet) {
    DestroyWindow(sheet);
    return 0;
  }
  if (message == WM_DESTROY) RemovePropW(sheet, kLiveMark);
  if (message == WM_NCDESTROY) {
    RemovePropW(sheet, kOldProcedure);
    SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  const LRESULT result = CallWindowProcW(old, sheet, message, wParam, lParam);
  // A click on a tab, or the arrows on the tabs, turned the page.
  if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE)
    FocusOffHiddenPages(sheet);
  return result;
}

int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM) {
  // Only at this notice is there a sheet window to mark and subclass.
  if (message != PSCB_INITIALIZED) return 0;
  SetPropW(sheet, kLiveMark, reinterpret_cast<HANDLE>(1));
  // Stored before the swap, since SheetSubclass looks it up on every message.
  SetPropW(sheet, kOldProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(sheet, GWLP_WNDPROC)));
  SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SheetSubclass));
  if (SheetPrepared prepared = pendingPrepared) {
    pendingPrepared = nullptr;
    prepared(sheet);
  }
  return 0;
}

// The handler rides in with the page description and lives in the page's user slot.
INT_PTR CALLBACK PageThunk(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG)
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
  auto handler = reinterpret_cast<DialogHandler>(GetWindowLongPtrW(page, DWLP_USER));
  // Messages such as WM_SETFONT come before WM_INITDIALOG, while the slot is still zero.
  if (!handler) return FALSE;
  return handler(page, message, wParam, lParam);
}
}  // namespace

unsigned NotificationCode(std::intptr_t lParam) {
  // The lParam must be that of a WM_NOTIFY, which points to an NMHDR.
  return lParam ? reinterpret_cast<const NMHDR*>(lParam)->code : 0;
}

WindowHandle CreatePropertySheet(ModuleHandle module, WindowHandle owner,
                                 const std::wstring& caption, const std::vector<SheetPage>& pages,
                                 DialogHandler pageHandler, SheetPrepared prepared) {
  using SheetFunction = INT_PTR(WINAPI*)(LPCPROPSHEETHEADERW);
  static const auto propertySheet =
      win32::LateFunction<SheetFunction>(L"comctl32.dll", "PropertySheetW");
  if (!propertySheet) return nullptr;
  // A page's controls are made when the page is first shown, long after this call.
  const HANDLE themed = win32::ThemedControlsContext();
  std::vector<PROPSHEETPAGEW> described(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    PROPSHEETPAGEW& page = described[i];
    page = {};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_USETITLE;
    if (themed != INVALID_HANDLE_VALUE) {
      page.dwFlags |= PSP_USEFUSIONCONTEXT;
      page.hActCtx = themed;
    }
    page.hInstance = static_cast<HINSTANCE>(module);
    page.pszTemplate = MAKEINTRESOURCEW(pages[i].templateId);
    page.pszTitle = pages[i].title.c_str();
    page.pfnDlgProc = PageThunk;
    page.lParam = reinterpret_cast<LPARAM>(pageHandler);
  }
  PROPSHEETHEADERW header = {};
  header.dwSize = sizeof(header);
  // PSH_MODELESS makes the call return the window instead of waiting for it to close;
  // PSH_PROPSHEETPAGE says that ppsp is an array of descriptions, not of page handles.
  header.dwFlags = PSH_MODELESS | PSH_NOAPPLYNOW | PSH_PROPSHEETPAGE | PSH_USECALLBACK;
  header.hwndParent = W(owner);
  header.hInstance = static_cast<HINSTANCE>(module);
  header.pszCaption = caption.c_str();
  header.nPages = static_cast<UINT>(described.size());
  header.nStartPage = 0;
  header.ppsp = described.data();
  header.pfnCallback = SheetCallback;
  pendingPrepared = prepared;
  win32::ThemedControls scope;
  const INT_PTR made = propertySheet(&header);
  pendingPrepared = nullptr;
  // Failure is -1, which must not pass for a handle.
  return made > 0 ? reinterpret_cast<WindowHandle>(made) : nullptr;
}

void SelectSheetPage(WindowHandle sheet, int index) {
  SendMessageW(W(sheet), PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

WindowHandle SheetPageWindow(WindowHandle sheet, int index) {
  return reinterpret_cast<WindowHandle>(
      SendMessageW(W(sheet), PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
}

bool SheetLive(WindowHandle sheet) {
  return sheet && IsWindow(W(sheet)) && GetPropW(W(sheet), kLiveMark) != nullptr;
}

void EndPropertySheet(WindowHandle sheet) {
  if (!SheetLive(sheet)) return;
  // With the mark gone, a second call returns at the check above and the message is posted once.
  RemovePropW(W(sheet), kLiveMark);
  ShowWindow(W(sheet), SW_HIDE);
  // Posted, not destroyed here: the caller may be a page's own handler, whose window would vanish
  // beneath it.
  PostMessageW(W(sheet), kEndSheet, 0, 0);
}

bool SheetTakesMessage(WindowHandle sheet, const QueuedMessage& message) {
  MSG msg;
  std::memcpy(&msg, message.storage, sizeof(msg));
  // The sheet's own step takes Ctrl+Tab whatever window the key is meant for.
  if (!msg.hwnd || (msg.hwnd != W(sheet) && !IsChild(W(sheet), msg.hwnd))) return false;
  win32::GiveMnemonicItsCase(reinterpret_cast<HWND>(SendMessageW(W(sheet), PSM_GETCURRENTPAGEHWND, 0, 0)), msg);
  const bool taken = TurnedByPageKey(W(sheet), msg) ||
                     SendMessageW(W(sheet), PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg)) != FALSE;
  if (IsWindow(W(sheet))) FocusOffHiddenPages(W(sheet));
  return taken;
}

}  // namespace platform
