#pragma once
// Test-side controls of the stand-in platform. Feature code never includes this.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/direct3d.h"
#include "platform/display_devices.h"
#include "platform/graphics_adapters.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "platform/windows_ui.h"

namespace host {

// EndProcess unwinds to the test with this.
struct ProcessExit {
  unsigned code;
};

// A fresh stand-in: no files but its known folders, an empty registry, no recorded
// calls, administrator rights, a sound device, the elevation prompt accepted.
void Reset();
// From the next Reset on, files live in memory instead of under a scratch root on disk:
// the same rules (tests/platform runs its cases on both), without the disk's wait. Off
// at the start; a Reset keeps the choice.
void UseFilesInMemory(bool inMemory);
// The process ended and another starts on the same machine: files, registry and the
// machine's settings stay; windows, queued input, the records of messages and started
// programs, and the single-instance mutex go with the process.
void NewProcess();

// Where a Windows path such as C:\Games\Q4\x lands on the host (relative paths are
// taken from the simulated current folder); only files on disk are there.
std::string HostPath(const std::wstring& windowsPath);
std::string Root();
// Makes the missing folders on the way.
void WriteFile(const std::wstring& windowsPath, const std::string& bytes);
std::optional<std::string> ReadFile(const std::wstring& windowsPath);
void MakeFolders(const std::wstring& windowsPath);
// A file, or a folder with everything in it.
void RemovePath(const std::wstring& windowsPath);

// A symbolic or hard link to a file, on disk or in memory; false where none can be made
// (the name taken, no folder for it, a hard link to no file).
bool MakeLink(const std::wstring& link, const std::wstring& target, bool symbolic);

void SetAdministrator(bool administrator);
enum class Elevation { Accept, Decline, Fail };
void SetElevation(Elevation outcome, std::uint32_t failureCode = 5);
// The next plain starts of existing files answer these, in turn (32 or less: nothing
// starts); after them every such start answers 42.
void SetShellResults(const std::vector<std::intptr_t>& results);
// Makes every start through the extended shell call fail with this code (0: succeed).
void SetShellExFailure(std::uint32_t code);
void SetKnownFolder(platform::KnownFolder folder, const std::wstring& path);
void SetExecutablePath(const std::wstring& path);  // empty: the path cannot be read
void SetCurrentFolderPath(const std::wstring& path);
std::wstring CurrentFolderPath();
void SetFileVersion(const std::wstring& path, std::uint64_t version);
void SetMutexExists(bool exists);
void SetSoundDevice(bool present);

// Registry (local machine). Key paths are compared without regard to case.
void SetRegistryString(const std::wstring& subKey, const std::wstring& name,
                       const std::wstring& value);
void AddRegistryKey(const std::wstring& subKey);
bool RegistryKeyExists(const std::wstring& subKey);
std::optional<std::wstring> RegistryString(const std::wstring& subKey, const std::wstring& name);
// The size in bytes the last write of that value passed.
std::uint32_t RegistryStringSize(const std::wstring& subKey, const std::wstring& name);
// Opens with exactly this access mask fail with this error (0 clears).
void SetRegistryOpenFailure(std::uint32_t access, long error);
void SetRegistryReadFailure(long error);
void SetHasDeleteKeyEx(bool present);
// Opens, creations and deletions of keys, whatever their outcome.
int RegistryKeyCalls();

struct StartedProgram {
  bool extended;  // through the extended shell call
  platform::WindowHandle owner;
  std::wstring verb, file, parameters, folder;
  int show;
  std::wstring currentFolder;  // the launcher's current folder at the start
  bool mutexOpen;              // the single-instance mutex, at the start
};
const std::vector<StartedProgram>& StartedPrograms();
// How often the "runas" verb was used, whatever the outcome.
int ElevationPrompts();

struct ShownMessage {
  platform::WindowHandle owner;
  std::wstring text, caption;
  unsigned flags;
  // A window shown while the box was up went above it, and nothing raised the box again.
  bool covered = false;
};
const std::vector<ShownMessage>& ShownMessages();
std::vector<std::wstring> DebugOutputPieces();
std::wstring DebugOutputText();
// Forgets the debug output so far, for loops that write many times without a Reset.
void ClearDebugOutput();
bool MutexCreated();
bool MutexOpen();
int ComBalance();  // initialisations minus uninitialisations

bool QuitPosted();
// The message loop found nothing to fetch: on Windows it would wait.
bool LoopIdled();

void SetStringResource(unsigned id, const std::wstring& text);
void ClearStringResources();

// Folder listings come in descending name order instead of ascending.
void SetListingReversed(bool reversed);
// Every file replacement stops writing after this many bytes and fails, as a full
// disk would (nullopt: writes succeed).
void SetWriteFailure(std::optional<std::size_t> afterBytes);
// Windows and controls. Dialog templates and bitmaps come from the .rc files of the
// source tree (resources/ and tests/), laid out with the dialog font's base units.
struct WindowCounters {
  int updates = 0;              // paints the update asked for
  int invalidations = 0;        // whole area, without erasing
  int paints = 0;               // default paint handling that found something to paint
  int imageSets = 0;
};
struct DeliveredMessage {
  platform::WindowHandle window;
  unsigned message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};
// Every message handed to a handler, sent or fetched from the loop, in order.
const std::vector<DeliveredMessage>& DeliveredMessages();
WindowCounters Counters(platform::WindowHandle window);
// The control ids of a window's children, the top of the z-order first.
std::vector<int> ChildrenInZOrder(platform::WindowHandle window);
// False for a disabled window and for a handle that names no window.
bool IsEnabled(platform::WindowHandle window);
// The resource id a bitmap handle was loaded from; 0 for none.
int BitmapId(platform::BitmapHandle bitmap);
// Modeless dialogs of this template cannot be made, as when the system is out of window
// resources (0: every template can).
void SetDialogCreationFails(int templateId);
// Live dialogs (top-level windows) of the model.
std::vector<platform::WindowHandle> TopLevelWindows();
// The primary monitor's size, its work area the whole of it; its DPI stays.
void SetDesktopSize(int width, int height);
// The monitors, the primary first, each with its work area (the screen less the task
// bar) and its dots per inch. After Reset: one of 1920 x 1080 at 96 DPI, all work area.
struct Monitor {
  platform::Rect rect, workArea;
  int dpi = 96;
};
void SetMonitors(const std::vector<Monitor>& monitors);
// What the process declares of its DPI awareness, as Windows takes it from the
// manifest. A process that declares none is drawn at 96 DPI and stretched by the
// system, and reads screen sizes scaled down by the primary monitor's DPI; a system-aware
// one gets the primary monitor's DPI for every window; a per-monitor aware one its
// window's monitor's, and hears of a change. After Reset: what resources/launcher.manifest
// declares (ManifestDpiAwareness).
enum class DpiAwareness { Unaware, System, PerMonitor, PerMonitorV2 };
DpiAwareness ManifestDpiAwareness();
void SetDpiAwareness(DpiAwareness awareness);
// The player sets another scale for the monitor: with a per-monitor aware process each
// of its top-level windows on that monitor gets the DPI-changed message, with the place
// Windows suggests (the same top-left corner, the size times new / old DPI).
void ChangeMonitorDpi(int monitor, int dpi);
// What a bitmap handle was made from: its resource id, whether that was the PNG
// resource, and whether it was redrawn at another size (ScaledBitmap); deleted: it was
// given back.
struct BitmapOrigin {
  int id = 0;
  bool png = false, scaled = false, deleted = false;
};
BitmapOrigin OriginOf(platform::BitmapHandle bitmap);
// Whether PNG resources decode (Windows' imaging component is there); true after Reset.
void SetPngDecoding(bool works);
// Called while the platform drags a window with the mouse.
void SetDragHook(std::function<void()> hook);
int Drags();
// Mouse input as a player's: delivered by the message loop to the window under the
// screen point, in that window's client coordinates.
void QueueMouseMove(int screenX, int screenY);
void QueueLeftButtonDown(int screenX, int screenY);
// A player's click on a button or check box (host::ClickControl), taken by whichever
// loop runs when its turn comes; dropped while the control's window is disabled, as a
// message box disables its owner.
void QueueClick(platform::WindowHandle control);
// The player presses OK on the message box that is up. A box runs its own loop over the
// queued input until its answer comes, or answers once nothing is queued (the player
// closes it); a posted quit request ends it.
void QueueBoxAnswer();
// The process ended from outside (a crash, a log-off) when its turn comes: EndProcess's
// exception, with what was written so far left as it is.
void QueueProcessEnd();
// Something the player does when its turn comes in the queue, worked out then (a click
// on a control of a window that input earlier in the queue opens).
void QueueAction(std::function<void()> act);
// Runs once, as the next message box comes up, before its loop.
void OnNextMessageBox(std::function<void()> whileUp);
// A key pressed and let go as a player does, with Shift, Ctrl or Alt held: the window with
// the keyboard focus at each message's turn gets, through the message loop, its key-down,
// the character it makes (letters, digits, the space bar; with Alt the system character,
// which a dialog takes for a mnemonic) and its key-up. character: what the key makes in
// the player's keyboard layout (a Cyrillic letter on a Russian one), 0 for a US layout's.
// A top-level window that is shown takes the focus on its first tab stop (itself when it
// has none); a click on a control gives it the focus; a window that goes hands it to its
// owner.
enum KeyModifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };
void QueueKey(int key, unsigned modifiers = 0, wchar_t character = 0);
// The same key held down until the keyboard repeated it this many times: its key-down,
// then each repeat's key-down with the previous-state bit (and its character), then the
// key-up.
void QueueHeldKey(int key, int repeats, unsigned modifiers = 0);
platform::WindowHandle FocusedWindow();
// Every window the focus event was raised for (a focus that moved, or one shown again),
// in order, since the stand-in was reset.
std::vector<platform::WindowHandle> FocusEvents();
// What a screen reader reads of a window, as the platform's accessibility layer gives it:
// the window text without its mnemonic's ampersand, for a list or slider the text of the
// label just before it in the template; the role by the control's kind (the layer's
// numbers), a button for a picture said to be one.
std::wstring AccessibleName(platform::WindowHandle window);
int AccessibleRole(platform::WindowHandle window);
// Its state as the layer's flags (0x1 unavailable, 0x4 focused, 0x10 checked, 0x100 the
// default button, 0x100000 focusable), its value (a slider's position, a list's chosen
// entry) and the keyboard shortcut its mnemonic gives ("Alt+W"; a list's is its label's).
unsigned AccessibleState(platform::WindowHandle window);
std::wstring AccessibleValue(platform::WindowHandle window);
std::wstring AccessibleShortcut(platform::WindowHandle window);

// A slider's thumb dragged to a position as a player would (kept within the range);
// the parent hears of the move. A hidden or disabled slider takes no drag (false).
bool DragSlider(platform::WindowHandle slider, int position);
int SliderTickFrequency(platform::WindowHandle slider);
// Whether the handle names a window of the model that has not been destroyed.
bool WindowExists(platform::WindowHandle window);
// The texts on a property sheet's tabs.
std::vector<std::wstring> SheetTabTitles(platform::WindowHandle sheet);

struct DeviceContextState {
  platform::WindowHandle window = nullptr;
  // The control whose font the context measures in (SelectControlFont); none: the
  // system font, 7 pixels a character, where a dialog's font is 6.
  platform::WindowHandle controlFont = nullptr;
  std::uint32_t textColour = 0, backgroundColour = 0xFFFFFF;
  bool transparent = false;
};
DeviceContextState DeviceContextOf(platform::DeviceContext dc);
int OpenDeviceContexts();
// Text is 7 pixels a character in the system font, 6 in a control's, when measuring
// works.
enum class TextMeasuring { Works, NoDeviceContext, Fails };
void SetTextMeasuring(TextMeasuring measuring);

// The Steam client library: missing, present but not running (initialisation fails),
// or running with a language (and, unless told otherwise, an apps interface).
enum class Steam { Missing, NotRunning, Running };
void SetSteam(Steam state, const std::string& language = "english", bool appsInterface = true);
int SteamInitCalls();
int SteamShutdownCalls();

// The Direct3D 9 runtime: missing (the library does not load), without its entry,
// refusing to create the object, or working with the scripted adapter.
enum class Direct3DRuntime { Missing, NoEntry, NoObject, Works };
struct ScriptedAdapter {
  std::string description;  // the bytes the runtime reports
  std::uint32_t vendorId = 0;
  std::vector<platform::AdapterMode> modes;  // in the adapter's order
  std::vector<std::uint32_t> failingModes;   // indexes whose enumeration fails
  std::uint32_t maxAnisotropy = 16;
  bool identifierFails = false;
  bool capsFail = false;
};
// Missing after Reset.
void SetDirect3D(Direct3DRuntime runtime, const ScriptedAdapter& adapter = {});
ScriptedAdapter& Adapter();
int Direct3DLibrariesLoaded();  // loads minus frees
int Direct3DObjectsLive();      // creations minus releases
int Direct3DCreateCalls();
int AdapterCapsQueries();

// None after Reset; listed in this order.
void SetDisplayDevices(const std::vector<platform::DisplayDevice>& devices);
int DisplayDeviceQueries();

// DXGI: missing (no library, no entry, or a factory that refuses: the launcher cannot
// tell them apart), or a factory listing these adapters in order, none for an empty
// list. An adapter not `readable` is listed with nothing else known of it, as the
// platform leaves an adapter whose description fails. Missing after Reset.
enum class Dxgi { Missing, Works };
void SetGraphicsAdapters(Dxgi dxgi, const std::vector<platform::GraphicsAdapter>& adapters = {});
int GraphicsAdapterListings();

// Every platform write (a folder made, a file copied, moved or removed, attributes set, a
// file replaced, an INI value written, a registry key made or removed, a value set) is
// counted. The write with this number, counting from 1 after the call, fails, as on a
// full or locked disk; 0: none fails. It changes nothing, except as SetFailedWrite says.
void FailPlatformWrite(int number);
int PlatformWrites();
// The section and key of every INI read from now on, in order (IniReadInt's among them);
// nothing is recorded after a Reset until this is called again.
void RecordIniReads();
std::vector<std::pair<std::wstring, std::wstring>> IniReads();
// What a failing INI write that would change its file's text, or a failing copy, leaves:
// the first half of the new bytes, as the platform leaves its file on a full disk (after
// Reset), or the target as it was, as when the file cannot be opened.
enum class FailedWrite { CutsFile, KeepsFile };
void SetFailedWrite(FailedWrite effect);

}  // namespace host
