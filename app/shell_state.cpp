/*
 * Defines the state the launcher's parts share; the game names stay empty and the handles null
 * until start-up code assigns them.
 */
#include "app/shell_state.h"

platform::ModuleHandle ModuleInstance = nullptr;
std::wstring GameRegistryName;
std::wstring GameExecutableName;
std::wstring GameDisplayName;
const std::wstring LauncherMutexName = L"Quorvex4LauncherMutex";
const std::wstring LauncherFileName = L"Quorvex4Launcher.exe";
platform::MutexHandle SingleInstanceMutex = nullptr;
platform::WindowHandle MainWindow = nullptr;
bool OptionsDialogOpen = false;
