/*
 * Detects a second launcher by creating a named mutex.
 */
#include "app/single_instance.h"

#include "app/shell_state.h"
#include "platform/process.h"
#include "platform/ui.h"

bool CheckSingleInstance() {
  SingleInstanceMutex = platform::CreateNamedMutex(LauncherMutexName);
  // Read straight after the creation, before another call can replace the error.
  if (platform::LastError() != platform::kErrorAlreadyExists) return false;
  platform::ShowMessageBox(MainWindow, L"ERROR, already running!", L"ERROR",
                           platform::kMessageBoxOk);
  return true;
}
