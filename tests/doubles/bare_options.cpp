// bare_options LAUNCHER: the floor for the Options dialog's timings. A plain window
// (title "Bare panel", at the screen's top-left corner); a click on it creates dialog
// template 109 from the launcher's resources, titled as the launcher titles it, with a
// handler that only ends it on OK or Cancel; OK first writes one key (iSize W=1280 of
// Display) into the INI file the environment variable Q4_BARE_INI names.
#include <windows.h>

namespace {
HMODULE launcher = nullptr;

INT_PTR CALLBACK Bare(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND || (LOWORD(wParam) != 1022 && LOWORD(wParam) != 1023)) return FALSE;
  wchar_t ini[MAX_PATH] = {};
  if (LOWORD(wParam) == 1022 && GetEnvironmentVariableW(L"Q4_BARE_INI", ini, MAX_PATH))
    WritePrivateProfileStringW(L"Display", L"iSize W", L"1280", ini);
  DestroyWindow(dialog);
  return FALSE;
}

LRESULT CALLBACK Panel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    HWND dialog = CreateDialogParamW(launcher, MAKEINTRESOURCEW(109), window, Bare, 0);
    SetWindowTextW(dialog, L"Quorvex 4 Options");
    ShowWindow(dialog, SW_SHOWNORMAL);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  launcher = LoadLibraryExW(commandLine, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!launcher) return 1;
  WNDCLASSW type = {};
  type.lpfnWndProc = Panel;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = L"BarePanel";
  RegisterClassW(&type);
  CreateWindowExW(0, L"BarePanel", L"Bare panel", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                  nullptr, instance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
