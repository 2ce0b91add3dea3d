#include "app/uninstall.h"

#include <cstdio>

#include "app/install.h"
#include "app/shell_state.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace {
long DeleteInstallKey() {
  const std::wstring key = InstallRegistryKey();
  if (!platform::RegistryHasDeleteKeyEx()) return platform::RegistryDeleteKey(key);
  if (platform::RegistryDeleteKeyEx(key, platform::kKeyView32) == 0) return 0;
  return platform::RegistryDeleteKeyEx(key, platform::kKeyView64);
}

// Whether this copy can write the machine hive. An elevated copy that still cannot
// delete the key (a key with subkeys, say) must not start yet another copy.
bool HasAdministratorRights() {
  platform::KeyHandle key = nullptr;
  if (platform::RegistryOpen(InstallRegistryKey(), platform::kKeyAllAccess, &key) != 0)
    return false;
  platform::RegistryClose(key);
  return true;
}
}  // namespace

void RunUninstallMode() {
  // Nothing to remove. A repair here would write the registration back and restart
  // the launcher into its panel.
  if (!InstallRegistrationExists()) return;
  if (DeleteInstallKey() == 0) return;
  if (HasAdministratorRights()) return;

  std::wstring executable;
  if (!platform::ExecutablePath(executable)) return;
  platform::CloseMutex(SingleInstanceMutex);
  SingleInstanceMutex = nullptr;
  if (platform::ShellStartEx(MainWindow, L"runas", executable, L"-uninstall",
                             platform::kShowNormal))
    platform::EndProcess(0);
  const std::uint32_t error = platform::LastError();
  if (error == platform::kErrorCancelled) return;
  wchar_t message[64];
  std::swprintf(message, 64, L"error in UninstallGame! ShellExecute failed with code %d!",
                static_cast<int>(error));
  platform::ShowMessageBox(MainWindow, message, L"Error", platform::kMessageBoxOk);
}
