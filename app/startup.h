#pragma once
// The entry point, the start-up sequence and the process-wide names.
#include <cstdint>
#include <string>

#include "platform/types.h"

extern platform::ModuleHandle ModuleInstance;
extern std::wstring GameRegistryName;
extern std::wstring GameExecutableName;
extern std::wstring GameDisplayName;
extern const std::wstring LauncherMutexName;
extern const std::wstring LauncherFileName;
extern platform::MutexHandle SingleInstanceMutex;
extern platform::WindowHandle MainWindow;

// Always returns 0; some paths end the process before that.
int LauncherMain(platform::ModuleHandle module, const char* commandTail, int showMode);

bool IsUninstallSwitch(const char* commandTail);
// The uninstall switch repairs no registration and is passed on to the newer launcher.
void HandOverToNewerLauncher(bool uninstallSwitch);
std::int64_t ReadFileVersion(const std::wstring& path);
// True when another instance runs; the message has been shown then.
bool CheckSingleInstance();
