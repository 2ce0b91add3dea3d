/*
 * Asks trackbars for their state, or changes it, by messages to the control, and reads or sets a
 * window's extended style directly. Nothing is remembered here: range and position live in the
 * control. InitControlClasses must succeed before a trackbar or tab control is created, since it
 * registers their classes.
 */
#include "platform/common_controls.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/win32/late_entry.h"

namespace platform {

namespace {
HWND W(WindowHandle window) { return static_cast<HWND>(window); }
}  // namespace

bool InitControlClasses() {
  using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  static const auto init = win32::LateFunction<InitFunction>(L"comctl32.dll",
                                                             "InitCommonControlsEx");
  // The static is set once, so a failed first lookup makes every later call fail too.
  if (!init) return false;
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  // Stays active until the return, so init runs in the same context its library was loaded in.
  win32::ThemedControls themed;
  return init(&classes) != FALSE;
}

std::uint32_t ExtendedStyle(WindowHandle window) {
  return static_cast<std::uint32_t>(GetWindowLongPtrW(W(window), GWL_EXSTYLE));
}

void SetExtendedStyle(WindowHandle window, std::uint32_t exStyle) {
  SetWindowLongPtrW(W(window), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
  // Windows caches frame data, so a frame style shows only after SWP_FRAMECHANGED; the other flags
  // make the zeros ignored.
  SetWindowPos(W(window), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SetSliderRange(WindowHandle slider, std::uint16_t low, std::uint16_t high, bool redraw) {
  // Both limits share one value, low in the lower word: 0 and 100 give 0x00640000.
  SendMessageW(W(slider), TBM_SETRANGE, redraw, MAKELPARAM(low, high));
}

int SliderMinimum(WindowHandle slider) {
  return static_cast<int>(SendMessageW(W(slider), TBM_GETRANGEMIN, 0, 0));
}

int SliderMaximum(WindowHandle slider) {
  return static_cast<int>(SendMessageW(W(slider), TBM_GETRANGEMAX, 0, 0));
}

int SliderPosition(WindowHandle slider) {
  return static_cast<int>(SendMessageW(W(slider), TBM_GETPOS, 0, 0));
}

void SetSliderPosition(WindowHandle slider, int position, bool redraw) {
  SendMessageW(W(slider), TBM_SETPOS, redraw, position);
}

void SetSliderTickFrequency(WindowHandle slider, int frequency) {
  SendMessageW(W(slider), TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0);
}

WindowHandle ParentWindow(WindowHandle window) { return GetParent(W(window)); }

}  // namespace platform
