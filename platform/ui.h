#pragma once
// Message boxes and the message loop.
#include <string>

#include "platform/types.h"

namespace platform {

constexpr unsigned kMessageBoxOk = 0x0;
constexpr unsigned kMessageBoxIconError = 0x10;

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags);

struct QueuedMessage {
  alignas(8) unsigned char storage[64];
};
// False when the quit request is fetched.
bool FetchMessage(QueuedMessage& message);
void TranslateAndDispatch(const QueuedMessage& message);
void PostQuit(int exitCode);

}  // namespace platform
