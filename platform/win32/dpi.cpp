// Dots per inch and monitors. GetDpiForWindow is Windows 10 1607's; before it every
// window of a process is drawn at the system's DPI.
#include <windows.h>

#include "platform/win32/late_entry.h"
#include "platform/windows_ui.h"

namespace platform {

int WindowDpi(WindowHandle window) {
  using ForWindow = UINT(WINAPI*)(HWND);
  static const auto forWindow = win32::LateFunction<ForWindow>(L"user32.dll", "GetDpiForWindow");
  if (forWindow) {
    if (const UINT dpi = forWindow(static_cast<HWND>(window))) return static_cast<int>(dpi);
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kStandardDpi;
}

bool MonitorWorkArea(const Rect& place, Rect& workArea) {
  const RECT r = {place.left, place.top, place.right, place.bottom};
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return false;
  workArea = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  return true;
}

Rect SuggestedRect(std::intptr_t lParam) {
  const RECT* r = reinterpret_cast<const RECT*>(lParam);
  if (!r) return {};
  return {r->left, r->top, r->right, r->bottom};
}

}  // namespace platform
