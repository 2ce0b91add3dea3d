#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testenv.h"

namespace testenv {

namespace {

// The scratch folders go when the program ends, so a run on a player's machine leaves
// its temporary folder as it found it.
class ScratchFolders {
 public:
  ~ScratchFolders() {
    for (const std::wstring& folder : made_) {
      std::error_code error;
      // Windows refuses to delete a read-only file, so the attributes are reset before the folder
      // is removed.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove_all(folder, error);
    }
  }
  void Add(const std::wstring& folder) { made_.push_back(folder); }

 private:
  std::vector<std::wstring> made_;
};

// The folder of this test program: what it needs travels beside it.
std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // The closing backslash is dropped, so C:\t\a.exe gives C:\t and callers add their own.
  return folder.substr(0, folder.find_last_of(L'\\'));
}

}  // namespace

void Fresh() {}

std::wstring ScratchFolder() {
  // Static, so the folders outlast the single test and go when the program ends.
  static ScratchFolders made;
  static int next = 0;
  wchar_t temp[MAX_PATH];
  // The answer ends in a backslash, so the folder name can follow directly.
  GetTempPathW(MAX_PATH, temp);
  // Process ids repeat between runs; the first name that is free is ours.
  for (;;) {
    std::wstring folder = std::wstring(temp) + L"q4platform-" +
                          std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next);
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
      made.Add(folder);
      return folder;
    }
  }
}

// The build puts a copy of the launcher beside the test program.
std::wstring LauncherPath() { return OwnFolder() + L"\\Quorvex4Launcher.exe"; }

std::uint64_t ExpectedLauncherVersion() {
  return (std::uint64_t{LAUNCHER_VERSION_MAJOR} << 48) |
         (std::uint64_t{LAUNCHER_VERSION_MINOR} << 32) |
         (std::uint64_t{LAUNCHER_VERSION_PATCH} << 16) | std::uint64_t{LAUNCHER_VERSION_TWEAK};
}

bool PutFile(const std::wstring& path, const std::string& bytes) {
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The close comes first in the expression so that it also happens after a short write. Its
  // result counts because buffered bytes may reach the disk only then.
  return fclose(out) == 0 && written;
}

void RemoveFile(const std::wstring& path) { DeleteFileW(path.c_str()); }

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  // A length of MAX_PATH or more means the buffer was too small and holds no path, so the result
  // is empty, as it is for a failure's zero.
  return std::wstring(folder, length < MAX_PATH ? length : 0);
}

std::optional<std::string> FileBytes(const std::wstring& path) {
  FILE* in = _wfopen(path.c_str(), L"rb");
  // A file that cannot be opened gives nullopt, while an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  std::size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
  fclose(in);
  return bytes;
}

bool MakeLink(const std::wstring& link, const std::wstring& target, bool symbolic,
              std::string& whyNot) {
  if (!symbolic) {
    if (CreateHardLinkW(link.c_str(), target.c_str(), nullptr)) return true;
    whyNot = "CreateHardLinkW failed with " + std::to_string(GetLastError());
    return false;
  }
  constexpr DWORD kUnprivileged = 0x2;  // developer mode
  // Systems that do not know the unprivileged flag refuse the whole call, so a second try goes
  // without it.
  const bool made = CreateSymbolicLinkW(link.c_str(), target.c_str(), kUnprivileged) ||
                    CreateSymbolicLinkW(link.c_str(), target.c_str(), 0);
  // Success is not taken at its word: the new entry must also carry the reparse point attribute.
  const DWORD attributes = GetFileAttributesW(link.c_str());
  if (made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return true;
  whyNot = made ? "CreateSymbolicLinkW answered success and made no link (as Wine does)"
                : "CreateSymbolicLinkW failed with " + std::to_string(GetLastError()) +
                      " (no right to make symbolic links, and no developer mode)";
  return false;
}

bool ReadOnlyFilesRefuseWrites() {
  // Found out by trying, once per run. The probe opens the file for writing without changing its
  // contents, and a handle means that read-only did not hold.
  static const bool refuses = [] {
    const std::wstring file = ScratchFolder() + L"\\read-only.probe";
    PutFile(file, "x");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool refused = handle == INVALID_HANDLE_VALUE;
    if (!refused) CloseHandle(handle);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    return refused;
  }();
  return refuses;
}

bool IsHost() { return false; }

bool UnderWine() {
  // Wine's ntdll exports this name and that of Windows does not.
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

unsigned AnsiCodePage() { return GetACP(); }

// Q4_SMALL_DISK is the host path of the mounted file system; Wine shows it under Z:.
std::wstring SmallDiskFolder(std::string& whyNot) {
  const char* mounted = std::getenv("Q4_SMALL_DISK");
  // Unset and empty count alike as no disk, and the test gets the reason to skip from the second
  // variable or from the fixed text.
  if (!mounted || !*mounted) {
    const char* reason = std::getenv("Q4_SMALL_DISK_SKIP");
    whyNot = reason && *reason ? reason : "no small file system given (Q4_SMALL_DISK)";
    return {};
  }
  static int next = 0;
  std::wstring root = L"Z:";
  // For example, /mnt/small becomes Z:\mnt\small. Bytes are widened one by one, which suits ASCII
  // paths.
  for (const char* c = mounted; *c; ++c) root += *c == '/' ? L'\\' : wchar_t(*c);
  for (;;) {
    std::wstring folder = root + L"\\case" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(++next);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    // Only a name already taken is worth another number; other errors would repeat for ever.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      whyNot = "cannot make a folder on the small file system";
      return {};
    }
  }
}

// Large pieces first, then smaller ones, down to a single byte.
void FillDisk(const std::wstring& folder) {
  HANDLE file = CreateFileW((folder + L"\\filler").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  static const char zeros[1 << 16] = {};
  // The piece halves from 65536 down to 1, and then 1 / 2 gives 0 and ends the loop. If 5 bytes
  // were left and larger writes failed, one piece of 4 and one of 1 would fill them.
  for (DWORD piece = sizeof zeros; piece > 0; piece /= 2) {
    DWORD written = 0;
    while (WriteFile(file, zeros, piece, &written, nullptr) && written == piece) {
    }
  }
  CloseHandle(file);
}

// Gives back the space FillDisk took, so it needs the same folder.
void EmptyDisk(const std::wstring& folder) { DeleteFileW((folder + L"\\filler").c_str()); }

platform::ModuleHandle TestModule() { return GetModuleHandleW(nullptr); }

// The Steam double beside the test program reads this at every call.
void SetSteamLanguage(const std::optional<std::string>& language) {
  // Null removes the variable, which is not the same as setting an empty language.
  SetEnvironmentVariableA("Q4_STEAM_LANGUAGE", language ? language->c_str() : nullptr);
}

namespace {
// What to run while the next box is up; empty when nothing is armed.
std::function<void()> BoxAct;
HHOOK BoxHook = nullptr;

// The box's activation: its owner is disabled by then, and its loop has not begun.
LRESULT CALLBACK OnBoxActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && BoxAct) {
    const HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    GetClassNameW(box, name, 16);
    // Every standard dialog has this class, so an OK button is required too. Other windows pass by
    // and leave the function armed.
    if (lstrcmpW(name, L"#32770") == 0 && GetDlgItem(box, IDOK)) {
      // Taken out and cleared before the call, so windows that the function itself activates do
      // not run it again.
      const std::function<void()> act = std::move(BoxAct);
      BoxAct = nullptr;
      act();
      // Posted, so it waits for the box's own loop, which then closes the box as if OK were
      // pressed.
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      UnhookWindowsHookEx(BoxHook);
      BoxHook = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

void WhileNextMessageBoxIsUp(std::function<void()> whileUp) {
  BoxAct = std::move(whileUp);
  // An empty function disarms: the hook goes and later boxes stay up as usual.
  if (!BoxAct) {
    if (BoxHook) UnhookWindowsHookEx(BoxHook);
    BoxHook = nullptr;
    return;
  }
  // The hook covers this thread only. One that is already set is kept, and just the function is
  // replaced.
  if (!BoxHook) BoxHook = SetWindowsHookExW(WH_CBT, OnBoxActivation, nullptr, GetCurrentThreadId());
}

bool WindowEnabled(platform::WindowHandle window) {
  return IsWindowEnabled(reinterpret_cast<HWND>(window)) != 0;
}

void ClickButton(platform::WindowHandle button) {
  // Sent, not posted, so the button has handled the click on return.
  SendMessageW(static_cast<HWND>(button), BM_CLICK, 0, 0);
}

namespace {
void HoldModifiers(unsigned modifiers) {
  // The dialog manager reads Shift, Ctrl and Alt from the thread's key state.
  BYTE state[256];
  GetKeyboardState(state);
  const BYTE shift = (modifiers & 1) ? 0x80 : 0, control = (modifiers & 2) ? 0x80 : 0,
             alt = (modifiers & 4) ? 0x80 : 0;
  state[VK_SHIFT] = state[VK_LSHIFT] = shift;
  state[VK_CONTROL] = state[VK_LCONTROL] = control;
  state[VK_MENU] = state[VK_LMENU] = alt;
  SetKeyboardState(state);
}
}  // namespace

void QueueKey(int key, unsigned modifiers) {
  HoldModifiers(modifiers);
  const HWND focus = GetFocus();
  // With Alt the key is a system key, with Alt's context bit.
  const bool alt = (modifiers & 4) != 0;
  const LPARAM context = alt ? 0x20000000 : 0;
  PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(key), 1 | context);
  PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(key),
               static_cast<LPARAM>(0xC0000001u) | context);
}

void QueueLetter(wchar_t letter, unsigned modifiers) {
  HoldModifiers(modifiers);
  const bool alt = (modifiers & 4) != 0;
  PostMessageW(GetFocus(), alt ? WM_SYSCHAR : WM_CHAR, letter, alt ? 0x20000001 : 1);
}

void QueueHeldKey(int key, int repeats) {
  HoldModifiers(0);
  const HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
  for (int i = 0; i < repeats; ++i)
    PostMessageW(focus, WM_KEYDOWN, static_cast<WPARAM>(key), static_cast<LPARAM>(0x40000001u));
  PostMessageW(focus, WM_KEYUP, static_cast<WPARAM>(key), static_cast<LPARAM>(0xC0000001u));
}

platform::WindowHandle FocusedWindow() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetCurrentThreadId(), &info)) return nullptr;
  return info.hwndFocus;
}

namespace {
std::vector<platform::WindowHandle> FocusEvents;

void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                           DWORD) {
  if (event == EVENT_OBJECT_FOCUS && object == OBJID_CLIENT && child == CHILDID_SELF)
    FocusEvents.push_back(window);
}
}  // namespace

std::vector<platform::WindowHandle> TakeFocusEvents() {
  static const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocusEvent,
                      GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
  (void)hook;
  // Events from outside the hook's context come with the thread's next look at its queue.
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  std::vector<platform::WindowHandle> taken;
  taken.swap(FocusEvents);
  return taken;
}

namespace {
// The window's own accessible object, as a screen reader asks for it.
IAccessible* AccessibleOf(platform::WindowHandle window) {
  // COM is set up once, on the thread that asks first, and stays up for the run.
  static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)com;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(static_cast<HWND>(window), static_cast<DWORD>(OBJID_CLIENT),
                                        IID_IAccessible, reinterpret_cast<void**>(&object))))
    return nullptr;
  // Comes with a reference that the caller has to release.
  return object;
}
}  // namespace

std::wstring AccessibleName(platform::WindowHandle window) {
  IAccessible* object = AccessibleOf(window);
  if (!object) return L"";
  VARIANT self = {};
  self.vt = VT_I4;
  // Asks about the object itself, not one of its children.
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring text;
  // A call can succeed and still give no name, so both are checked. The string is the caller's to
  // free.
  if (SUCCEEDED(object->get_accName(self, &name)) && name) {
    text.assign(name, SysStringLen(name));
    SysFreeString(name);
  }
  object->Release();
  return text;
}

int AccessibleRole(platform::WindowHandle window) {
  IAccessible* object = AccessibleOf(window);
  if (!object) return 0;
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role = {};
  int found = 0;
  // A role may also come as a string; that gives 0, like a missing object, and VariantClear frees
  // it.
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) found = role.lVal;
  VariantClear(&role);
  object->Release();
  return found;
}

namespace {
VARIANT Self() {
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// A text the accessible object gives for the window itself, through one of its getters.
template <typename Getter>
std::wstring AccessibleText(platform::WindowHandle window, Getter get) {
  IAccessible* object = AccessibleOf(window);
  if (!object) return L"";
  BSTR value = nullptr;
  std::wstring text;
  if (SUCCEEDED(get(object, Self(), &value)) && value) {
    text.assign(value, SysStringLen(value));
    SysFreeString(value);
  }
  object->Release();
  return text;
}
}  // namespace

unsigned AccessibleState(platform::WindowHandle window) {
  IAccessible* object = AccessibleOf(window);
  if (!object) return 0;
  VARIANT state = {};
  unsigned found = 0;
  if (SUCCEEDED(object->get_accState(Self(), &state)) && state.vt == VT_I4)
    found = static_cast<unsigned>(state.lVal);
  VariantClear(&state);
  object->Release();
  return found;
}

std::wstring AccessibleValue(platform::WindowHandle window) {
  return AccessibleText(window, [](IAccessible* o, VARIANT v, BSTR* out) { return o->get_accValue(v, out); });
}

std::wstring AccessibleShortcut(platform::WindowHandle window) {
  return AccessibleText(window, [](IAccessible* o, VARIANT v, BSTR* out) {
    return o->get_accKeyboardShortcut(v, out);
  });
}

void UseMachineGraphics() {}

namespace {
constexpr wchar_t kWineDirect3D[] = L"Software\\Wine\\Direct3D";
constexpr const wchar_t* kCardValues[] = {L"VideoPciVendorID", L"VideoPciDeviceID",
                                          L"VideoMemorySize"};

// Wine's Direct3D settings as the program found them, put back when it ends: the prefix
// is the end-to-end cases' too.
class SavedCardSettings {
 public:
  SavedCardSettings() {
    for (const wchar_t* name : kCardValues) {
      Value value;
      value.name = name;
      DWORD size = 0;
      value.present = RegGetValueW(HKEY_CURRENT_USER, kWineDirect3D, name, RRF_RT_ANY,
                                   &value.type, nullptr, &size) == ERROR_SUCCESS;
      value.data.resize(size);
      if (value.present)
        value.present = RegGetValueW(HKEY_CURRENT_USER, kWineDirect3D, name, RRF_RT_ANY,
                                     &value.type, value.data.data(), &size) == ERROR_SUCCESS;
      saved_.push_back(value);
    }
  }
  ~SavedCardSettings() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kWineDirect3D, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return;
    for (const Value& value : saved_) {
      if (value.present)
        RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size()));
      else
        RegDeleteValueW(key, value.name.c_str());
    }
    RegCloseKey(key);
  }

 private:
  struct Value {
    std::wstring name;
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  std::vector<Value> saved_;
};
}  // namespace

bool DescribeCard(std::uint32_t vendorId, std::uint32_t deviceId, std::uint32_t megabytes) {
  if (!UnderWine()) return false;
  static SavedCardSettings saved;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kWineDirect3D, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return false;
  const DWORD vendor = vendorId, device = deviceId;
  // Wine reads the memory as a text, in megabytes.
  const std::wstring memory = std::to_wstring(megabytes);
  const bool set =
      RegSetValueExW(key, kCardValues[0], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&vendor),
                     sizeof vendor) == ERROR_SUCCESS &&
      RegSetValueExW(key, kCardValues[1], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&device),
                     sizeof device) == ERROR_SUCCESS &&
      RegSetValueExW(key, kCardValues[2], 0, REG_SZ, reinterpret_cast<const BYTE*>(memory.c_str()),
                     static_cast<DWORD>((memory.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

}  // namespace testenv
