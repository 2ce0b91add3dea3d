// The built launcher's resources, read from the executable as Windows reads them: every
// text of the eleven blocks, every bitmap the panel uses at its size, the panel's and the
// Options dialog's templates, and the advanced sheet's two pages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwctype>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_panel.h"
#include "resources/resource_ids.h"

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

TEST_F(LauncherResources, ElevenFullBlocksOfTextsNoneEmptyNoneTooLong) {
  for (int block = 0; block < 11; ++block) {
    for (int n = 0; n < 100; ++n) {
      const unsigned id = 10000 + 1000 * block + n;
      SCOPED_TRACE(id);
      // A zero-sized buffer asks for the text in place, at its full length.
      const wchar_t* text = nullptr;
      const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
      if (n < TEXTS_PER_BLOCK) {
        EXPECT_GT(length, 0);
        EXPECT_LE(length, 259);
      } else {
        EXPECT_EQ(length, 0);  // nothing numbered past the block's end
      }
    }
  }
}

TEST_F(LauncherResources, EveryPanelBitmapIsThereAtItsSize) {
  // resources/bitmaps/bitmap_sizes.txt, carried in the check's own resources.
  HRSRC carried = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_RCDATA);
  ASSERT_NE(carried, nullptr);
  const auto* text = static_cast<const char*>(LockResource(LoadResource(nullptr, carried)));
  std::istringstream list(std::string(text, SizeofResource(nullptr, carried)));
  std::map<int, std::pair<int, int>> sizes;
  for (int id, width, height; list >> id >> width >> height;) sizes[id] = {width, height};

  // The background and both images of every button of every row.
  std::set<int> used = {103};
  for (const ButtonImageRow& row : ButtonImageRows)
    for (const int* pair : {row.play, row.options, row.support, row.exit}) {
      used.insert(pair[0]);
      used.insert(pair[1]);
    }
  ASSERT_EQ(used.size(), 73u);
  std::set<int> listed;
  for (const auto& [id, size] : sizes) listed.insert(id);
  EXPECT_EQ(listed, used);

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

// The Chinese and Japanese blocks must not show boxes: the dialogs' font falls back to
// a font with those glyphs. A character no font has draws as the box.
TEST_F(LauncherResources, ChineseAndJapaneseTextsDrawWithRealGlyphs) {
  std::set<wchar_t> characters;
  for (int block : {9, 10})
    for (int n = 0; n < TEXTS_PER_BLOCK; ++n) {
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

struct Control {
  int id;
  const wchar_t* title;
  DWORD style;
  DWORD exStyle;
  short x, y, width, height;
};

TEST_F(LauncherResources, PanelTemplateHasItsStylesAndControls) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(9), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  ASSERT_NE(found, nullptr);
  const auto* base = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(base, nullptr);
  Reader read{base};
  ASSERT_EQ(read.Word(), 1);       // version
  ASSERT_EQ(read.Word(), 0xFFFF);  // the extended form
  read.Dword();                    // help id
  const DWORD exStyle = read.Dword();
  const DWORD style = read.Dword();
  const WORD count = read.Word();
  for (int i = 0; i < 4; ++i) read.Short();
  EXPECT_EQ(read.TextOrNumber(), L"");  // no menu
  EXPECT_EQ(read.TextOrNumber(), L"");  // the standard dialog class
  EXPECT_EQ(read.TextOrNumber(), L"");  // no caption text: the title is set at run time

  EXPECT_EQ(style & (WS_POPUP | WS_SYSMENU | DS_SETFONT), DWORD{WS_POPUP | WS_SYSMENU | DS_SETFONT});
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE), 0u);
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, DWORD{WS_EX_APPWINDOW});
  EXPECT_EQ(read.Word(), 8);  // points
  read.Word();                // weight
  read.Word();                // italic and character set
  EXPECT_EQ(read.TextOrNumber(), L"MS Shell Dlg");

  const DWORD image = WS_CHILD | WS_VISIBLE | SS_BITMAP;
  const Control expected[] = {
      {103, L"", image | WS_CLIPSIBLINGS, 0, 51, 46, 15, 13},
      {1004, L"#105", image, 0, 78, 38, 400, 27},
      {1007, L"", image, 0, 403, 101, 148, 25},
      {1029, L"", image, 0, 352, 133, 148, 25},
      {1006, L"#107", image, 0, 156, 160, 183, 31},
      {1010, L"", WS_CHILD | SS_BITMAP, 0, 403, 145, 148, 25},
      {1144, L"", WS_CHILD | WS_VISIBLE | SS_CENTER, WS_EX_TRANSPARENT, 49, 206, 445, 16},
  };
  ASSERT_EQ(count, std::size(expected));
  for (const Control& want : expected) {
    SCOPED_TRACE(want.id);
    read.AlignDword(base);
    read.Dword();  // help id
    EXPECT_EQ(read.Dword(), want.exStyle);
    EXPECT_EQ(read.Dword(), want.style);
    EXPECT_EQ(read.Short(), want.x);
    EXPECT_EQ(read.Short(), want.y);
    EXPECT_EQ(read.Short(), want.width);
    EXPECT_EQ(read.Short(), want.height);
    EXPECT_EQ(static_cast<int>(read.Dword()), want.id);
    // The static control class, by name or by its number.
    const std::wstring type = read.TextOrNumber();
    EXPECT_TRUE(type == L"#130" || _wcsicmp(type.c_str(), L"Static") == 0) << type.c_str();
    EXPECT_EQ(read.TextOrNumber(), want.title);
    read.at += read.Word();  // creation data
  }
}

// The Options dialog: a caption without a system menu, centred, hidden, with tab stops on
// the lists, check boxes, OK and Cancel only.
TEST_F(LauncherResources, OptionsTemplateHasItsStylesAndControls) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(109), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  ASSERT_NE(found, nullptr);
  const auto* base = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(base, nullptr);
  Reader read{base};
  ASSERT_EQ(read.Word(), 1);
  ASSERT_EQ(read.Word(), 0xFFFF);
  read.Dword();
  const DWORD exStyle = read.Dword();
  const DWORD style = read.Dword();
  const WORD count = read.Word();
  EXPECT_EQ(read.Short(), 0);
  EXPECT_EQ(read.Short(), 0);
  EXPECT_EQ(read.Short(), 304);
  EXPECT_EQ(read.Short(), 196);
  EXPECT_EQ(read.TextOrNumber(), L"");  // no menu
  EXPECT_EQ(read.TextOrNumber(), L"");  // the standard dialog class
  read.TextOrNumber();                  // the caption: replaced at run time

  const DWORD wanted = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  EXPECT_EQ(style & wanted, wanted);
  EXPECT_EQ(style & (WS_SYSMENU | WS_VISIBLE | WS_CHILD | WS_THICKFRAME), 0u);
  EXPECT_EQ(exStyle & WS_EX_TOOLWINDOW, DWORD{WS_EX_TOOLWINDOW});
  EXPECT_EQ(read.Word(), 8);
  read.Word();
  read.Word();
  EXPECT_EQ(read.TextOrNumber(), L"MS Shell Dlg");

  constexpr DWORD shown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD list = shown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  constexpr DWORD button = shown | BS_PUSHBUTTON;
  constexpr DWORD box = shown | BS_AUTOCHECKBOX | WS_TABSTOP;
  constexpr DWORD label = shown | SS_LEFT | WS_GROUP;
  // The class by its number: 0x80 button, 0x82 static, 0x85 combo box.
  struct Item {
    int id;
    int type;
    DWORD style;
    short x, y, width, height;
  };
  const Item expected[] = {
      {1123, 0x80, shown | BS_GROUPBOX, 7, 7, 290, 84},
      {1126, 0x82, label, 12, 23, 84, 13},
      {1128, 0x85, list, 101, 21, 175, 91},
      {1105, 0x82, label, 12, 38, 84, 13},
      {1008, 0x85, list, 101, 36, 175, 91},
      {1108, 0x82, label, 12, 53, 84, 13},
      {1011, 0x85, list, 101, 51, 175, 84},
      {1111, 0x82, label, 12, 69, 84, 20},
      {1012, 0x85, list, 101, 67, 175, 68},
      {1120, 0x80, shown | BS_GROUPBOX, 7, 96, 290, 49},
      {1033, 0x80, button, 15, 109, 44, 14},
      {1034, 0x80, button, 61, 109, 44, 14},
      {1035, 0x80, button, 107, 109, 44, 14},
      {1036, 0x80, button, 153, 109, 44, 14},
      {1037, 0x80, button, 199, 109, 90, 14},
      {1038, 0x80, button, 200, 126, 89, 14},
      {1015, 0x80, box, 15, 152, 94, 10},
      {1153, 0x80, box, 15, 164, 94, 10},
      {1022, 0x80, shown | BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 175, 50, 14},
      {1023, 0x80, button | WS_TABSTOP, 247, 175, 50, 14},
  };
  ASSERT_EQ(count, std::size(expected));
  for (const Item& want : expected) {
    SCOPED_TRACE(want.id);
    read.AlignDword(base);
    read.Dword();
    EXPECT_EQ(read.Dword(), 0u);
    EXPECT_EQ(read.Dword(), want.style);
    EXPECT_EQ(read.Short(), want.x);
    EXPECT_EQ(read.Short(), want.y);
    EXPECT_EQ(read.Short(), want.width);
    EXPECT_EQ(read.Short(), want.height);
    EXPECT_EQ(static_cast<int>(read.Dword()), want.id);
    EXPECT_EQ(read.TextOrNumber(), L"#" + std::to_wstring(want.type));
    read.TextOrNumber();
    read.at += read.Word();
  }
}

// A whole extended template, as the resource holds it.
struct ReadControl {
  int id;
  std::wstring type, title;
  DWORD style, exStyle;
  short x, y, width, height;
};
struct ReadTemplate {
  DWORD style = 0, exStyle = 0;
  short width = 0, height = 0;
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
  read.Short();
  read.Short();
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

enum Kind { Label, List, Check, Slider };
struct SheetControl {
  int id;
  Kind kind;
  const wchar_t* caption;
  short x, y, width, height;
};

TEST_F(LauncherResources, AdvancedSheetPagesHaveTheirControlsInTabOrder) {
  const SheetControl detail[] = {
      {1078, Label, L"Texture Quality", 15, 16, 91, 18},
      {1051, List, L"", 110, 14, 99, 56},
      {1063, Label, L"Shadow Quality", 15, 34, 91, 18},
      {1062, List, L"", 110, 32, 99, 83},
      {1065, Label, L"Decal Quantity", 15, 70, 91, 18},
      {1064, List, L"", 110, 68, 99, 83},
      {1089, Label, L"Lighting Quality", 15, 88, 91, 18},
      {1097, List, L"", 110, 86, 99, 83},
      {1070, Label, L"Godrays Quality", 15, 106, 91, 18},
      {1094, List, L"", 110, 104, 99, 83},
      {1073, Label, L"Depth of Field", 15, 124, 91, 18},
      {1068, List, L"", 110, 122, 99, 83},
      {1099, Check, L"Screen Space Reflections", 15, 180, 193, 10},
      {1101, Check, L"Wetness", 15, 192, 193, 10},
      {1104, Check, L"Rain Occlusion", 15, 203, 193, 10},
      {1102, Check, L"Motion Blur", 15, 214, 193, 10},
      {1103, Check, L"Lens Flare", 15, 225, 193, 10},
      {1066, Label, L"Shadow Distance", 15, 52, 91, 18},
      {1067, List, L"", 110, 50, 99, 83},
      {1074, Label, L"Ambient Occlusion", 15, 143, 91, 18},
      {1069, List, L"", 110, 140, 99, 83},
      {1075, Label, L"NVIDIA Flex", 15, 161, 91, 12},
      {1071, List, L"", 110, 159, 99, 83},
  };
  const SheetControl viewDistance[] = {
      {1091, Label, L"Object Fade", 15, 16, 103, 18},
      {1155, Slider, L"", 122, 9, 91, 21},
      {1133, Label, L"Actor Fade", 15, 40, 103, 18},
      {1054, Slider, L"", 122, 32, 91, 20},
      {1090, Label, L"Grass Fade", 15, 63, 103, 18},
      {1154, Slider, L"", 122, 54, 91, 22},
      {1098, Label, L"Item Fade", 15, 86, 103, 18},
      {1156, Slider, L"", 122, 78, 91, 20},
      {1134, Label, L"Distant Object Detail", 15, 122, 114, 20},
      {1135, List, L"", 135, 119, 77, 66},
      {1136, Label, L"Object Detail Fade", 15, 145, 114, 20},
      {1137, List, L"", 135, 142, 77, 66},
  };
  struct Page {
    int id;
    short width, height;
    std::vector<SheetControl> controls;
  };
  const Page pages[] = {
      {218, 227, 250, {std::begin(detail), std::end(detail)}},
      {221, 222, 216, {std::begin(viewDistance), std::end(viewDistance)}},
  };
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  const std::map<Kind, std::pair<std::wstring, DWORD>> kinds = {
      {Label, {L"static", shown | SS_LEFT}},
      {List, {L"combobox", shown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}},
      {Check, {L"button", shown | BS_AUTOCHECKBOX | WS_TABSTOP}},
      {Slider, {L"msctls_trackbar32", shown | TBS_HORZ | TBS_TOP | TBS_AUTOTICKS | WS_TABSTOP}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.id);
    ReadTemplate read;
    ASSERT_TRUE(ReadDialogTemplate(module, page.id, read));
    EXPECT_EQ(read.width, page.width);
    EXPECT_EQ(read.height, page.height);
    EXPECT_EQ(read.points, 8);
    EXPECT_EQ(read.face, L"MS Shell Dlg");
    EXPECT_EQ(read.style & (WS_CHILD | DS_SETFONT), DWORD{WS_CHILD | DS_SETFONT});
    EXPECT_EQ(read.style & (WS_POPUP | WS_VISIBLE), 0u);
    ASSERT_EQ(read.controls.size(), page.controls.size());
    for (std::size_t i = 0; i < page.controls.size(); ++i) {
      const SheetControl& want = page.controls[i];
      const ReadControl& got = read.controls[i];
      SCOPED_TRACE(want.id);
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ(ClassName(got.type), kinds.at(want.kind).first);
      EXPECT_EQ(got.style, kinds.at(want.kind).second);
      EXPECT_EQ(got.exStyle, 0u);
      EXPECT_EQ(got.title, want.caption);
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.height, want.height);
    }
  }
}

}  // namespace
