#include "platform/windows_ui.h"

#include <windows.h>

#include <optional>

#include "platform/win32/late_entry.h"

namespace platform {

namespace {
HWND W(WindowHandle window) { return static_cast<HWND>(window); }
HDC D(DeviceContext dc) { return static_cast<HDC>(dc); }

// The handler rides in with the creation parameter and lives in the dialog's user slot.
INT_PTR CALLBACK DialogThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // In a plain dialog lParam is the creation parameter itself, here the handler.
  if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
  auto handler = reinterpret_cast<DialogHandler>(GetWindowLongPtrW(window, DWLP_USER));
  // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find the slot empty and get the
  // default handling.
  if (!handler) return FALSE;
  return handler(window, message, wParam, lParam);
}
}  // namespace

WindowHandle CreateModelessDialog(ModuleHandle module, int templateId, WindowHandle owner,
                                  DialogHandler handler, ControlLook look) {
  // Declared outside the condition so that the themed scope lasts through the creation call, when
  // the controls are made.
  std::optional<win32::ThemedControls> themed;
  if (look == ControlLook::Themed) themed.emplace();
  return CreateDialogParamW(static_cast<HINSTANCE>(module), MAKEINTRESOURCEW(templateId),
                            W(owner), DialogThunk, reinterpret_cast<LPARAM>(handler));
}

// Windows lets only the thread that made a window destroy it.
void DestroyWindowNow(WindowHandle window) { DestroyWindow(W(window)); }

WindowHandle DialogItem(WindowHandle dialog, int id) { return GetDlgItem(W(dialog), id); }

int ControlId(WindowHandle control) { return GetDlgCtrlID(W(control)); }

void SetText(WindowHandle window, const std::wstring& text) {
  SetWindowTextW(W(window), text.c_str());
}

std::wstring TextOf(WindowHandle window) {
  const int length = GetWindowTextLengthW(W(window));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The first length may be too high, so the count really copied decides, and the terminator is
  // trimmed. "Play" gives 4, a buffer of 5 and a final size of 4.
  text.resize(static_cast<std::size_t>(GetWindowTextW(W(window), text.data(), length + 1)));
  return text;
}

std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  // Returns once the window has handled the message, even when it belongs to another thread.
  return SendMessageW(W(window), message, wParam, lParam);
}

bool PostWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  // True says only that the message was queued, not that it was handled.
  return PostMessageW(W(window), message, wParam, lParam) != 0;
}

std::intptr_t DefaultWindowHandling(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  return DefWindowProcW(W(window), message, wParam, lParam);
}

bool WindowRect(WindowHandle window, Rect& rect) {
  RECT r;
  // These are screen coordinates. For a top-level window GetParent can answer its owner, so the
  // style is tested as well before converting. With the parent's client area at 100,50, a child at
  // 110,70 is reported at 10,20.
  if (!GetWindowRect(W(window), &r)) return false;
  // Children are reported in their parent's client area.
  if (HWND parent = GetParent(W(window)); parent && (GetWindowLongW(W(window), GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

bool DialogUnitsToPixels(WindowHandle dialog, int x, int y, int width, int height, Rect& pixels) {
  // Origin and size are converted each on its own, as the dialog manager does.
  RECT box = {x, y, width, height};
  if (!MapDialogRect(W(dialog), &box)) return false;
  // The right and bottom of box hold a width and a height, so the origin is added to get edges:
  // left 10 and width 50 give right 60.
  pixels = {box.left, box.top, box.left + box.right, box.top + box.bottom};
  return true;
}

int PrimaryScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int PrimaryScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

bool DesktopRect(Rect& rect) {
  RECT r;
  if (!GetWindowRect(GetDesktopWindow(), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

void MoveWindowTo(WindowHandle window, int x, int y, ZOrder order) {
  UINT flags = SWP_NOSIZE | SWP_NOACTIVATE;
  HWND after = nullptr;
  // HWND_TOP is null as well, so this flag, not the handle, is what tells Keep from Top.
  if (order == ZOrder::Keep) flags |= SWP_NOZORDER;
  else after = order == ZOrder::Top ? HWND_TOP : HWND_BOTTOM;
  SetWindowPos(W(window), after, x, y, 0, 0, flags);
}

void PlaceWindow(WindowHandle window, int x, int y, int width, int height) {
  SetWindowPos(W(window), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Also activates the window and restores it if it was minimised.
void ShowWindowNormally(WindowHandle window) { ShowWindow(W(window), SW_SHOWNORMAL); }

void HideWindow(WindowHandle window) { ShowWindow(W(window), SW_HIDE); }

// True only if the parents are visible too; being covered by another window does not count.
bool IsWindowShown(WindowHandle window) { return IsWindowVisible(W(window)) != FALSE; }

void SetEnabled(WindowHandle window, bool enabled) { EnableWindow(W(window), enabled); }

void FocusWindow(WindowHandle window) {
  // SetFocus raises the event itself, but only when the focus moves.
  if (GetFocus() == W(window)) NotifyWinEvent(EVENT_OBJECT_FOCUS, W(window), OBJID_CLIENT, CHILDID_SELF);
  else SetFocus(W(window));
}

WindowHandle KeyboardFocus() { return GetFocus(); }

// Paints at once, ahead of queued messages, but only if some area is waiting to be redrawn.
void UpdateWindowNow(WindowHandle window) { UpdateWindow(W(window)); }

// The old picture stays until the repaint, which avoids a flash of background.
void InvalidateWithoutErase(WindowHandle window) { InvalidateRect(W(window), nullptr, FALSE); }

void ClientPointToScreen(WindowHandle window, int& x, int& y) {
  POINT point = {x, y};
  ClientToScreen(W(window), &point);
  x = point.x;
  y = point.y;
}

WindowHandle ChildUnderPoint(WindowHandle parent, int x, int y) {
  // The point is in the parent's client area. Only direct children are searched; a point over none
  // of them gives the parent itself, and one outside gives null.
  return ChildWindowFromPointEx(W(parent), POINT{x, y},
                                CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
}

void SetImage(WindowHandle control, BitmapHandle bitmap) {
  // The bitmap shown before is not handed back, so a caller that needs it must ask ShownImage
  // first.
  SendMessageW(W(control), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

BitmapHandle ShownImage(WindowHandle control) {
  return reinterpret_cast<BitmapHandle>(SendMessageW(W(control), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

BitmapHandle LoadBitmapSection(ModuleHandle module, int id) {
  // The zeros keep the resource's own size, and a DIB section keeps its own colour format instead
  // of the screen's. Each call loads a new bitmap, which the caller has to delete.
  return LoadImageW(static_cast<HINSTANCE>(module), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                    LR_CREATEDIBSECTION);
}

bool BitmapSize(BitmapHandle bitmap, int& width, int& height) {
  BITMAP info;
  // GetObjectW answers the bytes written, so another count means this is no bitmap, and width and
  // height stay untouched.
  if (!bitmap || GetObjectW(static_cast<HBITMAP>(bitmap), sizeof(info), &info) != sizeof(info))
    return false;
  width = info.bmWidth;
  height = info.bmHeight;
  return true;
}

std::uint32_t SystemColour(int index) { return GetSysColor(index); }

// A stock brush paints nothing here and needs no deletion.
BrushHandle HollowBrush() { return GetStockObject(NULL_BRUSH); }

void SetTextColour(DeviceContext dc, std::uint32_t colour) { SetTextColor(D(dc), colour); }

void SetBackgroundColour(DeviceContext dc, std::uint32_t colour) { SetBkColor(D(dc), colour); }

void SetTransparentBackground(DeviceContext dc) { SetBkMode(D(dc), TRANSPARENT); }

DeviceContext WindowDeviceContext(WindowHandle window) { return GetDC(W(window)); }

void ReleaseWindowDeviceContext(WindowHandle window, DeviceContext dc) {
  ReleaseDC(W(window), D(dc));
}

bool MeasureTextWidth(DeviceContext dc, const std::wstring& text, int& width) {
  SIZE size;
  // Measured in the font selected into dc, so that has to be chosen first.
  if (!GetTextExtentPoint32W(D(dc), text.c_str(), static_cast<int>(text.size()), &size))
    return false;
  width = size.cx;
  return true;
}

FontHandle SelectControlFont(DeviceContext dc, WindowHandle control) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(W(control), WM_GETFONT, 0, 0));
  // A control without a font of its own draws in the system font, as the context does.
  return font ? SelectObject(D(dc), font) : nullptr;
}

void SelectFontBack(DeviceContext dc, FontHandle previous) {
  if (previous) SelectObject(D(dc), static_cast<HGDIOBJ>(previous));
}

int ListCount(WindowHandle list) {
  // The list functions send combo box messages; a plain list box does not understand them.
  return static_cast<int>(SendMessageW(W(list), CB_GETCOUNT, 0, 0));
}

int ListAdd(WindowHandle list, const std::wstring& text) {
  // The answer is the new item's index, which in a sorted box need not be the last, or a negative
  // error.
  return static_cast<int>(
      SendMessageW(W(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

bool ListSetItemData(WindowHandle list, int index, std::intptr_t data) {
  return SendMessageW(W(list), CB_SETITEMDATA, static_cast<WPARAM>(index), data) != CB_ERR;
}

std::intptr_t ListItemData(WindowHandle list, int index) {
  // An error answers CB_ERR, which is -1, so a stored -1 looks the same.
  return SendMessageW(W(list), CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

std::wstring ListItemText(WindowHandle list, int index) {
  const LRESULT length = SendMessageW(W(list), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return L"";
  // One more than the length, for the terminator that CB_GETLBTEXT writes; it is cut off again
  // below.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(W(list), CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int ListSelectedIndex(WindowHandle list) {
  // Gives -1 when nothing is selected.
  return static_cast<int>(SendMessageW(W(list), CB_GETCURSEL, 0, 0));
}

void ListSelect(WindowHandle list, int index) {
  // An index of -1 clears the selection. The box sends no change notice for this, so the caller
  // must do what a user's choice would set off.
  SendMessageW(W(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ListDroppedWidth(WindowHandle list) {
  return static_cast<int>(SendMessageW(W(list), CB_GETDROPPEDWIDTH, 0, 0));
}

void ListSetDroppedWidth(WindowHandle list, int width) {
  // This is a minimum: the dropped list is never narrower than the box itself.
  SendMessageW(W(list), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

}  // namespace platform
