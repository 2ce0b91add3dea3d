#pragma once
// Message boxes and the message loop.
#include <string>

#include "platform/types.h"

namespace platform {

constexpr unsigned kMessageBoxOk = 0x0;
constexpr unsigned kMessageBoxIconError = 0x10;
constexpr unsigned kMessageBoxIconInformation = 0x40;

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags);

struct QueuedMessage {
  alignas(8) unsigned char storage[64];
};
// False when the quit request is fetched.
bool FetchMessage(QueuedMessage& message);
void TranslateAndDispatch(const QueuedMessage& message);
void PostQuit(int exitCode);

// The thread's next message, looked at and left in the queue.
enum class PendingMessage { None, Quit, Other };
PendingMessage PeekPendingMessage();
// Removes the next message, translates and dispatches it; false when none was waiting.
bool DispatchOneMessage();

}  // namespace platform
