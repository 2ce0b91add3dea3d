#pragma once
// Windows and controls: modeless dialogs from templates, their controls, messages,
// placement, painting, colours, drop-down lists and bitmaps.
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// The messages and codes the launcher's handlers deal in (the Windows values).
constexpr unsigned kMessageDestroy = 0x0002;
constexpr unsigned kMessageActivate = 0x0006;
constexpr unsigned kMessageSetFocus = 0x0007;
constexpr unsigned kMessagePaint = 0x000F;
constexpr unsigned kMessageClose = 0x0010;
constexpr unsigned kMessageNcLeftButtonDown = 0x00A1;
constexpr unsigned kMessageInitDialog = 0x0110;
constexpr unsigned kMessageCommand = 0x0111;
constexpr unsigned kMessageColourStatic = 0x0138;
constexpr unsigned kMessageMouseMove = 0x0200;
constexpr unsigned kMessageLeftButtonDown = 0x0201;
// The window's monitor changed its dots per inch, or the window moved to a monitor of
// another: the first parameter's low word is the new DPI, the second points to the
// rectangle the platform suggests (SuggestedRect).
constexpr unsigned kMessageDpiChanged = 0x02E0;
constexpr unsigned kMessageUser = 0x0400;
constexpr std::uintptr_t kHitCaption = 2;
constexpr int kCommandCancel = 2;
constexpr int kColourButtonFace = 15;

// A dialog handler: non-zero when it handled the message (for colour requests: the
// brush), zero to let the platform's dialog processing go on.
using DialogHandler = std::intptr_t (*)(WindowHandle window, unsigned message,
                                        std::uintptr_t wParam, std::intptr_t lParam);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Points travel in a message's second parameter as two signed 16-bit halves.
constexpr std::intptr_t PackPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int PointX(std::intptr_t lParam) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFF);
}
constexpr int PointY(std::intptr_t lParam) {
  return static_cast<std::int16_t>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF);
}

// Plain: the classic controls, for a dialog of pictures only, which then needs no
// common controls library; Themed: the version 6 controls with visual styles.
enum class ControlLook { Themed, Plain };

// Modeless, hidden unless the template says otherwise; null on failure.
WindowHandle CreateModelessDialog(ModuleHandle module, int templateId, WindowHandle owner,
                                  DialogHandler handler,
                                  ControlLook look = ControlLook::Themed);
void DestroyWindowNow(WindowHandle window);
WindowHandle DialogItem(WindowHandle dialog, int id);
int ControlId(WindowHandle control);
void SetText(WindowHandle window, const std::wstring& text);
std::wstring TextOf(WindowHandle window);

std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam);
bool PostWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam);
// The platform's own handling of a window message (painting, for one).
std::intptr_t DefaultWindowHandling(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam);

// Top-level windows in screen coordinates, children in their parent's client area.
bool WindowRect(WindowHandle window, Rect& rect);
// A box of the dialog's template (origin and size in dialog units) in the dialog's
// pixels, where the dialog's font puts a control with that box. False for a window
// that is no dialog.
bool DialogUnitsToPixels(WindowHandle dialog, int x, int y, int width, int height, Rect& pixels);
bool DesktopRect(Rect& rect);
// The dots per inch a window's pixels are drawn at, as this process sees them: its
// monitor's for a per-monitor aware process, the system's for a system-aware one, 96
// for one that declares no awareness. The system's where the platform has no
// per-window answer (before Windows 10 1607).
constexpr int kStandardDpi = 96;
int WindowDpi(WindowHandle window);
// The work area (the screen less the task bar) of the monitor that holds most of the
// rectangle, or the nearest one; screen coordinates.
bool MonitorWorkArea(const Rect& place, Rect& workArea);
// The rectangle in a DPI-changed message's second parameter.
Rect SuggestedRect(std::intptr_t lParam);
// The primary screen's size in pixels (screen metrics 0 and 1), read at each call.
int PrimaryScreenWidth();
int PrimaryScreenHeight();
enum class ZOrder { Keep, Top, Bottom };
// Keeps the size.
void MoveWindowTo(WindowHandle window, int x, int y, ZOrder order);
// Keeps the z-order.
void PlaceWindow(WindowHandle window, int x, int y, int width, int height);
void ShowWindowNormally(WindowHandle window);
void HideWindow(WindowHandle window);
bool IsWindowShown(WindowHandle window);
void SetEnabled(WindowHandle window, bool enabled);
// The keyboard focus on the window, which a screen reader follows by the focus event the
// move raises; on a window that has it already the event is raised again, so that a
// focus shown again is spoken again.
void FocusWindow(WindowHandle window);
// The window of this thread that has the keyboard focus; null for none.
WindowHandle KeyboardFocus();
void UpdateWindowNow(WindowHandle window);
// The whole client area, without erasing the background.
void InvalidateWithoutErase(WindowHandle window);
void ClientPointToScreen(WindowHandle window, int& x, int& y);
// The child under a point of the parent's client area, skipping invisible, disabled and
// transparent children; the parent itself when no child is there, null outside it.
WindowHandle ChildUnderPoint(WindowHandle parent, int x, int y);

// An image control takes a bitmap (and, being an image control, the bitmap's size).
void SetImage(WindowHandle control, BitmapHandle bitmap);
BitmapHandle ShownImage(WindowHandle control);
// A picture that works as a button gets a name for assistive technology (a screen
// reader): its window text, set past the picture control's own handling, which would take
// any text for the name of an image resource; and the button role, where the platform
// lets a program say so for a control of another class. Set again, it replaces both.
void SetAccessibleButton(WindowHandle control, const std::wstring& name);
// A bitmap resource as a device-independent section at its own size; null when missing.
BitmapHandle LoadBitmapSection(ModuleHandle module, int id);
bool BitmapSize(BitmapHandle bitmap, int& width, int& height);
// A PNG resource (type "PNG") decoded into a device-independent section at its own
// size; null when it is missing or cannot be decoded (no imaging component).
BitmapHandle LoadPngSection(ModuleHandle module, int id);
// A new device-independent section of that size with the bitmap drawn into it, scaled
// with halftoning (smooth when made smaller); null on failure. The source stays.
BitmapHandle ScaledBitmap(BitmapHandle source, int width, int height);
void DeleteBitmap(BitmapHandle bitmap);

std::uint32_t SystemColour(int index);
BrushHandle HollowBrush();
void SetTextColour(DeviceContext dc, std::uint32_t colour);
void SetBackgroundColour(DeviceContext dc, std::uint32_t colour);
void SetTransparentBackground(DeviceContext dc);
DeviceContext WindowDeviceContext(WindowHandle window);
void ReleaseWindowDeviceContext(WindowHandle window, DeviceContext dc);
// False when the text cannot be measured.
bool MeasureTextWidth(DeviceContext dc, const std::wstring& text, int& width);
// A device context starts with the system font; these make it measure in the font a
// control draws its text with, and put back what was there.
FontHandle SelectControlFont(DeviceContext dc, WindowHandle control);
void SelectFontBack(DeviceContext dc, FontHandle previous);

// Drop-down lists. Indexes are -1 when there is none (or on error).
int ListCount(WindowHandle list);
int ListAdd(WindowHandle list, const std::wstring& text);
bool ListSetItemData(WindowHandle list, int index, std::intptr_t data);
std::intptr_t ListItemData(WindowHandle list, int index);
std::wstring ListItemText(WindowHandle list, int index);
int ListSelectedIndex(WindowHandle list);
void ListSelect(WindowHandle list, int index);
int ListDroppedWidth(WindowHandle list);
void ListSetDroppedWidth(WindowHandle list, int width);

}  // namespace platform
