#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/host/control.h"
#include "platform/testenv.h"
#include "platform/host/dialog_input.h"

namespace testenv {

// The same cases run with the stand-in's files on disk and in memory.
void Fresh() {
  // Only the exact value "memory" keeps files in memory; unset or anything else means on disk.
  const char* files = std::getenv("LAUNCHER_HOST_FILES");
  host::UseFilesInMemory(files && std::strcmp(files, "memory") == 0);
  host::Reset();
}

std::wstring ScratchFolder() {
  // The count runs on through Fresh, so no two calls in one process share a folder.
  static std::atomic<int> next{0};
  std::wstring folder = L"C:\\scratch\\case" + std::to_wstring(++next);
  host::MakeFolders(folder);
  return folder;
}

// The stand-in has no executables; it is told the version the real build carries.
std::wstring LauncherPath() {
  std::wstring path = L"C:\\Launcher\\Quorvex4Launcher.exe";
  host::WriteFile(path, "MZ");
  host::SetFileVersion(path, ExpectedLauncherVersion());
  return path;
}

std::uint64_t ExpectedLauncherVersion() {
  return (std::uint64_t{LAUNCHER_VERSION_MAJOR} << 48) |
         (std::uint64_t{LAUNCHER_VERSION_MINOR} << 32) |
         (std::uint64_t{LAUNCHER_VERSION_PATCH} << 16) | std::uint64_t{LAUNCHER_VERSION_TWEAK};
}

bool PutFile(const std::wstring& path, const std::string& bytes) {
  host::WriteFile(path, bytes);
  // Reading back shows that the file is there, not that its bytes match.
  return host::ReadFile(path).has_value();
}

void RemoveFile(const std::wstring& path) { host::RemovePath(path); }

std::wstring WindowsFolder() { return L"C:\\Windows"; }

std::optional<std::string> FileBytes(const std::wstring& path) { return host::ReadFile(path); }

bool MakeLink(const std::wstring& link, const std::wstring& target, bool symbolic,
              std::string& whyNot) {
  if (host::MakeLink(link, target, symbolic)) return true;
  whyNot = "the stand-in made no link there";
  return false;
}

bool ReadOnlyFilesRefuseWrites() { return true; }

bool IsHost() { return true; }

bool UnderWine() { return false; }

unsigned AnsiCodePage() { return 1252; }

std::wstring SmallDiskFolder(std::string&) { return ScratchFolder(); }

// The folder is ignored: the failure strikes by the count of writes, wherever they go.
void FillDisk(const std::wstring&) {
  host::SetFailedWrite(host::FailedWrite::CutsFile);
  host::FailPlatformWrite(1);
}

void EmptyDisk(const std::wstring&) { host::FailPlatformWrite(0); }

platform::ModuleHandle TestModule() { return nullptr; }

void SetSteamLanguage(const std::optional<std::string>& language) {
  if (language) host::SetSteam(host::Steam::Running, *language);
  else host::SetSteam(host::Steam::NotRunning);
}

void ClickButton(platform::WindowHandle button) { host::ClickControl(button); }
void QueueKey(int key, unsigned modifiers) { host::QueueKey(key, modifiers); }
void QueueHeldKey(int key, int repeats) { host::QueueHeldKey(key, repeats); }
void QueueLetter(wchar_t letter, unsigned modifiers) { host::QueueKey(0, modifiers, letter); }
platform::WindowHandle FocusedWindow() { return host::FocusedWindow(); }

std::vector<platform::WindowHandle> TakeFocusEvents() {
  static std::size_t taken = 0;
  const std::vector<platform::WindowHandle> all = host::FocusEvents();
  if (taken > all.size()) taken = 0;  // the stand-in was reset
  std::vector<platform::WindowHandle> since(all.begin() + static_cast<std::ptrdiff_t>(taken), all.end());
  taken = all.size();
  return since;
}

std::wstring AccessibleName(platform::WindowHandle window) { return host::AccessibleName(window); }
int AccessibleRole(platform::WindowHandle window) { return host::AccessibleRole(window); }
unsigned AccessibleState(platform::WindowHandle window) { return host::AccessibleState(window); }
std::wstring AccessibleValue(platform::WindowHandle window) { return host::AccessibleValue(window); }
std::wstring AccessibleShortcut(platform::WindowHandle window) {
  return host::AccessibleShortcut(window);
}

// The box answers once nothing is queued: the player closes it after looking.
void WhileNextMessageBoxIsUp(std::function<void()> whileUp) {
  host::OnNextMessageBox(std::move(whileUp));
}

bool WindowEnabled(platform::WindowHandle window) { return host::IsEnabled(window); }

void UseMachineGraphics() {
  host::ScriptedAdapter adapter;
  adapter.description = "Stand-in Graphics Adapter";
  adapter.vendorId = 0x10DE;
  adapter.modes = {{1280, 720, 60, platform::kFormatX8R8G8B8},
                   {1280, 720, 75, platform::kFormatX8R8G8B8},
                   {1920, 1080, 60, platform::kFormatX8R8G8B8}};
  adapter.maxAnisotropy = 16;
  host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
  host::SetDisplayDevices({{L"Stand-in Graphics Adapter", platform::kDisplayDevicePrimary | 1,
                            L"PCI\\VEN_10DE&DEV_13C2&SUBSYS_00000000&REV_A1"},
                           {L"Stand-in Graphics Adapter", 0, L"PCI\\VEN_10DE&DEV_13C2"}});
  DescribeCard(0x10DE, 0x13C2, 4096);
}

bool DescribeCard(std::uint32_t vendorId, std::uint32_t deviceId, std::uint32_t megabytes) {
  platform::GraphicsAdapter card;
  card.description = L"Stand-in Graphics Adapter";
  card.vendorId = vendorId;
  card.deviceId = deviceId;
  card.dedicatedVideoMemory = std::uint64_t{megabytes} << 20;
  host::SetGraphicsAdapters(host::Dxgi::Works, {card});
  return true;
}

}  // namespace testenv
