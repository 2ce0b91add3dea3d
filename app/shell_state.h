#pragma once
// The launcher shell's process-wide names and handles, apart from the code that sets
// them, so that every part can reach them without depending on the start-up sequence.
#include <string>

#include "platform/types.h"

extern platform::ModuleHandle ModuleInstance;
extern std::wstring GameRegistryName;
extern std::wstring GameExecutableName;
extern std::wstring GameDisplayName;
extern const std::wstring LauncherMutexName;
extern const std::wstring LauncherFileName;
extern platform::MutexHandle SingleInstanceMutex;
// The panel, or the Options dialog while that is open: it owns the message boxes.
extern platform::WindowHandle MainWindow;
// Set while the Options dialog is open; the panel then ignores its buttons.
extern bool OptionsDialogOpen;
