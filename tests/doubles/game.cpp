// A stand-in for the game: records how it was started in started.txt beside itself,
// copies the preferences INI it finds in the player's documents to found_prefs.ini
// there, and shows a small window until closed (or for at most "Q4_GAME_SECONDS"
// seconds).
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_TIMER) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    DrawTextW(dc, L"Quorvex 4 (stand-in) is running", -1, &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

// The settings the game would start with, as the game would look for them.
void CopyPreferences(const std::wstring& beside) {
  wchar_t documents[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents) != S_OK) return;
  const std::wstring prefs = std::wstring(documents) + L"\\My Games\\Quorvex4\\Quorvex4Prefs.ini";
  CopyFileW(prefs.c_str(), (beside + L"found_prefs.ini").c_str(), FALSE);
}

void Record() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folderOfSelf = self;
  folderOfSelf = folderOfSelf.substr(0, folderOfSelf.rfind(L'\\') + 1);
  // Before started.txt, so that a test waiting for the record finds the copy too.
  CopyPreferences(folderOfSelf);
  const std::wstring record = folderOfSelf + L"started.txt";
  wchar_t folder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, folder);
  FILE* out = _wfopen(record.c_str(), L"wb");
  if (!out) return;
  fwprintf(out, L"folder=%ls\r\ncommand=%ls\r\n", folder, GetCommandLineW());
  fclose(out);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  Record();
  WNDCLASSW type = {};
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hCursor = LoadCursor(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  type.lpszClassName = L"Quorvex4StandIn";
  RegisterClassW(&type);
  HWND window = CreateWindowW(type.lpszClassName, L"Quorvex 4", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 360, 140, nullptr, nullptr, instance,
                              nullptr);
  const char* seconds = std::getenv("Q4_GAME_SECONDS");
  SetTimer(window, 1, (seconds ? std::atoi(seconds) : 20) * 1000, nullptr);
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
