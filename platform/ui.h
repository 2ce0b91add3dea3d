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

// The keys the launcher acts on (the Windows virtual-key codes).
constexpr int kKeyTab = 0x09;
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyEscape = 0x1B;
constexpr int kKeySpace = 0x20;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyUp = 0x26;
constexpr int kKeyRight = 0x27;
constexpr int kKeyDown = 0x28;
// The key a fetched message presses in the window or in one of its children; 0 for any
// other message.
int KeyPressedIn(const QueuedMessage& message, WindowHandle window);
// What a fetched key message does with its key: the first key-down of a press, a
// key-down the held key repeats (the key was down already), or the key let go, Alt held
// or not; None for any other message.
enum class KeyPhase { None, Press, Repeat, Release };
struct KeyStroke {
  int key = 0;
  KeyPhase phase = KeyPhase::None;
  WindowHandle window = nullptr;  // the top-level window of the one it is meant for
};
KeyStroke KeyStrokeOf(const QueuedMessage& message);
// Whether Shift was down when the message being handled was sent.
bool ShiftWasDown();
// The dialog manager's step of the loop: a message for the dialog or one of its controls
// is taken, its keys given their dialog meaning (Tab and Shift+Tab between tab stops, the
// arrows within a group, Enter for the focused push button or else the default one), and
// dispatched. Esc clicks the control cancelId: the platform's own Esc is command 2, which
// a dialog cannot tell from a close request. False for a message of any other window,
// which the loop then dispatches itself.
bool DialogTakesMessage(WindowHandle dialog, int cancelId, const QueuedMessage& message);

// A step for the messages a message box's own loop fetches, while a box is up (win32: a
// message filter hook for the box's loop, MSGF_DIALOGBOX): true when the step took the
// message, which the box then leaves. Without one, the box's loop serves its box alone
// and only dispatches what other windows get.
using MessageStep = bool (*)(const QueuedMessage& message);
void SetMessageBoxStep(MessageStep step);
// Every message box that is up goes above the other windows, without taking the
// keyboard from the window that has it: a window shown while a box is up would hide it.
void RaiseMessageBoxes();

}  // namespace platform
