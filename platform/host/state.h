#pragma once
// Inner state of the stand-in, shared by its service files.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/display_devices.h"
#include "platform/host/control.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace host::detail {

std::wstring Lower(const std::wstring& text);
// One code point as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t codePoint);
std::string Narrow(const std::wstring& text);  // UTF-8
std::wstring Widen(const std::string& text);   // UTF-8
// A Windows path made absolute and normalised (backslashes, no "." or "..").
std::wstring AbsoluteWindowsPath(const std::wstring& path);

struct RegistryValue {
  std::wstring text;
  std::uint32_t sizeBytes = 0;
};
struct RegistryKey {
  std::map<std::wstring, RegistryValue> values;  // lower-case names
};

struct ListEntry {
  std::wstring text;
  std::intptr_t data = 0;
};

struct HostWindow;
// What a property sheet holds beyond its window.
struct SheetState {
  platform::ModuleHandle module = nullptr;
  std::vector<int> templates;
  std::vector<HostWindow*> pages;  // null until created
  platform::DialogHandler pageHandler = nullptr;
  int current = -1;
  bool live = true;
};

// One window or control of the model. Handles are the addresses of these.
struct HostWindow {
  int id = 0;
  std::wstring className;  // "#32770" for dialogs
  std::uint32_t style = 0, exStyle = 0;
  HostWindow* parent = nullptr;
  std::vector<HostWindow*> children;  // z-order, the top first
  std::wstring text;
  platform::BitmapHandle image = nullptr;
  platform::Rect rect;  // screen for top-level windows, else the parent's client area
  bool visible = false, enabled = true, invalid = false;
  platform::DialogHandler handler = nullptr;
  std::vector<ListEntry> items;
  int selected = -1;
  int droppedWidth = 0;  // 0: as wide as the list
  bool checked = false;  // check boxes
  bool pushed = false;   // a button the space bar holds down
  bool buttonRole = false;  // said to be a button for assistive technology
  WindowCounters counters;
  HostWindow* owner = nullptr;  // top-level windows only
  HostWindow* savedFocus = nullptr;  // top-level: the focus it had when another took it
  int sliderMin = 0, sliderMax = 100, sliderPos = 0, tickFrequency = 1;
  std::unique_ptr<SheetState> sheet;
};

struct HostBitmap {
  int id = 0, width = 0, height = 0;
  bool png = false, scaled = false, deleted = false;
};

// What the message loop (the launcher's, or a message box's own) takes next: a posted
// message, a player's mouse input at a screen point, a player's click on a control, the
// player's answer to the message box that is up, the process ended from outside, or a
// player's act that a test works out when its turn comes.
enum class InputKind { Posted, Mouse, Key, Click, BoxAnswer, EndProcess, Action };
struct QueuedInput {
  platform::WindowHandle window;  // null: mouse input at a screen point, or a key for the focus
  unsigned message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  InputKind kind = InputKind::Posted;
  std::function<void()> action;  // Action: what the player does when its turn comes
  unsigned modifiers = 0;  // host::KeyModifier bits, for keys
};

struct State {
  std::string root;
  bool administrator = true;
  Elevation elevation = Elevation::Accept;
  std::uint32_t elevationFailure = 5;
  std::uint32_t shellExFailure = 0;
  std::deque<std::intptr_t> shellResults;
  std::wstring documents = L"C:\\Users\\player\\Documents";
  std::wstring localAppData = L"C:\\Users\\player\\AppData\\Local";
  std::wstring executable = L"C:\\Launcher\\Quorvex4Launcher.exe";
  std::wstring currentFolder = L"C:\\Launcher";
  std::map<std::wstring, std::uint64_t> versions;  // lower-case absolute paths
  bool mutexExists = false;
  bool mutexCreated = false;
  bool mutexOpen = false;
  bool soundDevice = true;
  int comBalance = 0;
  std::map<std::wstring, RegistryKey> registry;  // lower-case key paths
  std::map<std::uint32_t, long> openFailures;
  long readFailure = 0;
  bool hasDeleteKeyEx = true;
  int registryKeyCalls = 0;
  std::vector<StartedProgram> started;
  int elevationPrompts = 0;
  std::vector<ShownMessage> messages;
  std::wstring debug;                    // every piece, one after another
  std::vector<std::size_t> debugPieceEnds;
  std::uint32_t lastError = 0;
  bool quitPosted = false;
  bool loopIdled = false;
  bool listingReversed = false;
  std::optional<std::size_t> writeFailureAfter;
  int failingDialogTemplate = 0;

  std::vector<std::unique_ptr<HostWindow>> windows;
  std::vector<std::unique_ptr<HostBitmap>> bitmaps;
  std::vector<std::unique_ptr<DeviceContextState>> deviceContexts;
  int openDeviceContexts = 0;
  TextMeasuring measuring = TextMeasuring::Works;
  std::deque<QueuedInput> queue;
  int boxesUp = 0;  // message boxes whose own loop runs
  std::vector<std::size_t> boxesShown;  // the boxes up, as indexes into messages
  platform::MessageStep boxStep = nullptr;
  std::function<void()> boxHook;  // runs once, as the next box comes up
  HostWindow* focus = nullptr;   // the keyboard focus
  std::vector<HostWindow*> focusEvents;  // the windows a focus event was raised for
  unsigned keyModifiers = 0;     // as the message being handled was sent
  std::vector<DeliveredMessage> delivered;
  std::function<void()> dragHook;
  int drags = 0;
  std::vector<Monitor> monitors{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 96}};
  std::optional<DpiAwareness> awareness;  // none: the manifest's
  bool pngDecoding = true;

  Steam steam = Steam::Missing;
  std::string steamLanguage = "english";
  bool steamAppsInterface = true;
  int steamInitCalls = 0;
  int steamShutdownCalls = 0;

  Direct3DRuntime direct3d = Direct3DRuntime::Missing;
  ScriptedAdapter adapter;
  int direct3dLibraries = 0;
  int direct3dObjects = 0;
  int direct3dCreateCalls = 0;
  int capsQueries = 0;

  std::vector<platform::DisplayDevice> displayDevices;
  int displayDeviceQueries = 0;

  Dxgi dxgi = Dxgi::Missing;
  std::vector<platform::GraphicsAdapter> graphicsAdapters;
  int graphicsAdapterListings = 0;

  int platformWrites = 0;
  bool recordingIniReads = false;
  std::vector<std::pair<std::wstring, std::wstring>> iniReads;  // section, key
  int failingWrite = 0;
  FailedWrite failedWrite = FailedWrite::CutsFile;
};

// What the process declares, as the system takes it.
DpiAwareness Awareness();
// The screen as a process that declares no awareness reads it: scaled down by the
// primary monitor's DPI.
platform::Rect AsProcessSees(const platform::Rect& rect);

// Counts one platform write; false when it is the one that must fail.
bool WriteGoesThrough();
// What a failing write or copy leaves at the path: like the platform's on a full disk,
// the first part of the new bytes, unless the stand-in is told the file could not be
// opened, which leaves it as it was.
void LeaveFailedWrite(const std::wstring& path, const std::string& bytes);
// The INI engine lets go of the parse it keeps.
void ForgetIniParse();

// Null when the handle names no live window of the model.
HostWindow* FindWindow(platform::WindowHandle handle);
// A window of a dialog template with its controls and handler, the start message
// delivered (initParam its second parameter); null when there is no such template.
// Child windows are placed at the parent's client origin.
HostWindow* CreateFromTemplate(int templateId, platform::ModuleHandle module, HostWindow* parent,
                               platform::DialogHandler handler, std::intptr_t initParam);
// A template's size in pixels; false when there is no such template.
bool TemplateSize(int templateId, int& width, int& height);
HostWindow* NewControl(HostWindow* parent, int id, const std::wstring& className,
                       const std::wstring& text, const platform::Rect& rect);
// Hands a message to the window's handler, then to its default processing.
std::intptr_t DeliverMessage(HostWindow* window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam);
// Key messages (0x0100 to 0x0102) go to the keyboard focus.
constexpr bool IsKeyMessage(unsigned message) { return message >= 0x0100 && message <= 0x0102; }
// The window is the ancestor or the window itself.
bool IsWithin(const HostWindow* window, const HostWindow* ancestor);
// A top-level window shown: it takes the focus, on its first tab stop, unless it holds it.
void ActivateWindow(HostWindow* window);
// The focus moves to the window (none: nowhere), raising the focus event when it moves.
void SetFocusTo(HostWindow* window);
// The focus leaves a window that goes, for its owner.
void FocusLeaves(HostWindow* window);
// What a control does itself with a key message it gets.
void ControlKeyProcessing(HostWindow* control, unsigned message, std::uintptr_t wParam);
// The dialog manager's keys for a key-down meant for a control of the dialog; true when
// they had a dialog meaning. cancelId: the control Esc clicks (0: command 2).
bool DialogKeyDown(HostWindow* dialog, int cancelId, std::uintptr_t key);
// A character for a dialog's control (a letter, or with Alt a system character): the
// mnemonic of a shown control, when the focused control takes no letters itself; true
// when one took it.
bool DialogCharacter(HostWindow* dialog, unsigned message, wchar_t character);
// A text as the accessibility layer reads it: each ampersand marks the next character.
std::wstring WithoutMnemonicMark(const std::wstring& text);
// A property sheet's own processing of a message; true when it took the message.
bool SheetDefaultProcessing(HostWindow* sheet, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);

State& S();

}  // namespace host::detail
