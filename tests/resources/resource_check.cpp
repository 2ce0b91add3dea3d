// The built launcher's resources, read from the executable as Windows reads them: every
// text of every block of resources/languages.def, every bitmap the panel uses at its size, the panel's and the
// Options dialog's templates, and the advanced sheet's two pages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_panel.h"
#include "platform/host/rc_script.h"
#include "platform/windows_ui.h"
#include "resources/resource_ids.h"
#include "tests/language_rows.h"

namespace {

// The build puts a copy of the launcher beside the check.
std::wstring LauncherBesideUs() {
  wchar_t path[MAX_PATH];
  std::wstring own(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of(L'\\') + 1) + L"Quorvex4Launcher.exe";
}

class LauncherResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module = LoadLibraryExW(LauncherBesideUs().c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() {
    if (module) FreeLibrary(module);
  }
  void SetUp() override {
    ASSERT_NE(module, nullptr) << "no Quorvex4Launcher.exe beside the check";
  }
  static HMODULE module;
};
HMODULE LauncherResources::module = nullptr;

int TextLength(HMODULE module, int block, int n) {
  // A zero-sized buffer asks for the text in place, at its full length.
  const wchar_t* text = nullptr;
  return LoadStringW(module, 10000 + 1000 * block + n, reinterpret_cast<wchar_t*>(&text), 0);
}

TEST_F(LauncherResources, EveryBlockOfTheTableFullNoneEmptyNoneTooLongNonePastIt) {
  std::string checked;
  for (const LanguageRow& row : kLanguageRows) {
    SCOPED_TRACE("block " + std::to_string(row.block) + " (" + row.file + ")");
    for (int n = 0; n < 100; ++n) {
      SCOPED_TRACE(n);
      const int length = TextLength(module, row.block, n);
      if (n < TEXTS_PER_BLOCK) {
        EXPECT_GT(length, 0);
        EXPECT_LE(length, 259);
      } else {
        EXPECT_EQ(length, 0);  // nothing numbered past the block's end
      }
    }
    checked += " " + std::to_string(row.block);
  }
  // A block the table does not know is never chosen: its texts would be dead weight.
  for (int n = 0; n < 100; ++n)
    EXPECT_EQ(TextLength(module, kLanguageBlocks, n), 0)
        << "block " << kLanguageBlocks << " has text " << n
        << ", but resources/languages.def has no row for it";
  std::cout << "The texts of blocks" << checked << " checked\n";
}

// A size list (id, width, height a line) carried in the check's own resources.
std::map<int, std::pair<int, int>> CarriedSizes(int resource) {
  HRSRC carried = FindResourceW(nullptr, MAKEINTRESOURCEW(resource), RT_RCDATA);
  if (!carried) return {};
  const auto* text = static_cast<const char*>(LockResource(LoadResource(nullptr, carried)));
  std::istringstream list(std::string(text, SizeofResource(nullptr, carried)));
  std::map<int, std::pair<int, int>> sizes;
  for (int id, width, height; list >> id >> width >> height;) sizes[id] = {width, height};
  return sizes;
}

// The background and both images of every button of every row.
std::set<int> PanelPictures() {
  std::set<int> used = {103};
  for (const ButtonImageRow& row : ButtonImageRows)
    for (const int* pair : {row.play, row.options, row.support, row.exit}) {
      used.insert(pair[0]);
      used.insert(pair[1]);
    }
  return used;
}

std::set<int> Ids(const std::map<int, std::pair<int, int>>& sizes) {
  std::set<int> ids;
  for (const auto& [id, size] : sizes) ids.insert(id);
  return ids;
}

TEST_F(LauncherResources, EveryPanelBitmapIsThereAtItsSize) {
  // resources/bitmaps/bitmap_sizes.txt
  auto sizes = CarriedSizes(1);
  const std::set<int> used = PanelPictures();
  ASSERT_EQ(used.size(), 73u);
  EXPECT_EQ(Ids(sizes), used);

  for (int id : used) {
    SCOPED_TRACE(id);
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmWidth, sizes[id].first);
    EXPECT_EQ(info.bmHeight, sizes[id].second);
    // Each button sits at x 560 and 50 pixels below the one before: it must fit there.
    if (id == 103) {
      EXPECT_EQ(info.bmWidth, 835);
      EXPECT_EQ(info.bmHeight, 400);
    } else {
      EXPECT_LE(560 + info.bmWidth, 835);
      EXPECT_LE(info.bmHeight, 50);
    }
    DeleteObject(bitmap);
  }
}

// The 2x set: a PNG of every panel picture, decoded as the launcher decodes it, at
// twice the bitmap's size (resources/bitmaps/2x/sizes.txt).
TEST_F(LauncherResources, EveryPanelPictureIsThereAtTwiceItsSize) {
  auto once = CarriedSizes(1), twice = CarriedSizes(6);
  EXPECT_EQ(Ids(twice), PanelPictures());
  for (int id : PanelPictures()) {
    SCOPED_TRACE(id);
    platform::BitmapHandle picture = platform::LoadPngSection(module, id);
    ASSERT_NE(picture, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(platform::BitmapSize(picture, width, height));
    EXPECT_EQ(width, twice[id].first);
    EXPECT_EQ(height, twice[id].second);
    EXPECT_EQ(width, 2 * once[id].first);
    EXPECT_EQ(height, 2 * once[id].second);
    platform::DeleteBitmap(picture);
  }
}

// What one character draws as in the dialogs' font ("MS Shell Dlg" 8), black on white.
class Drawing {
 public:
  Drawing() {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kCell;
    info.bmiHeader.biHeight = -kCell;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    SelectObject(dc_, bitmap_);
    font_ = CreateFontW(-MulDiv(8, GetDeviceCaps(dc_, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0,
                        0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
    SelectObject(dc_, font_);
  }
  ~Drawing() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    DeleteObject(font_);
  }
  std::vector<DWORD> Of(wchar_t c) {
    RECT cell = {0, 0, kCell, kCell};
    FillRect(dc_, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutW(dc_, 4, 4, &c, 1);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits_);
    return {pixels, pixels + kCell * kCell};
  }

 private:
  static constexpr int kCell = 32;
  HDC dc_;
  HBITMAP bitmap_;
  HFONT font_;
  void* bits_ = nullptr;
};

// The Chinese and Japanese texts, in whichever blocks, must not show boxes: the dialogs'
// font falls back to a font with those glyphs. A character no font has draws as the box.
TEST_F(LauncherResources, ChineseAndJapaneseTextsDrawWithRealGlyphs) {
  std::set<wchar_t> characters;
  for (const LanguageRow& row : kLanguageRows)
    for (int n = 0; n < TEXTS_PER_BLOCK; ++n) {
      const int block = row.block;
      const wchar_t* text = nullptr;
      const int length =
          LoadStringW(module, 10000 + 1000 * block + n, reinterpret_cast<wchar_t*>(&text), 0);
      for (int i = 0; i < length; ++i)
        if (text[i] >= 0x2E80) characters.insert(text[i]);  // the East Asian ranges
    }
  ASSERT_GT(characters.size(), 100u);
  Drawing drawing;
  const std::vector<DWORD> box = drawing.Of(L'\x0378');  // unassigned
  std::wstring boxes;
  for (wchar_t c : characters)
    if (drawing.Of(c) == box) boxes += c;
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " of " << characters.size()
                             << " characters draw as boxes, among them U+" << std::hex
                             << static_cast<int>(boxes.empty() ? 0 : boxes[0]);
}

// Reads the extended dialog template, as laid out in the resource.
struct Reader {
  const unsigned char* at;
  WORD Word() {
    WORD value;
    std::memcpy(&value, at, 2);
    at += 2;
    return value;
  }
  DWORD Dword() {
    DWORD value;
    std::memcpy(&value, at, 4);
    at += 4;
    return value;
  }
  short Short() { return static_cast<short>(Word()); }
  // A text or, after 0xFFFF, a number (returned as "#number").
  std::wstring TextOrNumber() {
    const WORD first = Word();
    if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
    std::wstring text;
    for (WORD c = first; c; c = Word()) text += static_cast<wchar_t>(c);
    return text;
  }
  void AlignDword(const unsigned char* base) {
    while ((at - base) % 4) ++at;
  }
};

// A whole extended template, as the resource holds it.
struct ReadControl {
  int id;
  std::wstring type, title;
  DWORD style, exStyle;
  short x, y, width, height;
};
struct ReadTemplate {
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, width = 0, height = 0;
  std::wstring caption, face;
  WORD points = 0;
  std::vector<ReadControl> controls;
};

bool ReadDialogTemplate(HMODULE module, int id, ReadTemplate& out) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (!found) return false;
  const auto* base = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  if (!base) return false;
  Reader read{base};
  if (read.Word() != 1 || read.Word() != 0xFFFF) return false;
  read.Dword();
  out.exStyle = read.Dword();
  out.style = read.Dword();
  const WORD count = read.Word();
  out.x = read.Short();
  out.y = read.Short();
  out.width = read.Short();
  out.height = read.Short();
  read.TextOrNumber();  // menu
  read.TextOrNumber();  // class
  out.caption = read.TextOrNumber();
  out.points = read.Word();
  read.Word();
  read.Word();
  out.face = read.TextOrNumber();
  for (WORD i = 0; i < count; ++i) {
    ReadControl control;
    read.AlignDword(base);
    read.Dword();
    control.exStyle = read.Dword();
    control.style = read.Dword();
    control.x = read.Short();
    control.y = read.Short();
    control.width = read.Short();
    control.height = read.Short();
    control.id = static_cast<int>(read.Dword());
    control.type = read.TextOrNumber();
    control.title = read.TextOrNumber();
    read.at += read.Word();
    out.controls.push_back(control);
  }
  return true;
}

// The predefined classes may be stored by their numbers.
std::wstring ClassName(const std::wstring& type) {
  if (type == L"#128") return L"button";
  if (type == L"#130") return L"static";
  if (type == L"#133") return L"combobox";
  std::wstring lower = type;
  for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
  return lower;
}

// A file the check carries in its own resources (resource_check.rc).
std::string Carried(int id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (!found) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The templates as their scripts give them, read by the reader the stand-in uses.
const script::Scripts& Scripts() {
  static const script::Scripts scripts = [] {
    script::Scripts read;
    const script::IdNames names = script::ReadIdNames(Carried(2));
    const char* const files[] = {"main_panel.rc", "options_dialog.rc", "advanced_sheet.rc"};
    for (int i = 0; i < 3; ++i) script::ReadScript(Carried(3 + i), files[i], names, read);
    return read;
  }();
  return scripts;
}

// Every template the scripts hold is in the executable as they give it: the
// resource compiler read them as the stand-in does, and a layout is written only there.
TEST_F(LauncherResources, EveryTemplateIsBuiltAsItsScriptSays) {
  ASSERT_EQ(Scripts().dialogs.size(), 4u) << "the panel, the Options dialog, two pages";
  for (const auto& [id, want] : Scripts().dialogs) {
    SCOPED_TRACE(id);
    ReadTemplate got;
    ASSERT_TRUE(ReadDialogTemplate(module, id, got));
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.exStyle, want.exStyle);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.points, 8);
    EXPECT_EQ(got.face, L"MS Shell Dlg");
    ASSERT_EQ(got.controls.size(), want.controls.size());
    for (std::size_t i = 0; i < want.controls.size(); ++i) {
      const script::ControlTemplate& w = want.controls[i];
      const ReadControl& g = got.controls[i];
      SCOPED_TRACE(w.id);
      EXPECT_EQ(g.id, w.id);
      EXPECT_EQ(ClassName(g.type), ClassName(w.className)) << Narrow(g.type);
      EXPECT_EQ(g.title, w.imageId ? L"#" + std::to_wstring(w.imageId) : w.text);
      EXPECT_EQ(g.style, w.style);
      EXPECT_EQ(g.exStyle, w.exStyle);
      EXPECT_EQ(g.x, w.x);
      EXPECT_EQ(g.y, w.y);
      EXPECT_EQ(g.width, w.width);
      EXPECT_EQ(g.height, w.height);
    }
  }
}

const ReadControl* FindControl(const ReadTemplate& dialog, int id) {
  for (const ReadControl& control : dialog.controls)
    if (control.id == id) return &control;
  return nullptr;
}

// The borderless panel: its pictures, the hidden data-files area that never paints over
// the background, the transparent status line, and Play its one tab stop, where the
// dialog manager puts the keyboard focus when the panel shows.
TEST_F(LauncherResources, PanelTemplateIsABorderlessPictureWindow) {
  ReadTemplate panel;
  ASSERT_TRUE(ReadDialogTemplate(module, IDD_PANEL, panel));
  EXPECT_EQ(panel.style & (WS_POPUP | WS_SYSMENU | DS_SETFONT), DWORD{WS_POPUP | WS_SYSMENU | DS_SETFONT});
  EXPECT_EQ(panel.style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE), 0u);
  EXPECT_EQ(panel.exStyle & WS_EX_APPWINDOW, DWORD{WS_EX_APPWINDOW});
  EXPECT_EQ(panel.caption, L"");  // the title is set at run time
  for (const ReadControl& control : panel.controls) {
    SCOPED_TRACE(control.id);
    EXPECT_EQ(ClassName(control.type), L"static");
    if (control.id != IDC_PANEL_STATUS) {
      EXPECT_EQ(control.style & SS_TYPEMASK, DWORD{SS_BITMAP});
    }
    EXPECT_EQ((control.style & WS_TABSTOP) != 0, control.id == IDC_PANEL_PLAY);
  }
  ASSERT_NE(FindControl(panel, IDC_PANEL_DATA_FILES), nullptr);
  EXPECT_EQ(FindControl(panel, IDC_PANEL_DATA_FILES)->style & WS_VISIBLE, 0u);
  ASSERT_NE(FindControl(panel, IDC_PANEL_STATUS), nullptr);
  EXPECT_EQ(FindControl(panel, IDC_PANEL_STATUS)->exStyle & WS_EX_TRANSPARENT,
            DWORD{WS_EX_TRANSPARENT});
  ASSERT_NE(FindControl(panel, IDC_PANEL_BACKGROUND), nullptr);
  EXPECT_EQ(FindControl(panel, IDC_PANEL_BACKGROUND)->style & WS_CLIPSIBLINGS, DWORD{WS_CLIPSIBLINGS});
}

// Which controls take the tab key: the lists, check boxes and sliders, and of the
// buttons only those named.
void ExpectTabStops(const ReadTemplate& dialog, std::initializer_list<int> buttons) {
  for (const ReadControl& control : dialog.controls) {
    SCOPED_TRACE(control.id);
    const std::wstring type = ClassName(control.type);
    const bool check = type == L"button" && (control.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    const bool named = std::find(buttons.begin(), buttons.end(), control.id) != buttons.end();
    const bool stop = type == L"combobox" || type == L"msctls_trackbar32" || check || named;
    EXPECT_EQ((control.style & WS_TABSTOP) != 0, stop);
  }
}

// The Options dialog: a caption without a system menu, centred, hidden, with tab stops on
// the lists, check boxes and every push button; Low to Advanced are one group, which the
// check boxes end, and OK and Cancel another.
TEST_F(LauncherResources, OptionsTemplateIsACentredToolWindowWithItsTabStops) {
  ReadTemplate options;
  ASSERT_TRUE(ReadDialogTemplate(module, IDD_OPTIONS, options));
  const DWORD wanted = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  EXPECT_EQ(options.style & wanted, wanted);
  EXPECT_EQ(options.style & (WS_SYSMENU | WS_VISIBLE | WS_CHILD | WS_THICKFRAME), 0u);
  EXPECT_EQ(options.exStyle & WS_EX_TOOLWINDOW, DWORD{WS_EX_TOOLWINDOW});
  ExpectTabStops(options, {IDC_OPTIONS_LOW, IDC_OPTIONS_MEDIUM, IDC_OPTIONS_HIGH, IDC_OPTIONS_ULTRA,
                           IDC_OPTIONS_DEFAULT, IDC_OPTIONS_ADVANCED, IDC_OPTIONS_OK, IDC_OPTIONS_CANCEL});
  for (int id : {IDC_OPTIONS_LOW, IDC_OPTIONS_MEDIUM, IDC_OPTIONS_HIGH, IDC_OPTIONS_ULTRA,
                 IDC_OPTIONS_DEFAULT, IDC_OPTIONS_ADVANCED, IDC_OPTIONS_WINDOWED,
                 IDC_OPTIONS_BORDERLESS, IDC_OPTIONS_OK, IDC_OPTIONS_CANCEL}) {
    SCOPED_TRACE(id);
    const ReadControl* control = FindControl(options, id);
    ASSERT_NE(control, nullptr);
    const bool starts = id == IDC_OPTIONS_LOW || id == IDC_OPTIONS_WINDOWED || id == IDC_OPTIONS_OK;
    EXPECT_EQ((control->style & WS_GROUP) != 0, starts);
  }
  ASSERT_NE(FindControl(options, IDC_OPTIONS_OK), nullptr);
  EXPECT_EQ(FindControl(options, IDC_OPTIONS_OK)->style & BS_TYPEMASK, DWORD{BS_DEFPUSHBUTTON});
}

// The sheet's pages: hidden child dialogs whose template order is the tab order, with
// tab stops on the lists, check boxes and sliders only.
TEST_F(LauncherResources, AdvancedSheetPagesAreChildDialogsWithTheirTabStops) {
  for (int id : {IDD_SHEET_DETAIL, IDD_SHEET_VIEW_DISTANCE}) {
    SCOPED_TRACE(id);
    ReadTemplate page;
    ASSERT_TRUE(ReadDialogTemplate(module, id, page));
    EXPECT_EQ(page.style & (WS_CHILD | DS_SETFONT), DWORD{WS_CHILD | DS_SETFONT});
    EXPECT_EQ(page.style & (WS_POPUP | WS_VISIBLE), 0u);
    ExpectTabStops(page, {});
  }
}

// Every control lies inside its dialog or page as the template places it: one placed
// past an edge is cut off or never seen. A drop-down list's template height is that of
// the list dropped, which may reach past the dialog; closed it is one line.
TEST_F(LauncherResources, EveryControlLiesInsideItsDialog) {
  constexpr short kClosedListHeight = 14;
  for (const auto& [id, script] : Scripts().dialogs) {
    ReadTemplate dialog;
    ASSERT_TRUE(ReadDialogTemplate(module, id, dialog));
    for (const ReadControl& control : dialog.controls) {
      const short height = ClassName(control.type) == L"combobox" ? kClosedListHeight : control.height;
      EXPECT_TRUE(control.x >= 0 && control.y >= 0 && control.x + control.width <= dialog.width &&
                  control.y + height <= dialog.height)
          << "control " << control.id << " of template " << id << " at " << control.x << ", "
          << control.y << ", " << control.width << " x " << height << " is not inside its "
          << dialog.width << " x " << dialog.height;
    }
  }
}

}  // namespace
