// Message boxes are recorded and run their own loop, as on Windows: while one is up, its
// owner takes no input from the player, and everything else the loop meets is dispatched.
// The launcher's message loop delivers what was posted (and queued player input), then
// finds the quit request or nothing to wait for.
#include "platform/ui.h"

#include <cstring>
#include <functional>
#include <utility>

#include "platform/host/dialog_input.h"
#include "platform/host/state.h"
#include "platform/windows_ui.h"

namespace {
using namespace host::detail;

struct Fetched {
  platform::WindowHandle window;
  unsigned message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  InputKind kind;
  unsigned modifiers;
};

Fetched Unpack(const platform::QueuedMessage& message) {
  Fetched fetched;
  std::memcpy(&fetched, message.storage, sizeof(fetched));
  return fetched;
}
static_assert(sizeof(Fetched) <= sizeof(platform::QueuedMessage::storage), "must fit");

// A fetched act waits here for its dispatch: a queued message carries plain bytes only.
std::function<void()> PendingAction;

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

// A disabled window and everything in it take no input from the player.
bool TakesInput(HostWindow* window) {
  for (HostWindow* at = window; at; at = at->parent)
    if (!at->enabled) return false;
  return true;
}

// The next input for the loop that runs; false when there is none for it. A box's answer
// stays queued for the box, and is dropped when no box is up.
bool NextInput(Fetched& out) {
  while (!S().queue.empty()) {
    QueuedInput input = S().queue.front();
    if (input.kind == InputKind::BoxAnswer) {
      if (S().boxesUp > 0) return false;
      S().queue.pop_front();
      continue;
    }
    S().queue.pop_front();
    if (input.kind == InputKind::Key) {
      // Keys go to the window with the focus at the time they are read.
      HostWindow* focused = FindWindow(S().focus);
      if (!focused || !TakesInput(focused)) continue;
      input.window = focused;
    } else if (input.kind == InputKind::Mouse) {
      // Mouse input goes to the window under the point, in its client coordinates.
      const int x = platform::PointX(input.lParam), y = platform::PointY(input.lParam);
      HostWindow* target = WindowAt(x, y);
      if (!target || !TakesInput(target)) continue;
      input.window = target;
      input.lParam = platform::PackPoint(x - target->rect.left, y - target->rect.top);
    } else if (input.kind == InputKind::Click) {
      HostWindow* control = FindWindow(input.window);
      if (!control || !TakesInput(control)) continue;
    }
    if (input.kind == InputKind::Action) PendingAction = std::move(input.action);
    out = {input.window, input.message, input.wParam, input.lParam, input.kind, input.modifiers};
    S().keyModifiers = input.modifiers;
    return true;
  }
  return false;
}

void Store(const Fetched& fetched, platform::QueuedMessage& message) {
  std::memcpy(message.storage, &fetched, sizeof(fetched));
}

// The box's own loop: what the player does while it is up, until they answer it. As on
// Windows, a quit request is taken only once nothing else is queued, and ends the box.
void RunBoxLoop() {
  ++S().boxesUp;
  struct Down {
    ~Down() { --S().boxesUp; }
  } down;
  Fetched fetched{};
  while (NextInput(fetched)) {
    platform::QueuedMessage message;
    Store(fetched, message);
    if (S().boxStep && S().boxStep(message)) continue;
    platform::TranslateAndDispatch(message);
  }
  if (!S().queue.empty() && S().queue.front().kind == InputKind::BoxAnswer)
    S().queue.pop_front();
}
}  // namespace

namespace platform {

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags) {
  // Windows makes no box for an owner that is not a window.
  HostWindow* ownerWindow = owner ? FindWindow(owner) : nullptr;
  if (owner && !ownerWindow) {
    S().lastError = 1400;  // invalid window handle
    return 0;
  }
  S().messages.push_back({owner, text, caption, flags});
  // The box disables its owner while it is up, and enables it again after.
  const bool disables = ownerWindow && ownerWindow->enabled;
  if (disables) ownerWindow->enabled = false;
  S().boxesShown.push_back(S().messages.size() - 1);
  if (S().boxHook) std::exchange(S().boxHook, nullptr)();
  RunBoxLoop();
  S().boxesShown.pop_back();
  if (disables && FindWindow(owner)) FindWindow(owner)->enabled = true;
  return 1;  // IDOK
}

void SetMessageBoxStep(MessageStep step) { S().boxStep = step; }

void RaiseMessageBoxes() {
  for (std::size_t box : S().boxesShown) S().messages[box].covered = false;
}

bool FetchMessage(QueuedMessage& message) {
  Fetched fetched{};
  if (NextInput(fetched)) {
    Store(fetched, message);
    return true;
  }
  if (!S().quitPosted) S().loopIdled = true;
  return false;
}

void TranslateAndDispatch(const QueuedMessage& message) {
  const Fetched fetched = Unpack(message);
  switch (fetched.kind) {
    case InputKind::Click:
      host::ClickControl(fetched.window);
      return;
    case InputKind::EndProcess:
      throw host::ProcessExit{1};
    case InputKind::Action:
      if (PendingAction) std::exchange(PendingAction, nullptr)();
      return;
    default:
      SendWindowMessage(fetched.window, fetched.message, fetched.wParam, fetched.lParam);
  }
}

void PostQuit(int exitCode) {
  (void)exitCode;
  S().quitPosted = true;
}

// As on Windows, the quit request comes only once the queue holds nothing else.
PendingMessage PeekPendingMessage() {
  for (const QueuedInput& input : S().queue)
    if (input.kind != InputKind::BoxAnswer) return PendingMessage::Other;
  return S().quitPosted ? PendingMessage::Quit : PendingMessage::None;
}

bool DispatchOneMessage() {
  QueuedMessage message;
  Fetched fetched{};
  if (!NextInput(fetched)) return false;
  Store(fetched, message);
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

KeyStroke KeyStrokeOf(const QueuedMessage& message) {
  const Fetched fetched = Unpack(message);
  KeyStroke stroke;
  constexpr unsigned kKeyDown = 0x0100, kKeyUp = 0x0101, kSysKeyDown = 0x0104, kSysKeyUp = 0x0105;
  if (fetched.kind != InputKind::Key) return stroke;
  if (fetched.message == kKeyDown || fetched.message == kSysKeyDown)
    stroke.phase = (fetched.lParam & (1 << 30)) ? KeyPhase::Repeat : KeyPhase::Press;
  else if (fetched.message == kKeyUp || fetched.message == kSysKeyUp)
    stroke.phase = KeyPhase::Release;
  else
    return stroke;
  stroke.key = static_cast<int>(fetched.wParam);
  HostWindow* top = FindWindow(fetched.window);
  while (top && top->parent) top = top->parent;
  stroke.window = top;
  return stroke;
}

bool ShiftWasDown() { return (S().keyModifiers & host::kShift) != 0; }

bool DialogTakesMessage(WindowHandle dialog, int cancelId, const QueuedMessage& message) {
  const Fetched fetched = Unpack(message);
  HostWindow* target = FindWindow(fetched.window);
  HostWindow* found = FindWindow(dialog);
  if (!target || !found || !IsWithin(target, found)) return false;
  if (fetched.message == 0x0100 && DialogKeyDown(found, cancelId, fetched.wParam)) return true;
  if (DialogCharacter(found, fetched.message, static_cast<wchar_t>(fetched.wParam))) return true;
  TranslateAndDispatch(message);
  return true;
}

}  // namespace platform
