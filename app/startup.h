#pragma once
// The entry point and the start-up sequence.
#include <cstdint>
#include <string>

#include "platform/types.h"

// Always returns 0; some paths end the process before that.
int LauncherMain(platform::ModuleHandle module, const char* commandTail, int showMode);

bool IsUninstallSwitch(const char* commandTail);
// The uninstall switch repairs no registration and is passed on to the newer launcher.
void HandOverToNewerLauncher(bool uninstallSwitch);
std::int64_t ReadFileVersion(const std::wstring& path);
