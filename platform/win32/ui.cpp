/*
 * Shows message boxes, runs the message queue and handles keys for dialogs. FetchMessage copies a
 * Windows MSG into the plain storage of a QueuedMessage, and TranslateAndDispatch, KeyPressedIn
 * and DialogTakesMessage copy it out again. A message that DialogTakesMessage accepts is already
 * dealt with and must not be dispatched too.
 */
#include "platform/ui.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/late_entry.h"

// The copies below do not check the size, so it is settled at compile time.
static_assert(sizeof(MSG) <= sizeof(platform::QueuedMessage::storage), "MSG must fit");

namespace platform {

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags) {
  win32::ThemedControls themed;
  return MessageBoxW(static_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

bool FetchMessage(QueuedMessage& message) {
  MSG msg;
  // -1 (an error) ends the loop as well: there is nothing sensible to retry.
  if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return false;
  std::memcpy(message.storage, &msg, sizeof(msg));
  return true;
}

void TranslateAndDispatch(const QueuedMessage& message) {
  MSG msg;
  std::memcpy(&msg, message.storage, sizeof(msg));
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void PostQuit(int exitCode) { PostQuitMessage(exitCode); }

PendingMessage PeekPendingMessage() {
  MSG msg;
  // PM_NOREMOVE leaves the message queued, so a WM_QUIT seen here still reaches FetchMessage.
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return PendingMessage::None;
  return msg.message == WM_QUIT ? PendingMessage::Quit : PendingMessage::Other;
}

bool DispatchOneMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

namespace {
MSG Unpack(const QueuedMessage& message) {
  MSG msg;
  std::memcpy(&msg, message.storage, sizeof(msg));
  return msg;
}
bool IsWithin(HWND window, HWND ancestor) {
  // IsChild is false for the window itself, hence the comparison; it does cover deeper
  // descendants.
  return window && ancestor && (window == ancestor || IsChild(ancestor, window));
}
}  // namespace

int KeyPressedIn(const QueuedMessage& message, WindowHandle window) {
  const MSG msg = Unpack(message);
  // Zero can stand for no key, as no virtual key has that code.
  if (msg.message != WM_KEYDOWN || !IsWithin(msg.hwnd, static_cast<HWND>(window))) return 0;
  return static_cast<int>(msg.wParam);
}

// The sign bit means down, as of the last message taken from the queue rather than this instant.
bool ShiftWasDown() { return GetKeyState(VK_SHIFT) < 0; }

bool DialogTakesMessage(WindowHandle dialog, int cancelId, const QueuedMessage& message) {
  MSG msg = Unpack(message);
  const HWND window = static_cast<HWND>(dialog);
  if (!IsWithin(msg.hwnd, window)) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    // A list that is dropped down closes on Esc itself, as the dialog manager lets it.
    const LRESULT wants = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (!(wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      const HWND cancel = GetDlgItem(window, cancelId);
      if (cancel && IsWindowEnabled(cancel) && IsWindowVisible(cancel))
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(cancelId, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      // Esc is used up even if the button is missing, hidden or disabled; otherwise
      // IsDialogMessageW would turn it into a cancel command of its own.
      return true;
    }
  }
  return IsDialogMessageW(window, &msg) != FALSE;
}

}  // namespace platform
