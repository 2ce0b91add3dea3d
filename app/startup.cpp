#include "app/startup.h"

#include <cstring>
#include <vector>

#include "app/install.h"
#include "app/main_panel.h"
#include "app/message_loop.h"
#include "app/shell_state.h"
#include "app/uninstall.h"
#include "app/user_folders.h"
#include "content/dlc_list.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "settings/ini_files.h"


bool IsUninstallSwitch(const char* commandTail) {
  return commandTail && *commandTail && std::strcmp(commandTail, "-uninstall") == 0;
}

std::int64_t ReadFileVersion(const std::wstring& path) {
  const std::uint32_t size = platform::FileVersionInfoSize(path);
  if (size == 0) return 0;
  std::vector<unsigned char> data(size);
  if (!platform::FileVersionInfo(path, data)) return 0;
  std::uint32_t mostSignificant = 0, leastSignificant = 0;
  if (!platform::FileVersionRoot(data, mostSignificant, leastSignificant)) return 0;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(mostSignificant) << 32) |
                                   leastSignificant);
}

void HandOverToNewerLauncher(bool uninstallSwitch) {
  // An uninstall without a registration has nothing to remove: no repair for it.
  if (uninstallSwitch ? !InstallRegistrationExists() : !IsInstallRegistered()) return;
  const std::int64_t local = ReadFileVersion(LauncherFileName);
  const std::wstring installed = GetInstallPath() + LauncherFileName;
  if (local < ReadFileVersion(installed)) {
    // The newer launcher does the uninstall; any other start it gets without parameters.
    platform::ShellStart(nullptr, nullptr, installed, uninstallSwitch ? L"-uninstall" : nullptr,
                         nullptr, platform::kShowNormal);
    platform::EndProcess(0);
  }
}

int LauncherMain(platform::ModuleHandle module, const char* commandTail, int showMode) {
  (void)showMode;
  ModuleInstance = module;
  GameRegistryName = L"Quorvex4";
  GameExecutableName = L"Quorvex4";
  GameDisplayName = L"Quorvex 4";

  const bool uninstallSwitch = IsUninstallSwitch(commandTail);
  HandOverToNewerLauncher(uninstallSwitch);

  if (uninstallSwitch) {
    RunUninstallMode();
    return 0;
  }

  // The folders come first so that a first start can copy the INI files into them.
  if (IsInstallRegistered()) {
    CreateUserFolders();
    BootstrapIniFiles();
    SyncDlcList();
  }

  // A box runs a loop of its own, from the panel's first detection box on: the launcher's
  // windows keep their keys while one is up.
  platform::SetMessageBoxStep(RouteDialogMessage);
  CreateMainPanel();
  RunMessageLoop();
  return 0;
}
