// Every text of the Options dialog, the advanced sheet (with its lists' entries) and their message boxes, in every
// language block, measured with its control's own font against its control: a
// translation that is clipped on screen fails here. The windows are the launcher's own,
// made from the built executable's templates and given their texts by the launcher's
// code, so a text set on the wrong control or a template made smaller shows up too.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "advanced/advanced_sheet.h"
#include "app/shell_state.h"
#include "locale/strings.h"
#include "options/options_dialog.h"
#include "platform/property_sheet.h"
#include "platform/windows_ui.h"

namespace {

constexpr int kBlocks = 11;

std::wstring WindowsPath(const char* variable) {
  const char* value = std::getenv(variable);
  std::wstring path = L"Z:";
  for (const char* c = value ? value : ""; *c; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
  return path;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size > 1) {
    out.resize(size - 1);
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  }
  return out;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  std::wstring lower = name;
  for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
  return lower;
}

// The text's extent in that font as DrawText lays it out, wrapped at width when asked.
SIZE Extent(HFONT font, const std::wstring& text, int width, bool wrap) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  RECT box = {0, 0, width, 0};
  UINT format = DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {box.right - box.left, box.bottom - box.top};
}

int AverageCharWidth(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmAveCharWidth;
}

// What does not fit, one line per control; empty when everything fits.
class Misfits {
 public:
  explicit Misfits(int block) : block_(block) {}
  void Check(const std::string& where, HWND control, const std::wstring& text, int needWidth,
             int haveWidth, int needHeight, int haveHeight) {
    if (needWidth <= haveWidth && needHeight <= haveHeight) return;
    out_ << "block " << block_ << ", " << where << " id " << GetDlgCtrlID(control) << " \""
         << Narrow(text) << "\": needs " << needWidth << "x" << needHeight << " pixels, has "
         << haveWidth << "x" << haveHeight << "\n";
  }
  void Empty(const std::string& where, HWND control) {
    out_ << "block " << block_ << ", " << where << " id " << GetDlgCtrlID(control)
         << " has no text\n";
  }
  std::string Text() const { return out_.str(); }

 private:
  int block_;
  std::ostringstream out_;
};

// A closed list shows its chosen entry beside the drop-down arrow: each entry must fit there.
void CheckEntries(HWND list, const std::string& where, Misfits& misfits) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  RECT client;
  GetClientRect(list, &client);
  const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 4 * GetSystemMetrics(SM_CXEDGE);
  const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring entry(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    entry.resize(static_cast<std::size_t>(
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
    misfits.Check(where + " list entry", list, entry, Extent(font, entry, 0, false).cx, room, 0, 0);
  }
}

// Each control that shows a text, measured the way its class draws it.
void CheckControls(HWND parent, const std::string& where, Misfits& misfits) {
  for (HWND control = GetWindow(parent, GW_CHILD); control;
       control = GetWindow(control, GW_HWNDNEXT)) {
    // A hidden control shows nothing; the parent may not be shown yet.
    if (!(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)) continue;
    const std::wstring type = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (type == L"combobox") {
      CheckEntries(control, where, misfits);
      continue;
    }
    const bool button = type == L"button";
    const bool label = type == L"static" && (style & SS_TYPEMASK) <= SS_RIGHT;
    if (!button && !label) continue;
    const std::wstring text = TextOf(control);
    if (text.empty()) {
      misfits.Empty(where, control);
      continue;
    }
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    RECT client;
    GetClientRect(control, &client);
    const int width = client.right, height = client.bottom;
    if (label) {
      const SIZE need = Extent(font, text, width, true);
      misfits.Check(where, control, text, need.cx, width, need.cy, height);
      continue;
    }
    const SIZE line = Extent(font, text, width, false);
    switch (style & BS_TYPEMASK) {
      case BS_GROUPBOX:
        // The title sits inside the frame, a character in from either side.
        misfits.Check(where, control, text, line.cx + 2 * AverageCharWidth(font), width, line.cy,
                      height);
        break;
      case BS_AUTOCHECKBOX:
      case BS_CHECKBOX:
        // The box, then a gap of half a character, then the text.
        misfits.Check(where, control, text,
                      GetSystemMetrics(SM_CXMENUCHECK) + AverageCharWidth(font) / 2 + line.cx,
                      width, line.cy, height);
        break;
      default:
        // Inside the raised edge and the focus rectangle on either side.
        misfits.Check(where, control, text, line.cx + 4 * GetSystemMetrics(SM_CXEDGE), width,
                      line.cy + 2 * GetSystemMetrics(SM_CYEDGE), height);
        break;
    }
  }
}

// The caption bar's text beside the buttons the bar shows.
void CheckCaption(HWND window, const std::string& where, Misfits& misfits) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  const bool tool = exStyle & WS_EX_TOOLWINDOW;
  HFONT font = CreateFontIndirectW(tool ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
  const std::wstring text = TextOf(window);
  RECT outer, inner;
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  int room = inner.right;
  if (GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU)
    room -= tool ? metrics.iSmCaptionWidth : 2 * metrics.iCaptionWidth;  // close (and icon)
  const SIZE need = Extent(font, text, room, false);
  // Two pixels in from the frame on either side.
  misfits.Check(where + " caption", window, text, need.cx + 4, room, 0, 0);
  DeleteObject(font);
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
std::intptr_t QuietHandler(platform::WindowHandle, unsigned message, std::uintptr_t, std::intptr_t) {
  return message == platform::kMessageInitDialog;
}

class TextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module = LoadLibraryExW(WindowsPath("LAUNCHER_EXE").c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ModuleInstance = module;
    GameDisplayName = L"Quorvex 4";
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
  }
  static void TearDownTestSuite() {
    if (module) FreeLibrary(module);
    ModuleInstance = nullptr;
    LanguageIndex = 0;
  }
  void SetUp() override { ASSERT_NE(module, nullptr) << "cannot load LAUNCHER_EXE"; }
  static HMODULE module;
};
HMODULE TextFit::module = nullptr;

TEST_F(TextFit, OptionsDialogTextsFitTheirControlsInEveryLanguage) {
  std::string misfits;
  for (int block = 0; block < kBlocks; ++block) {
    LanguageIndex = block;
    OptionsDialog = platform::CreateModelessDialog(module, 109, nullptr, QuietHandler);
    ASSERT_NE(OptionsDialog, nullptr);
    OptionsDialogLive = true;
    HWND dialog = static_cast<HWND>(OptionsDialog);
    SetWindowTextW(dialog, (GameDisplayName + L" " + LoadLocalString(22)).c_str());
    SetOptionsTexts();
    Misfits found(block);
    CheckControls(dialog, "Options", found);
    CheckCaption(dialog, "Options", found);
    misfits += found.Text();
    OptionsDialogLive = false;
    DestroyWindow(dialog);
  }
  OptionsDialog = nullptr;
  EXPECT_EQ(misfits, "");
}

TEST_F(TextFit, AdvancedSheetTextsAndTabsFitInEveryLanguage) {
  // The sheet's owner, as the Options dialog owns it in the launcher.
  HWND owner = CreateDialogParamW(module, MAKEINTRESOURCEW(109), nullptr, Quiet, 0);
  ASSERT_NE(owner, nullptr);
  std::string misfits;
  for (int block = 0; block < kBlocks; ++block) {
    LanguageIndex = block;
    // The tab titles the launcher gives its two pages.
    const std::vector<platform::SheetPage> pages = {{218, LoadLocalString(29)},
                                                    {221, LoadLocalString(30)}};
    HWND sheet = static_cast<HWND>(platform::CreatePropertySheet(
        module, owner, L"Advanced Options", pages, AdvancedPageProc, PrepareAdvancedSheet));
    ASSERT_NE(sheet, nullptr);
    // Each text is copied before the next is loaded: they share one buffer.
    std::wstring title = GameDisplayName + L" ";
    title += LoadLocalString(10);
    title += L" ";
    title += LoadLocalString(22);
    SetWindowTextW(sheet, title.c_str());
    SetAdvancedSheetTexts();
    // The lists' entries as the launcher fills them (no install: the fade bounds are 0).
    FillAdvancedSheet();
    Misfits found(block);
    CheckControls(sheet, "sheet", found);  // the OK button
    CheckCaption(sheet, "sheet", found);
    for (int page : {0, 1}) {
      HWND window = static_cast<HWND>(platform::SheetPageWindow(sheet, page));
      ASSERT_NE(window, nullptr);
      // Only the shown page is visible: look at each in turn.
      platform::SelectSheetPage(sheet, page);
      CheckControls(window, page == 0 ? "Detail page" : "View distance page", found);
    }
    // Every tab in one row, inside the tab strip, each as wide as its title.
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    ASSERT_NE(tabs, nullptr);
    RECT strip;
    GetClientRect(tabs, &strip);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0));
    for (int tab = 0; tab < 2; ++tab) {
      RECT item = {};
      SendMessageW(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&item));
      const SIZE line = Extent(font, pages[tab].title, 0, false);
      const std::string where = "tab " + std::to_string(tab);
      found.Check(where, tabs, pages[tab].title, line.cx + 2 * GetSystemMetrics(SM_CXEDGE),
                  item.right - item.left, 0, 0);
      found.Check(where + " in its strip", tabs, pages[tab].title, item.right, strip.right, 0, 0);
    }
    EXPECT_EQ(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0), 1) << "block " << block;
    misfits += found.Text();
    platform::EndPropertySheet(sheet);
    DestroyWindow(sheet);
  }
  DestroyWindow(owner);
  AdvancedSheet = nullptr;
  EXPECT_EQ(misfits, "");
}

// The message boxes of the Options dialog's buttons: the presets', the unrecognised
// adapter's and the detection's (Default). A message box wraps its text and grows to
// it, so the text only has to be there and within the 259 characters a text may have;
// the caption is not wrapped, and must fit on the box the text gives it.
struct MessageBoxTexts {
  int caption, text;
};
constexpr MessageBoxTexts kMessageBoxes[] = {
    {23, 18}, {23, 19}, {23, 20}, {23, 21}, {65, 66}, {60, 61},
};

// One box as the launcher would show it, measured on a thread of its own.
struct BoxCase {
  BoxCase(int block, int number) : block(block), number(number), found(block) {}
  int block, number;
  std::wstring caption, text;
  Misfits found;
  bool seen = false;
};
thread_local BoxCase* CurrentBox = nullptr;
thread_local HHOOK BoxHook = nullptr;

LRESULT CALLBACK MeasureBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && CurrentBox && !CurrentBox->seen) {
    HWND box = reinterpret_cast<HWND>(wParam);
    CurrentBox->seen = true;
    CheckCaption(box, "message box", CurrentBox->found);
    EndDialog(box, IDOK);  // ends as soon as its loop starts
  }
  return CallNextHookEx(BoxHook, code, wParam, lParam);
}

TEST_F(TextFit, MessageBoxTextsAreThereAndCaptionsFitInEveryLanguage) {
  // The texts are loaded here, one after another: they share one buffer.
  std::vector<std::unique_ptr<BoxCase>> boxes;
  for (int block = 0; block < kBlocks; ++block) {
    for (const MessageBoxTexts& texts : kMessageBoxes) {
      for (int number : {texts.caption, texts.text}) {
        const wchar_t* whole = nullptr;
        const int length = LoadStringW(module, 10000 + 1000 * block + number,
                                       reinterpret_cast<wchar_t*>(&whole), 0);
        EXPECT_GT(length, 0) << "block " << block << ", text " << number;
        EXPECT_LE(length, 259) << "block " << block << ", text " << number;
      }
      LanguageIndex = block;
      auto box = std::make_unique<BoxCase>(block, texts.text);
      box->caption = LoadLocalString(texts.caption);
      box->text = LoadLocalString(texts.text);
      boxes.push_back(std::move(box));
    }
  }
  // All boxes at once, each on its own thread: without a window manager the display
  // waits about two seconds for each box to leave the screen, which one after another
  // was most of this check's time.
  std::vector<std::thread> threads;
  for (auto& box : boxes) {
    threads.emplace_back([&box = *box] {
      CurrentBox = &box;
      BoxHook = SetWindowsHookExW(WH_CBT, MeasureBox, nullptr, GetCurrentThreadId());
      if (!BoxHook) return;
      MessageBoxW(nullptr, box.text.c_str(), box.caption.c_str(), MB_OK | MB_ICONINFORMATION);
      UnhookWindowsHookEx(BoxHook);
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::string misfits;
  for (const auto& box : boxes) {
    EXPECT_TRUE(box->seen) << "block " << box->block << ", text " << box->number;
    misfits += box->found.Text();
  }
  EXPECT_EQ(misfits, "");
}

}  // namespace
