#include "platform/win32/mnemonics.h"

namespace platform::win32 {

namespace {
wchar_t Upper(wchar_t c) {
  wchar_t text[2] = {c, 0};
  CharUpperW(text);
  return text[0];
}

// The character after a single ampersand of the control's text; 0 for none.
wchar_t MnemonicOf(HWND control) {
  wchar_t text[260] = {};
  GetWindowTextW(control, text, 260);
  for (const wchar_t* at = text; at[0] && at[1]; ++at)
    if (at[0] == L'&') {
      if (at[1] != L'&') return at[1];
      ++at;
    }
  return 0;
}

struct Search {
  wchar_t typed;
  wchar_t found;
};

BOOL CALLBACK MatchControl(HWND control, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  const wchar_t mnemonic = IsWindowVisible(control) ? MnemonicOf(control) : 0;
  if (mnemonic && Upper(mnemonic) == search->typed) {
    search->found = mnemonic;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

void GiveMnemonicItsCase(HWND dialog, MSG& msg) {
  if (msg.message != WM_SYSCHAR && msg.message != WM_CHAR) return;
  // A list takes its letters itself.
  if (msg.message == WM_CHAR && (SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                                              reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTCHARS))
    return;
  Search search = {Upper(static_cast<wchar_t>(msg.wParam)), 0};
  EnumChildWindows(dialog, MatchControl, reinterpret_cast<LPARAM>(&search));
  if (search.found) msg.wParam = search.found;
}

}  // namespace platform::win32
