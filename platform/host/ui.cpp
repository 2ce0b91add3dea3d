// Message boxes are recorded; the message loop drains posted messages.
#include "platform/ui.h"

#include "platform/host/state.h"

namespace platform {

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags) {
  host::detail::S().messages.push_back({owner, text, caption, flags});
  return 1;  // IDOK
}

bool FetchMessage(QueuedMessage& message) {
  (void)message;
  auto& state = host::detail::S();
  if (!state.quitPosted) state.loopIdled = true;
  return false;
}

void TranslateAndDispatch(const QueuedMessage& message) { (void)message; }

void PostQuit(int exitCode) {
  (void)exitCode;
  host::detail::S().quitPosted = true;
}

}  // namespace platform
