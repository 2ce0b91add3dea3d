// Message boxes are recorded; the message loop delivers what was posted (and queued
// mouse input), then finds the quit request or nothing to wait for.
#include "platform/ui.h"

#include <cstring>

#include "platform/host/state.h"
#include "platform/windows_ui.h"

namespace {
using namespace host::detail;

struct Fetched {
  platform::WindowHandle window;
  unsigned message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  unsigned modifiers;
};

Fetched Unpack(const platform::QueuedMessage& message) {
  Fetched fetched;
  std::memcpy(&fetched, message.storage, sizeof(fetched));
  return fetched;
}
static_assert(sizeof(Fetched) <= sizeof(platform::QueuedMessage::storage), "must fit");

// The visible top-level window under a screen point, the newest on top.
HostWindow* WindowAt(int x, int y) {
  for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it) {
    HostWindow* window = it->get();
    const auto& r = window->rect;
    if (!window->parent && window->visible && x >= r.left && x < r.right && y >= r.top &&
        y < r.bottom)
      return window;
  }
  return nullptr;
}
}  // namespace

namespace platform {

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags) {
  // Windows makes no box for an owner that is not a window.
  if (owner && !FindWindow(owner)) {
    S().lastError = 1400;  // invalid window handle
    return 0;
  }
  S().messages.push_back({owner, text, caption, flags});
  return 1;  // IDOK
}

bool FetchMessage(QueuedMessage& message) {
  while (!S().queue.empty()) {
    QueuedInput input = S().queue.front();
    S().queue.pop_front();
    if (!input.window && IsKeyMessage(input.message)) {
      // Keys go to the window with the focus at the time they are read.
      input.window = FindWindow(S().focus);
      if (!input.window) continue;
    } else if (!input.window) {
      // Mouse input goes to the window under the point, in its client coordinates.
      const int x = PointX(input.lParam), y = PointY(input.lParam);
      HostWindow* target = WindowAt(x, y);
      if (!target) continue;
      input.window = target;
      input.lParam = PackPoint(x - target->rect.left, y - target->rect.top);
    }
    const Fetched fetched{input.window, input.message, input.wParam, input.lParam, input.modifiers};
    S().keyModifiers = input.modifiers;
    std::memcpy(message.storage, &fetched, sizeof(fetched));
    return true;
  }
  if (!S().quitPosted) S().loopIdled = true;
  return false;
}

void TranslateAndDispatch(const QueuedMessage& message) {
  const Fetched fetched = Unpack(message);
  SendWindowMessage(fetched.window, fetched.message, fetched.wParam, fetched.lParam);
}

void PostQuit(int exitCode) {
  (void)exitCode;
  S().quitPosted = true;
}

// As on Windows, the quit request comes only once the queue holds nothing else.
PendingMessage PeekPendingMessage() {
  if (!S().queue.empty()) return PendingMessage::Other;
  return S().quitPosted ? PendingMessage::Quit : PendingMessage::None;
}

bool DispatchOneMessage() {
  if (S().queue.empty()) return false;
  QueuedMessage message;
  if (!FetchMessage(message)) return false;
  TranslateAndDispatch(message);
  return true;
}

int KeyPressedIn(const QueuedMessage& message, WindowHandle window) {
  const Fetched fetched = Unpack(message);
  HostWindow* target = FindWindow(fetched.window);
  HostWindow* within = FindWindow(window);
  if (fetched.message != 0x0100 || !target || !within || !IsWithin(target, within)) return 0;
  return static_cast<int>(fetched.wParam);
}

bool ShiftWasDown() { return (S().keyModifiers & host::kShift) != 0; }

bool DialogTakesMessage(WindowHandle dialog, int cancelId, const QueuedMessage& message) {
  const Fetched fetched = Unpack(message);
  HostWindow* target = FindWindow(fetched.window);
  HostWindow* found = FindWindow(dialog);
  if (!target || !found || !IsWithin(target, found)) return false;
  if (fetched.message == 0x0100 && DialogKeyDown(found, cancelId, fetched.wParam)) return true;
  TranslateAndDispatch(message);
  return true;
}

}  // namespace platform
