// sheet_controls NAME: where the advanced sheet of a running NAME (the launcher, or the
// sheet preview) has its parts, in screen coordinates, one per line:
//   owner 0 L T R B            the window that owns the sheet
//   sheet 0 L T R B
//   control ID L T R B         every control of the pages and the sheet's OK, shown itself
//                              (on whichever page); "hidden" when hidden
//   item ID HEIGHT ENTRIES     a drop-down list's item height and number of entries
//   thumb ID L T R B, channel ID L T R B   a slider's thumb and channel
//   tab INDEX L T R B          the page tabs
//   page INDEX                 the page shown
//   close X Y                  a point of the close box
// The OK button is control 1. Exit code 1 when there is no such sheet, 4 when the sheet
// did not answer within a second (still being made): ask again.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include "resources/resource_ids.h"
#include "tests/doubles/window_lookup.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

std::set<DWORD> processes;
HWND sheet = nullptr;
constexpr int kShadowQuality = IDC_SHEET_SHADOW_QUALITY;

// A program still making its sheet may take its time to answer; the caller asks again.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 1000, &result)) {
    std::fflush(stdout);
    ExitProcess(4);
  }
  return static_cast<LRESULT>(result);
}

struct Search {
  int id;
  HWND found;
};
BOOL CALLBACK FindId(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  if (GetDlgCtrlID(window) != search->id) return TRUE;
  search->found = window;
  return FALSE;
}
HWND Descendant(HWND top, int id) {
  Search search{id, nullptr};
  EnumChildWindows(top, FindId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The sheet's OK and the controls of its pages: every descendant but the pages and the
// tab strip themselves.
BOOL CALLBACK CollectControl(HWND window, LPARAM parameter) {
  wchar_t type[64] = {};
  GetClassNameW(window, type, 64);
  if (_wcsicmp(type, L"#32770") != 0 && _wcsicmp(type, WC_TABCONTROLW) != 0 && GetDlgCtrlID(window) > 0)
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
  return TRUE;
}

BOOL CALLBACK FindSheet(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!processes.count(process) || !IsWindowVisible(window)) return TRUE;
  if (!Descendant(window, kShadowQuality)) return TRUE;
  sheet = window;
  return FALSE;
}

// Messages that fill a rectangle need it in the sheet's process.
bool RemoteRect(HWND window, UINT message, WPARAM wParam, RECT& rect) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                              FALSE, process);
  if (!target) return false;
  void* remote = VirtualAllocEx(target, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  bool read = false;
  if (remote) {
    Send(window, message, wParam, reinterpret_cast<LPARAM>(remote));
    SIZE_T got = 0;
    read = ReadProcessMemory(target, remote, &rect, sizeof(rect), &got) && got == sizeof(rect);
    VirtualFreeEx(target, remote, 0, MEM_RELEASE);
  }
  CloseHandle(target);
  if (read) MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return read;
}

void Line(const char* kind, long id, const RECT& r) {
  std::printf("%s %ld %ld %ld %ld %ld\n", kind, id, r.left, r.top, r.right, r.bottom);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  if (!FindProcesses(argv[1], processes)) return 3;
  EnumWindows(FindSheet, 0);
  if (!sheet) return 1;

  RECT r;
  GetWindowRect(GetWindow(sheet, GW_OWNER), &r);
  Line("owner", 0, r);
  GetWindowRect(sheet, &r);
  Line("sheet", 0, r);
  std::vector<HWND> controls;
  EnumChildWindows(sheet, CollectControl, reinterpret_cast<LPARAM>(&controls));
  for (HWND control : controls) {
    const int id = GetDlgCtrlID(control);
    GetWindowRect(control, &r);
    // Hidden itself, not merely on the page that is not selected.
    Line((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) ? "control" : "hidden", id, r);
    wchar_t type[64] = {};
    GetClassNameW(control, type, 64);
    if (_wcsicmp(type, L"ComboBox") == 0) {
      std::printf("item %d %ld %ld\n", id,
                  static_cast<long>(Send(control, CB_GETITEMHEIGHT, 0, 0)),
                  static_cast<long>(Send(control, CB_GETCOUNT, 0, 0)));
    } else if (_wcsicmp(type, TRACKBAR_CLASSW) == 0) {
      if (RemoteRect(control, TBM_GETTHUMBRECT, 0, r)) Line("thumb", id, r);
      if (RemoteRect(control, TBM_GETCHANNELRECT, 0, r)) Line("channel", id, r);
    }
  }
  HWND tabs = reinterpret_cast<HWND>(Send(sheet, PSM_GETTABCONTROL, 0, 0));
  const int count = tabs ? static_cast<int>(Send(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
  for (int i = 0; i < count; ++i)
    if (RemoteRect(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), r)) Line("tab", i, r);
  const LRESULT shown = Send(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
  std::printf("page %ld\n", static_cast<long>(Send(sheet, PSM_HWNDTOINDEX, static_cast<WPARAM>(shown), 0)));
  // The close box, found along the caption's middle row as the window itself reports it.
  TITLEBARINFO caption = {};
  caption.cbSize = sizeof(caption);
  if (GetTitleBarInfo(sheet, &caption)) {
    const long y = (caption.rcTitleBar.top + caption.rcTitleBar.bottom) / 2;
    for (long x = caption.rcTitleBar.right; x > caption.rcTitleBar.right - 60; --x)
      if (Send(sheet, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        std::printf("close %ld %ld\n", x - 3, y);
        break;
      }
  }
  std::fflush(stdout);
  return 0;
}
