/*
 * Finds the game's folder through the registry, starts the game from it, and restarts the launcher
 * when the registration has to be written. PlayGame checks for a sound device, then the
 * registration, then launches. IsInstallRegistered runs the repair when the value is missing, and
 * GetInstallPath goes through it, so even asking for the path can end this process. The repair
 * gives up SingleInstanceMutex before it starts another copy.
 */
#include "app/install.h"

#include <cstdio>

#include "app/shell_state.h"
#include "locale/strings.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/ui.h"

namespace {
const wchar_t kInstalledPathValue[] = L"Installed Path";
constexpr std::uint32_t kPathChars = 260;

void ShowShellFailure(std::uint32_t error) {
  platform::ShowMessageBox(MainWindow,
                           L"Error! ShellExecuteEx failed with code " + std::to_wstring(error),
                           L"Error", platform::kMessageBoxOk);
}

// ShellExecute's convention: results up to 32 are errors, so 2 (file not found) counts as not
// started.
bool StartedGame(const std::wstring& path) {
  return platform::ShellStart(nullptr, nullptr, path, nullptr, nullptr, platform::kShowNormal) > 32;
}
}  // namespace

std::wstring InstallRegistryKey() {
  return L"Software\\Wow6432Node\\Veldmoor Softworks\\" + GameRegistryName;
}

bool InstallRegistrationExists() {
  platform::KeyHandle key = nullptr;
  bool registered = false;
  // The 64-bit view is tried only when the first open fails, so one close below is enough.
  if (platform::RegistryOpen(InstallRegistryKey(), platform::kKeyQueryValue, &key) == 0 ||
      platform::RegistryOpen(InstallRegistryKey(), platform::kKeyQueryValue | platform::kKeyView64,
                             &key) == 0) {
    registered = platform::RegistryValueExists(key, kInstalledPathValue) == 0;
    platform::RegistryClose(key);
  }
  return registered;
}

bool IsInstallRegistered() {
  if (InstallRegistrationExists()) return true;
  RepairInstallRegistration();
  // A repair that restarts the launcher ends this process, so getting here means no restart took
  // place.
  return false;
}

std::wstring GetInstallPath() {
  // Preset so that the path is still a usable folder when neither registry view opens.
  wchar_t buffer[kPathChars] = L".\\";
  if (!IsInstallRegistered()) return L".\\";
  platform::KeyHandle key = nullptr;
  if (platform::RegistryOpen(InstallRegistryKey(), platform::kKeyQueryValue, &key) == 0) {
    const long error = platform::RegistryReadString(key, kInstalledPathValue, buffer, kPathChars);
    if (error != 0) {
      wchar_t message[64];
      std::swprintf(message, 64, L"Error! Failed to read install path! Error = %d",
                    static_cast<int>(error));
      platform::ShowMessageBox(MainWindow, message, L"Error", platform::kMessageBoxOk);
      platform::RegistryClose(key);
      return L".\\";
    }
  } else if (platform::RegistryOpen(InstallRegistryKey(),
                                    platform::kKeyQueryValue | platform::kKeyView64, &key) == 0) {
    if (platform::RegistryReadString(key, kInstalledPathValue, buffer, kPathChars) != 0) {
      platform::RegistryClose(key);
      return L".\\";
    }
  }
  platform::RegistryClose(key);
  // Installers that store the folder without its separator (or store nothing) are met
  // here, so every file name appended later names a file inside a folder.
  std::wstring path = buffer;
  if (path.empty()) return L".\\";
  // "D:\Games" becomes "D:\Games\", while "D:/Games/" stays as it is.
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return path;
}

bool LaunchGame() {
  const std::wstring installPath = GetInstallPath();
  // ShellStart gets no folder of its own, so the game inherits this one as its current folder.
  platform::ChangeCurrentFolder(installPath);
  platform::DebugOutput(platform::CurrentFolder(255));
  if (StartedGame(installPath + GameExecutableName + L".exe")) return true;
  return StartedGame(GetInstallPath() + GameExecutableName + L"Beta.exe");
}

void RepairInstallRegistration() {
  platform::KeyHandle key = nullptr;
  std::wstring executable;
  if (platform::RegistryCreate(InstallRegistryKey(), platform::kKeyAllAccess, &key) == 0) {
    const std::wstring value = platform::CurrentFolder(kPathChars) + L"\\";
    // UTF-16 bytes, terminator included.
    const auto bytes = static_cast<std::uint32_t>((value.size() + 1) * 2);
    // For the folder "C:\Game" the value has 8 characters with its separator, so 9 * 2 = 18 bytes
    // are written.
    const long set = platform::RegistrySetString(key, kInstalledPathValue, value.c_str(), bytes);
    platform::RegistryClose(key);
    if (set != 0) return;
    if (!platform::ExecutablePath(executable)) return;
    // Released before the new copy starts, which would otherwise find the mutex and stop as a
    // second instance.
    platform::CloseMutex(SingleInstanceMutex);
    SingleInstanceMutex = nullptr;
    if (!platform::ShellStartEx(MainWindow, nullptr, executable, nullptr, platform::kShowNormal))
      ShowShellFailure(platform::LastError());
    platform::EndProcess(0);
  }

  // Reached when the key could not be created: the launcher starts again elevated, and that copy
  // can repeat the repair with the rights to write the key.
  if (!platform::ExecutablePath(executable)) return;
  platform::CloseMutex(SingleInstanceMutex);
  SingleInstanceMutex = nullptr;
  if (platform::ShellStartEx(MainWindow, L"runas", executable, nullptr, platform::kShowNormal))
    platform::EndProcess(0);
  const std::uint32_t error = platform::LastError();
  // Declining the elevation prompt is the player's choice, so it shows no error.
  if (error != platform::kErrorCancelled) ShowShellFailure(error);
}

void PlayGame(platform::WindowHandle owner) {
  platform::ComInitialize();
  void* device = nullptr;
  const long created = platform::CreateDefaultSoundDevice(&device);
  // The device is only a probe: it is released at once, before COM closes, and just the result
  // code is kept.
  if (device) platform::ReleaseSoundDevice(device);
  platform::ComUninitialize();
  if (created < 0) {
    platform::ShowMessageBox(owner, LoadLocalString(TEXT_NO_SOUND_DEVICE), L"Error", platform::kMessageBoxOk);
    return;
  }
  if (!IsInstallRegistered()) {
    RepairInstallRegistration();
    return;
  }
  if (LaunchGame()) {
    platform::PostQuit(0);
    return;
  }
  RepairInstallRegistration();
}
