#include "platform/ui.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/late_entry.h"
#include "platform/win32/mnemonics.h"

// The copies below do not check the size, so it is settled at compile time.
static_assert(sizeof(MSG) <= sizeof(platform::QueuedMessage::storage), "MSG must fit");

namespace platform {

namespace {
MessageStep BoxStep = nullptr;
HHOOK BoxFilter = nullptr;
HHOOK BoxCatcher = nullptr;
// The boxes up, the newest last; null until a box's window is caught.
std::vector<HWND> BoxesUp;

LRESULT CALLBACK FilterBoxMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && BoxStep && lParam) {
    QueuedMessage message;
    std::memcpy(message.storage, reinterpret_cast<const MSG*>(lParam), sizeof(MSG));
    if (BoxStep(message)) return TRUE;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The box is activated as it is made, before its loop begins: its window is the first
// dialog activated after the call.
LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && !BoxesUp.empty() && !BoxesUp.back()) {
    wchar_t name[16] = {};
    GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
    if (lstrcmpW(name, L"#32770") == 0) {
      BoxesUp.back() = reinterpret_cast<HWND>(wParam);
      UnhookWindowsHookEx(BoxCatcher);
      BoxCatcher = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// While a box is up: the step in its loop, and the box's window known.
class BoxUp {
 public:
  BoxUp() {
    const DWORD thread = GetCurrentThreadId();
    if (BoxesUp.empty() && BoxStep)
      BoxFilter = SetWindowsHookExW(WH_MSGFILTER, FilterBoxMessage, nullptr, thread);
    BoxesUp.push_back(nullptr);
    if (!BoxCatcher) BoxCatcher = SetWindowsHookExW(WH_CBT, CatchBox, nullptr, thread);
  }
  ~BoxUp() {
    if (BoxCatcher && !BoxesUp.back()) {
      UnhookWindowsHookEx(BoxCatcher);
      BoxCatcher = nullptr;
    }
    BoxesUp.pop_back();
    if (BoxesUp.empty() && BoxFilter) {
      UnhookWindowsHookEx(BoxFilter);
      BoxFilter = nullptr;
    }
  }
  BoxUp(const BoxUp&) = delete;
  BoxUp& operator=(const BoxUp&) = delete;
};
}  // namespace

int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                   unsigned flags) {
  win32::ThemedControls themed;
  BoxUp up;
  return MessageBoxW(static_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

void SetMessageBoxStep(MessageStep step) { BoxStep = step; }

void RaiseMessageBoxes() {
  for (HWND box : BoxesUp)
    if (box && IsWindow(box))
      SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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

KeyStroke KeyStrokeOf(const QueuedMessage& message) {
  const MSG msg = Unpack(message);
  KeyStroke stroke;
  switch (msg.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      // The previous key state: the key was down already, so this is a repeat.
      stroke.phase = (msg.lParam & (1 << 30)) ? KeyPhase::Repeat : KeyPhase::Press;
      break;
    case WM_KEYUP: case WM_SYSKEYUP:
      stroke.phase = KeyPhase::Release;
      break;
    default:
      return stroke;
  }
  stroke.key = static_cast<int>(msg.wParam);
  stroke.window = GetAncestor(msg.hwnd, GA_ROOT);
  return stroke;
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
      return true;
    }
  }
  win32::GiveMnemonicItsCase(window, msg);
  return IsDialogMessageW(window, &msg) != FALSE;
}

}  // namespace platform
