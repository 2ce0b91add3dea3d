// The Windows entry point: hands the narrow command-line tail to the launcher.
#include <windows.h>

#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandTail, int showMode) {
  return LauncherMain(instance, commandTail, showMode);
}
