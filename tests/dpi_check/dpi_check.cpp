// dpi_check: what the launcher sees of the display's scale on this machine, for a run on
// Windows (build/windows/on-windows, README). It carries the launcher's own manifest, so
// it is as DPI aware as the launcher, reads the screen through the launcher's platform
// code, then starts the Quorvex4Launcher.exe beside it and measures its panel:
//   awareness: per-monitor v2
//   system dpi: 144
//   monitor 1: 0,0 1920x1080, work area 0,0 1920x1032, 144 dpi (primary)
//   screen size read: 1920x1080
//   panel: 1253x600 at 144 dpi, centred on its monitor: yes (as it should be: 1253x600)
// The exit code is 0 when the panel is the size its DPI gives, 1 when not, 2 when no
// panel showed within a minute.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows_ui.h"

namespace {

template <typename Function>
Function Entry(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

const char* AwarenessName() {
  using ThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using FromContext = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using Equal = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
  const auto thread = Entry<ThreadContext>(L"user32.dll", "GetThreadDpiAwarenessContext");
  const auto from = Entry<FromContext>(L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
  const auto equal = Entry<Equal>(L"user32.dll", "AreDpiAwarenessContextsEqual");
  if (!thread || !from) {
    using Aware = BOOL(WINAPI*)();
    const auto aware = Entry<Aware>(L"user32.dll", "IsProcessDPIAware");
    return aware && aware() ? "system (this Windows has no per-monitor answer)" : "unaware";
  }
  const DPI_AWARENESS_CONTEXT context = thread();
  if (equal && equal(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return "per-monitor v2";
  switch (from(context)) {
    case DPI_AWARENESS_PER_MONITOR_AWARE: return "per-monitor (v1)";
    case DPI_AWARENESS_SYSTEM_AWARE: return "system";
    case DPI_AWARENESS_UNAWARE: return "unaware";
    default: return "unknown";
  }
}

int monitorNumber = 0;
BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(monitor, &info);
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto forMonitor = Entry<ForMonitor>(L"shcore.dll", "GetDpiForMonitor");
  UINT dpiX = 0, dpiY = 0;
  if (!forMonitor || FAILED(forMonitor(monitor, 0, &dpiX, &dpiY))) dpiX = 0;
  const RECT& r = info.rcMonitor;
  const RECT& w = info.rcWork;
  std::printf("monitor %d: %ld,%ld %ldx%ld, work area %ld,%ld %ldx%ld, %u dpi%s\n", ++monitorNumber,
              r.left, r.top, r.right - r.left, r.bottom - r.top, w.left, w.top, w.right - w.left,
              w.bottom - w.top, dpiX, (info.dwFlags & MONITORINFOF_PRIMARY) ? " (primary)" : "");
  return TRUE;
}

struct Search {
  DWORD process;
  HWND panel;
};
BOOL CALLBACK FindPanel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // The panel is the launcher's shown window with the Play button (control 1004).
  if (process != search->process || !IsWindowVisible(window) || !GetDlgItem(window, 1004))
    return TRUE;
  search->panel = window;
  return FALSE;
}

int MulDiv96(int value, int dpi) { return MulDiv(value, dpi, 96); }

int MeasurePanel() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring launcher(self, length);
  launcher = launcher.substr(0, launcher.find_last_of(L'\\') + 1) + L"Quorvex4Launcher.exe";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started = {};
  std::wstring command = L"\"" + launcher + L"\"";
  if (!CreateProcessW(launcher.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    std::printf("panel: Quorvex4Launcher.exe beside the check did not start (%lu)\n",
                GetLastError());
    return 2;
  }
  Search search = {started.dwProcessId, nullptr};
  for (int i = 0; i < 600 && !search.panel; ++i) {
    EnumWindows(FindPanel, reinterpret_cast<LPARAM>(&search));
    if (!search.panel) Sleep(100);
  }
  int code = 2;
  if (!search.panel) {
    std::printf("panel: none within a minute\n");
  } else {
    Sleep(500);  // its place and pictures are set before it shows; a look after settles
    RECT r;
    GetWindowRect(search.panel, &r);
    const int dpi = platform::WindowDpi(search.panel);
    const int width = MulDiv96(835, dpi), height = MulDiv96(400, dpi);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(search.panel, MONITOR_DEFAULTTONEAREST), &info);
    const bool centred = r.left - info.rcMonitor.left == (info.rcMonitor.right - info.rcMonitor.left - (r.right - r.left)) / 2;
    const bool right = r.right - r.left == width && r.bottom - r.top == height;
    std::printf("panel: %ldx%ld at %d dpi, centred on its monitor: %s (as it should be: %dx%d)\n",
                r.right - r.left, r.bottom - r.top, dpi, centred ? "yes" : "no", width, height);
    code = right ? 0 : 1;
  }
  // The quit request, as the panel's Exit posts it.
  PostThreadMessageW(started.dwThreadId, WM_QUIT, 0, 0);
  if (WaitForSingleObject(started.hProcess, 10000) != WAIT_OBJECT_0)
    TerminateProcess(started.hProcess, 1);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return code;
}

}  // namespace

int main() {
  std::printf("awareness: %s\n", AwarenessName());
  using ForSystem = UINT(WINAPI*)();
  const auto forSystem = Entry<ForSystem>(L"user32.dll", "GetDpiForSystem");
  std::printf("system dpi: %u\n", forSystem ? forSystem() : 0u);
  EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
  std::printf("screen size read: %dx%d\n", platform::PrimaryScreenWidth(),
              platform::PrimaryScreenHeight());
  std::fflush(stdout);
  return MeasurePanel();
}
