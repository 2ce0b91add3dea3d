#include "platform/ui.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/late_entry.h"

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

}  // namespace platform
