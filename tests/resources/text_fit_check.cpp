// Every text of the Options dialog, the advanced sheet (with its lists' entries) and their
// message boxes, in every block of resources/languages.def and at 96, 120 and 144 dots
// per inch, measured with its control's own font against
// its control: a translation that is clipped on screen fails here. The windows are the
// launcher's own, made from the built executable's templates and given their texts by the
// launcher's code, so a text set on the wrong control or a template made smaller shows up
// too.
//
// Each text is measured in two faces, as the dialogs' "MS Shell Dlg" stands for one or
// the other, and must fit in both: Tahoma, and what Windows draws the templates with
// where Tahoma is not the face (Microsoft Sans Serif, or the Chinese or Japanese face).
// The prefix carries the faces itself (tools/wine-env.sh); a face is read once per
// process, so each face is measured by a copy of this program started with "MS Shell
// Dlg" standing for it, and the system's resolution (LogPixels) read once per process
// too.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "advanced/advanced_sheet.h"
#include "app/install.h"
#include "app/shell_state.h"
#include "display/direct3d.h"
#include "locale/strings.h"
#include "options/options_dialog.h"
#include "platform/property_sheet.h"
#include "platform/windows_ui.h"
#include "tests/language_rows.h"

namespace {

// Under Wine the dialogs are laid out at the system's resolution, and fonts do not
// grow as their dialogs do: a text that fits at 96 may not at 144.
constexpr int kResolutions[] = {96, 120, 144, 168, 192};
constexpr std::uint32_t kNvidia = 0x10DE;
constexpr const wchar_t* kAdapter = L"Text fit adapter";

// A face the texts are measured in; the blocks measured in it are the table's.
struct Face {
  const char* name;
  const wchar_t* substitute;  // what "MS Shell Dlg" stands for while measuring
  const wchar_t* file;        // in the prefix's Fonts folder
  // Wine's font link supplies the Chinese and Japanese glyphs the face lacks.
  bool linksEastAsian;
};

// Every block is measured in Tahoma, and in the face its row of the table names. Wine's
// MS Sans Serif has Microsoft Sans Serif's metrics at 8 points but only the Western
// glyphs (Wine's Western code page picks that set): Polish and Russian are measured in
// Liberation Sans. Chinese and Japanese Windows draw the templates with their own
// faces, for which the prefix's Chinese and Japanese face stands.
const Face kFaces[] = {
    {"Tahoma", L"Tahoma", L"tahoma.ttf", true},
    {"MS Sans Serif", L"MS Sans Serif", L"sserife.fon", false},
    {"Liberation Sans", L"Liberation Sans", L"LiberationSans-Regular.ttf", false},
    {"WenQuanYi Micro Hei", L"WenQuanYi Micro Hei", L"wqy-microhei.ttc", false},
};
constexpr int kFaceCount = sizeof(kFaces) / sizeof(kFaces[0]);
// The prefix's own face, in which the message boxes are measured too.
const Face& kTahoma = kFaces[0];

std::vector<int> BlocksIn(const Face& face) {
  std::vector<int> blocks;
  for (const LanguageRow& row : kLanguageRows)
    if (&face == &kTahoma || std::strcmp(row.face, face.name) == 0) blocks.push_back(row.block);
  return blocks;
}
// Windows draws captions in the caption fonts whatever the dialogs' face; Wine takes
// their face from "MS Shell Dlg", so they are measured in Tahoma by name, bold where the
// caption font is.
constexpr const wchar_t* kCaptionFace = L"Tahoma";
constexpr const wchar_t* kCaptionFile = L"tahoma.ttf";
constexpr const wchar_t* kBoldCaptionFile = L"tahomabd.ttf";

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

std::wstring Widen(const std::string& text) {
  std::wstring out;
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (size > 1) {
    out.resize(size - 1);
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
  }
  return out;
}

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return Lower(name);
}

// The file a font was realised from. GDI names it only through the realisation
// information DirectWrite uses; a font linked in for missing glyphs is not named.
struct RealizationInfo {
  DWORD size, flags, cacheNumber, instanceId, fileCount;
  WORD faceIndex, simulations;
};
struct FontFileInfo {
  FILETIME written;
  LARGE_INTEGER size;
  WCHAR path[MAX_PATH];
};
std::wstring FontFileOf(HDC dc) {
  using Realization = BOOL(WINAPI*)(HDC, RealizationInfo*);
  using FileInfo = BOOL(WINAPI*)(DWORD, DWORD, FontFileInfo*, SIZE_T, SIZE_T*);
  HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
  const auto realization = reinterpret_cast<Realization>(
      reinterpret_cast<void*>(GetProcAddress(gdi, "GetFontRealizationInfo")));
  const auto fileInfo = reinterpret_cast<FileInfo>(
      reinterpret_cast<void*>(GetProcAddress(gdi, "GetFontFileInfo")));
  if (!realization || !fileInfo) return L"(gdi32 names no font files)";
  RealizationInfo info = {};
  info.size = sizeof(info);
  FontFileInfo file = {};
  SIZE_T needed = 0;
  if (!realization(dc, &info) || !fileInfo(info.instanceId, 0, &file, sizeof(file), &needed))
    return L"(no font file)";
  return file.path;
}

// One text as its control shows it, in the font its control draws it with.
struct Measure {
  int block = 0;
  std::string where;
  int id = 0;
  std::wstring text;
  int needWidth = 0, haveWidth = 0, needHeight = 0, haveHeight = 0;
  std::wstring file;     // the font's
  std::wstring missing;  // the characters the font has no glyph for
  bool caption = false;  // in a caption font, not the control's
  bool bold = false;
  int lineHeight = 0;    // of a label, which wraps its text
  int rows = 1;          // of the tab strip, with the last tab
};

// A measure per line: tab-separated fields, the texts with their tabs, line breaks and
// backslashes escaped.
std::string Escape(const std::wstring& text) {
  std::string out;
  for (char c : Narrow(text)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::wstring Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return Widen(out);
}

void Write(std::ostream& out, const Measure& m) {
  out << m.block << '\t' << m.where << '\t' << m.id << '\t' << Escape(m.text) << '\t'
      << m.needWidth << '\t' << m.haveWidth << '\t' << m.needHeight << '\t' << m.haveHeight
      << '\t' << Escape(m.file) << '\t' << Escape(m.missing) << '\t' << m.caption << '\t'
      << m.lineHeight << '\t' << m.rows << '\t' << m.bold << '\n';
}

bool Read(const std::string& line, Measure& m) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  if (fields.size() != 14) return false;
  m.block = std::atoi(fields[0].c_str());
  m.where = fields[1];
  m.id = std::atoi(fields[2].c_str());
  m.text = Unescape(fields[3]);
  m.needWidth = std::atoi(fields[4].c_str());
  m.haveWidth = std::atoi(fields[5].c_str());
  m.needHeight = std::atoi(fields[6].c_str());
  m.haveHeight = std::atoi(fields[7].c_str());
  m.file = Unescape(fields[8]);
  m.missing = Unescape(fields[9]);
  m.caption = fields[10] == "1";
  m.lineHeight = std::atoi(fields[11].c_str());
  m.rows = std::atoi(fields[12].c_str());
  m.bold = fields[13] == "1";
  return true;
}

// Measures the texts of one face's blocks, in whatever face the process has.
class Measurer {
 public:
  Measurer(const Face& face, int block) : face_(face), block_(block) {}

  // The text's extent in that font as DrawText lays it out, wrapped at width when asked,
  // recorded with the font's file and the characters it cannot draw. Labels and buttons
  // draw a mnemonic's ampersand as the next letter's underline; lists and captions draw
  // every character as it is (plain).
  Measure& Take(const std::string& where, HWND control, HFONT font, const std::wstring& text,
                int width, bool wrap, bool inCaptionFace = false, bool plain = false) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT box = {0, 0, width, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE) |
                  (plain ? DT_NOPREFIX : 0);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    Measure m;
    m.block = block_;
    m.where = where;
    m.id = control ? GetDlgCtrlID(control) : 0;
    m.text = text;
    m.needWidth = box.right - box.left;
    m.needHeight = box.bottom - box.top;
    m.file = FontFileOf(dc);
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool eastAsian = text[i] >= 0x2E80;
      const bool linked = inCaptionFace ? kTahoma.linksEastAsian : face_.linksEastAsian;
      if (glyphs[i] == 0xFFFF && text[i] >= L' ' && !(eastAsian && linked))
        m.missing += text[i];
    }
    if (wrap) m.lineHeight = metrics.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    measures.push_back(m);
    return measures.back();
  }

  std::vector<Measure> measures;

 private:
  const Face& face_;
  int block_;
};

int AverageCharWidth(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmAveCharWidth;
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// A closed list shows its chosen entry beside the drop-down arrow: each entry must fit there.
void MeasureEntries(HWND list, const std::string& where, Measurer& measurer) {
  RECT client;
  GetClientRect(list, &client);
  const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 4 * GetSystemMetrics(SM_CXEDGE);
  const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring entry(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    entry.resize(static_cast<std::size_t>(
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
    Measure& m = measurer.Take(where + " list entry", list, FontOf(list), entry, 0, false, false, true);
    m.haveWidth = room;
    m.needHeight = 0;  // a list is as high as its font
  }
}

// Each control that shows a text, measured the way its class draws it.
void MeasureControls(HWND parent, const std::string& where, Measurer& measurer) {
  for (HWND control = GetWindow(parent, GW_CHILD); control;
       control = GetWindow(control, GW_HWNDNEXT)) {
    // A hidden control shows nothing; the parent may not be shown yet.
    if (!(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)) continue;
    const std::wstring type = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (type == L"combobox") {
      MeasureEntries(control, where, measurer);
      continue;
    }
    const bool button = type == L"button";
    const bool label = type == L"static" && (style & SS_TYPEMASK) <= SS_RIGHT;
    if (!button && !label) continue;
    const std::wstring text = TextOf(control);
    const HFONT font = FontOf(control);
    RECT client;
    GetClientRect(control, &client);
    const int width = client.right, height = client.bottom;
    if (label) {
      Measure& m = measurer.Take(where, control, font, text, width, true);
      m.haveWidth = width;
      m.haveHeight = height;
      continue;
    }
    Measure& m = measurer.Take(where, control, font, text, width, false);
    m.haveWidth = width;
    m.haveHeight = height;
    switch (style & BS_TYPEMASK) {
      case BS_GROUPBOX:
        // The title sits inside the frame, a character in from either side.
        m.needWidth += 2 * AverageCharWidth(font);
        break;
      case BS_AUTOCHECKBOX:
      case BS_CHECKBOX:
        // The box, then a gap of half a character, then the text.
        m.needWidth += GetSystemMetrics(SM_CXMENUCHECK) + AverageCharWidth(font) / 2;
        break;
      default:
        // Inside the raised edge and the focus rectangle on either side.
        m.needWidth += 4 * GetSystemMetrics(SM_CXEDGE);
        m.needHeight += 2 * GetSystemMetrics(SM_CYEDGE);
        break;
    }
  }
}

// The caption bar's text beside the buttons the bar shows.
void MeasureCaption(HWND window, const std::string& where, Measurer& measurer) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  const bool tool = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
  LOGFONTW face = tool ? metrics.lfSmCaptionFont : metrics.lfCaptionFont;
  wcscpy(face.lfFaceName, kCaptionFace);
  HFONT font = CreateFontIndirectW(&face);
  RECT inner;
  GetClientRect(window, &inner);
  int room = inner.right;
  if (GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU)
    room -= tool ? metrics.iSmCaptionWidth : 2 * metrics.iCaptionWidth;  // close (and icon)
  Measure& m = measurer.Take(where + " caption", nullptr, font, TextOf(window), room, false, true, true);
  m.needWidth += 4;  // two pixels in from the frame on either side
  m.haveWidth = room;
  m.needHeight = 0;  // the bar is as high as its font
  m.caption = true;
  m.bold = face.lfWeight >= FW_BOLD;
  DeleteObject(font);
}

std::intptr_t QuietHandler(platform::WindowHandle, unsigned message, std::uintptr_t, std::intptr_t) {
  return message == platform::kMessageInitDialog;
}

bool MeasureOptionsDialog(HMODULE module, Measurer& measurer) {
  OptionsDialog = platform::CreateModelessDialog(module, IDD_OPTIONS, nullptr, QuietHandler);
  if (!OptionsDialog) return false;
  OptionsDialogLive = true;
  HWND dialog = static_cast<HWND>(OptionsDialog);
  SetWindowTextW(dialog, (GameDisplayName + L" " + LoadLocalString(TEXT_OPTIONS)).c_str());
  SetOptionsTexts();
  MeasureControls(dialog, "Options", measurer);
  MeasureCaption(dialog, "Options", measurer);
  OptionsDialogLive = false;
  DestroyWindow(dialog);
  OptionsDialog = nullptr;
  return true;
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

bool MeasureAdvancedSheet(HMODULE module, HWND owner, Measurer& measurer) {
  // The tab titles the launcher gives its two pages.
  const std::vector<platform::SheetPage> pages = {
      {IDD_SHEET_DETAIL, LoadLocalString(TEXT_DETAIL_PAGE)},
      {IDD_SHEET_VIEW_DISTANCE, LoadLocalString(TEXT_VIEW_DISTANCE_PAGE)}};
  HWND sheet = static_cast<HWND>(platform::CreatePropertySheet(
      module, owner, L"Advanced Options", pages, AdvancedPageProc, PrepareAdvancedSheet));
  if (!sheet) return false;
  // The title, the texts and the lists' entries as the launcher fills them (no install:
  // the fade bounds are 0).
  FillAdvancedSheet();
  MeasureControls(sheet, "sheet", measurer);  // the OK button
  MeasureCaption(sheet, "sheet", measurer);
  for (int page : {0, 1}) {
    // Only the shown page is visible: look at each in turn.
    platform::SelectSheetPage(sheet, page);
    HWND window = static_cast<HWND>(platform::SheetPageWindow(sheet, page));
    if (!window) return false;
    MeasureControls(window, page == 0 ? "Detail page" : "View distance page", measurer);
  }
  // Every tab in one row, inside the tab strip, each as wide as its title.
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  if (!tabs) return false;
  RECT strip;
  GetClientRect(tabs, &strip);
  for (int tab = 0; tab < 2; ++tab) {
    RECT item = {};
    SendMessageW(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&item));
    const std::string where = "tab " + std::to_string(tab);
    Measure& title = measurer.Take(where, tabs, FontOf(tabs), pages[tab].title, 0, false);
    title.needWidth += 2 * GetSystemMetrics(SM_CXEDGE);
    title.haveWidth = item.right - item.left;
    title.needHeight = 0;  // the strip is as high as its font
    Measure& inStrip =
        measurer.Take(where + " in its strip", tabs, FontOf(tabs), pages[tab].title, 0, false);
    inStrip.needWidth = item.right;
    inStrip.haveWidth = strip.right;
    inStrip.needHeight = 0;
  }
  // A second row of tabs would cover the pages' top.
  measurer.measures.back().rows = static_cast<int>(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0));
  DestroyWindow(sheet);
  return true;
}

// The message boxes of the Options dialog's buttons: the presets', the unrecognised
// adapter's and the detection's (Default). A message box wraps its text and grows to
// it, so the text only has to be there and within the 259 characters a text may have;
// the caption is not wrapped, and must fit on the box the text gives it.
struct MessageBoxTexts {
  int caption, text;
  const wchar_t* after = L"";  // what the launcher puts after the text
};
constexpr MessageBoxTexts kMessageBoxes[] = {
    {TEXT_VIDEO_SETTINGS, TEXT_SET_TO_LOW},    {TEXT_VIDEO_SETTINGS, TEXT_SET_TO_MEDIUM},
    {TEXT_VIDEO_SETTINGS, TEXT_SET_TO_HIGH},   {TEXT_VIDEO_SETTINGS, TEXT_SET_TO_ULTRA},
    {TEXT_UNRECOGNISED_CAPTION, TEXT_UNRECOGNISED}, {TEXT_DETECTING, TEXT_WILL_DETECT},
    // OK's message when the preferences cannot be written: the file on a line of its own.
    {TEXT_VIDEO_SETTINGS, TEXT_SAVE_FAILED,
     L"\nC:\\users\\player\\Documents\\My Games\\Quorvex 4\\Quorvex4Prefs.ini"},
};

// One box as the launcher would show it, measured as it opens.
struct BoxCase {
  BoxCase(const Face& face, int block) : block(block), measurer(face, block) {}
  int block;
  Measurer measurer;
  bool seen = false;
};
BoxCase* CurrentBox = nullptr;
HHOOK BoxHook = nullptr;

LRESULT CALLBACK MeasureBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && CurrentBox && !CurrentBox->seen) {
    HWND box = reinterpret_cast<HWND>(wParam);
    CurrentBox->seen = true;
    MeasureCaption(box, "message box", CurrentBox->measurer);
    EndDialog(box, IDOK);  // ends as soon as its loop starts
  }
  return CallNextHookEx(BoxHook, code, wParam, lParam);
}

bool MeasureMessageBoxes(const Face& face, std::vector<Measure>& measures) {
  BoxHook = SetWindowsHookExW(WH_CBT, MeasureBox, nullptr, GetCurrentThreadId());
  if (!BoxHook) return false;
  bool allSeen = true;
  for (int block : BlocksIn(face)) {
    LanguageIndex = block;
    for (const MessageBoxTexts& texts : kMessageBoxes) {
      BoxCase box(face, block);
      // Copied at once: the texts share one buffer.
      const std::wstring caption = LoadLocalString(texts.caption);
      const std::wstring text = LoadLocalString(texts.text) + std::wstring(texts.after);
      CurrentBox = &box;
      MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
      CurrentBox = nullptr;
      if (!box.seen) {
        std::cerr << "block " << block << ": the message box \"" << Narrow(caption)
                  << "\" was never shown\n";
        allSeen = false;
      }
      measures.insert(measures.end(), box.measurer.measures.begin(), box.measurer.measures.end());
    }
  }
  UnhookWindowsHookEx(BoxHook);
  return allSeen;
}

// An install registered under a name of the check's own, so that the sheet reads the
// demo install's presets as the launcher reads an install's (an install that is not
// registered would be repaired: the launcher registers its own folder and starts
// itself again).
class DemoInstall {
 public:
  DemoInstall() {
    GameRegistryName = L"Quorvex 4 text fit";
    const std::wstring folder = WindowsPath("LAUNCHER_DEMO") + L"\\";
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, InstallRegistryKey().c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS)
      return;
    ok = RegSetValueExW(key_, L"Installed Path", 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(folder.c_str()),
                        static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  ~DemoInstall() {
    if (!key_) return;
    RegCloseKey(key_);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, InstallRegistryKey().c_str());
  }
  DemoInstall(const DemoInstall&) = delete;
  DemoInstall& operator=(const DemoInstall&) = delete;
  bool ok = false;

 private:
  HKEY key_ = nullptr;
};

// The last line of a measure that went to its end: the launcher's code may end the
// process on its own.
constexpr char kMeasuredAll[] = "measured all";

int SystemResolution() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// What this process measures in the face it has: every window of the face's blocks.
int MeasureFace(const Face& face, int dpi, bool messageBoxes, const wchar_t* out) {
  if (SystemResolution() != dpi) {
    std::cerr << "the system's resolution is " << SystemResolution() << ", not " << dpi << "\n";
    return 7;
  }
  HMODULE module = LoadLibraryExW(WindowsPath("LAUNCHER_EXE").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::cerr << "cannot load LAUNCHER_EXE\n";
    return 2;
  }
  ModuleInstance = module;
  GameDisplayName = L"Quorvex 4";
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&classes);
  // An NVIDIA adapter gets the third ambient occlusion entry and the weapon debris list.
  OpenDirect3D();
  if (DefaultAdapterVendorId() != kNvidia || DefaultAdapterDescription() != kAdapter) {
    std::cerr << "the Direct3D double's adapter is not there: \"" << Narrow(DefaultAdapterDescription())
              << "\", vendor " << DefaultAdapterVendorId() << "\n";
    return 5;
  }
  DemoInstall install;
  if (!install.ok) {
    std::cerr << "cannot register the demo install\n";
    return 6;
  }
  std::vector<Measure> measures;
  // The sheet's owner, as the Options dialog owns it in the launcher.
  HWND owner = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_OPTIONS), nullptr, Quiet, 0);
  for (int block : BlocksIn(face)) {
    LanguageIndex = block;
    Measurer measurer(face, block);
    if (!MeasureOptionsDialog(module, measurer) || !MeasureAdvancedSheet(module, owner, measurer)) {
      std::cerr << "block " << block << ": the Options dialog or the sheet cannot be made\n";
      return 4;
    }
    measures.insert(measures.end(), measurer.measures.begin(), measurer.measures.end());
  }
  if (messageBoxes && !MeasureMessageBoxes(face, measures)) return 4;
  std::ofstream file(out, std::ios::binary);
  for (const Measure& m : measures) Write(file, m);
  file << kMeasuredAll << '\n';
  return file ? 0 : 3;
}

// "MS Shell Dlg" (and "MS Shell Dlg 2") standing for a face while it lives: the prefix's
// own substitutes come back afterwards, Tahoma (tools/wine-env.sh).
class ShellFontStandsFor {
 public:
  explicit ShellFontStandsFor(const wchar_t* face) { Set(face); }
  ~ShellFontStandsFor() { Set(kTahoma.substitute); }
  ShellFontStandsFor(const ShellFontStandsFor&) = delete;
  ShellFontStandsFor& operator=(const ShellFontStandsFor&) = delete;
  bool ok = false;

 private:
  void Set(const wchar_t* face) {
    HKEY key;
    ok = RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                       L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                       KEY_SET_VALUE, &key) == ERROR_SUCCESS;
    if (!ok) return;
    const DWORD size = static_cast<DWORD>((wcslen(face) + 1) * sizeof(wchar_t));
    for (const wchar_t* name : {L"MS Shell Dlg", L"MS Shell Dlg 2"})
      ok = ok && RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(face),
                                size) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
};

// The system's resolution at dpi while it lives, where Wine reads it when a process
// starts; 96 afterwards, the prefix's own.
class ResolutionIs {
 public:
  explicit ResolutionIs(int dpi) { Set(dpi); }
  ~ResolutionIs() { Set(96); }
  ResolutionIs(const ResolutionIs&) = delete;
  ResolutionIs& operator=(const ResolutionIs&) = delete;
  bool ok = false;

 private:
  void Set(int dpi) {
    const DWORD value = static_cast<DWORD>(dpi);
    ok = true;
    for (const auto& [root, path] :
         {std::pair{HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
          std::pair{HKEY_LOCAL_MACHINE,
                    L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"}}) {
      HKEY key;
      if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
          ERROR_SUCCESS) {
        ok = false;
        continue;
      }
      ok = ok && RegSetValueExW(key, L"LogPixels", 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&value), sizeof(value)) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
  }
};

// The Direct3D double beside this program describes the adapter its settings file gives;
// Wine loads it before its own for this program alone (its DLL overrides for one
// program, read when the program starts).
class NvidiaAdapter {
 public:
  NvidiaAdapter() {
    wchar_t folder[MAX_PATH], self[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"gpu", 0, file_)) return;
    std::ofstream(file_, std::ios::binary) << "description=" << Narrow(kAdapter) << "\nvendor="
                                           << kNvidia << "\n";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring key = L"Software\\Wine\\AppDefaults\\" +
                             std::wstring(wcsrchr(self, L'\\') + 1) + L"\\DllOverrides";
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &overrides_, nullptr) != ERROR_SUCCESS)
      return;
    const wchar_t native[] = L"native";
    ok = RegSetValueExW(overrides_, L"d3d9", 0, REG_SZ, reinterpret_cast<const BYTE*>(native),
                        sizeof(native)) == ERROR_SUCCESS &&
         SetEnvironmentVariableW(L"Q4_D3D9_ADAPTER", file_);
  }
  ~NvidiaAdapter() {
    if (overrides_) {
      RegDeleteValueW(overrides_, L"d3d9");
      RegCloseKey(overrides_);
    }
    DeleteFileW(file_);
  }
  NvidiaAdapter(const NvidiaAdapter&) = delete;
  NvidiaAdapter& operator=(const NvidiaAdapter&) = delete;
  bool ok = false;

 private:
  wchar_t file_[MAX_PATH] = {};
  HKEY overrides_ = nullptr;
};

// Runs a copy of this program in that face at that resolution; its measures, or a failure.
testing::AssertionResult MeasureIn(const Face& face, int faceIndex, int dpi, bool messageBoxes,
                                   std::vector<Measure>& measures) {
  ShellFontStandsFor standing(face.substitute);
  if (!standing.ok) return testing::AssertionFailure() << "cannot set the face " << face.name;
  ResolutionIs resolution(dpi);
  if (!resolution.ok) return testing::AssertionFailure() << "cannot set the resolution " << dpi;
  NvidiaAdapter adapter;
  if (!adapter.ok) return testing::AssertionFailure() << "cannot describe the adapter";
  wchar_t self[MAX_PATH], folder[MAX_PATH], out[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"fit", 0, out))
    return testing::AssertionFailure() << "no temporary file for the measure";
  std::wstring command = L"\"" + std::wstring(self) + L"\" --measure " +
                         std::to_wstring(faceIndex) + L" " + std::to_wstring(dpi) +
                         (messageBoxes ? L" boxes" : L" dialogs") + L" \"" + out + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return testing::AssertionFailure() << "cannot start the measure in " << face.name;
  // Well inside the time tools/wine-run.sh gives the whole check, so that a measure that
  // hangs is reported by its face and resolution instead of the check being ended.
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::ifstream file(out, std::ios::binary);
  std::string line;
  bool all = false;
  while (std::getline(file, line)) {
    if (line == kMeasuredAll) {
      all = true;
      continue;
    }
    Measure m;
    if (!Read(line, m)) return testing::AssertionFailure() << "unreadable measure: " << line;
    measures.push_back(m);
  }
  file.close();
  DeleteFileW(out);
  if (!ended)
    return testing::AssertionFailure() << "the measure in " << face.name << " at " << dpi
                                       << " dpi did not end within a minute";
  if (code != 0)
    return testing::AssertionFailure() << "the measure in " << face.name << " at " << dpi
                                       << " dpi ended with " << code;
  if (!all)
    return testing::AssertionFailure() << "the measure in " << face.name << " at " << dpi
                                       << " dpi ended before it was done";
  return testing::AssertionSuccess();
}

bool EndsWithNoCase(const std::wstring& path, const std::wstring& name) {
  const std::wstring lower = Lower(path), suffix = L"\\windows\\fonts\\" + Lower(name);
  return lower.size() >= suffix.size() &&
         lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Describe(const Measure& m) {
  return "block " + std::to_string(m.block) + ", " + m.where + " id " + std::to_string(m.id) +
         " \"" + Narrow(m.text) + "\"";
}

// Faults of one kind, the first few in full: a missing face makes every text a fault.
class Faults {
 public:
  void Add(const std::string& fault) {
    if (count_++ < kShown) text_ += fault + "\n";
  }
  bool None() const { return count_ == 0; }
  std::string Text() const {
    return count_ > kShown ? text_ + "... and " + std::to_string(count_ - kShown) + " more\n"
                           : text_;
  }

 private:
  static constexpr int kShown = 20;
  int count_ = 0;
  std::string text_;
};

// One text in one place at one resolution, with what each face needs for it.
using Place = std::tuple<int, int, std::string, int, std::wstring>;
struct FaceMeasure {
  const char* face;
  int need, have;
};

std::string DescribeRow(const LanguageRow& row) {
  return "block " + std::to_string(row.block) + " (" + row.file + ")";
}

TEST(TextFit, EveryTextFitsItsControlInTahomaAndTheFaceWindowsDrawsTheTemplatesIn) {
  // A face the table names that this check cannot measure in would leave its blocks
  // half measured.
  for (const LanguageRow& row : kLanguageRows) {
    bool known = false;
    for (const Face& face : kFaces) known = known || (&face != &kTahoma && std::strcmp(row.face, face.name) == 0);
    ASSERT_TRUE(known) << DescribeRow(row) << ": resources/languages.def names the face \""
                       << row.face << "\", which this check has no row for in kFaces";
  }
  std::map<Place, std::vector<FaceMeasure>> places;
  Faults misfits, wrongFaces, missingGlyphs, unmeasured;
  for (const int dpi : kResolutions) {
    std::map<int, std::set<Place>> tahomaPlaces;
    std::map<int, int> secondFaceTexts;
    for (int index = 0; index < kFaceCount; ++index) {
      const Face& face = kFaces[index];
      std::vector<Measure> measures;
      ASSERT_TRUE(MeasureIn(face, index, dpi, index == 0, measures));
      std::map<int, std::set<Place>> seen;
      std::map<std::wstring, int> files;
      for (const Measure& m : measures) {
        ++files[m.file];
        const std::string what = Describe(m) + " in " + face.name + " at " + std::to_string(dpi);
        const std::wstring intended =
            !m.caption ? face.file : m.bold ? kBoldCaptionFile : kCaptionFile;
        if (!EndsWithNoCase(m.file, intended))
          wrongFaces.Add(what + ": measured with " + Narrow(m.file) + ", not the prefix's " +
                         Narrow(intended));
        if (!m.missing.empty())
          missingGlyphs.Add(what + ": the face has no glyph for \"" + Narrow(m.missing) + "\"");
        if (m.text.empty()) misfits.Add(what + ": no text");
        if (m.rows > 1) misfits.Add(what + ": the tabs take " + std::to_string(m.rows) + " rows");
        if (m.needWidth > m.haveWidth || m.needHeight > m.haveHeight)
          misfits.Add(what + ": needs " + std::to_string(m.needWidth) + "x" +
                      std::to_string(m.needHeight) + " pixels, has " +
                      std::to_string(m.haveWidth) + "x" + std::to_string(m.haveHeight));
        const Place place{dpi, m.block, m.where, m.id, m.text};
        // Message boxes are drawn in the message font whatever the dialogs' face.
        if (m.where.rfind("message box", 0) != 0)
          (index == 0 ? tahomaPlaces[m.block] : seen[m.block]).insert(place);
        // A label with room for another line wraps instead of being cut: its margin is
        // not in width.
        if (m.lineHeight && m.haveHeight - m.needHeight >= m.lineHeight) continue;
        places[place].push_back({face.name, m.needWidth, m.haveWidth});
      }
      std::cout << "At " << dpi << " dpi in " << face.name << ":";
      for (const auto& [file, texts] : files)
        std::cout << " " << texts << " texts with " << Narrow(file);
      std::cout << "\n";
      // The second face measured the very texts Tahoma did.
      if (index > 0)
        for (int block : BlocksIn(face)) {
          secondFaceTexts[block] = static_cast<int>(seen[block].size());
          if (seen[block] != tahomaPlaces[block])
            unmeasured.Add("block " + std::to_string(block) + " at " + std::to_string(dpi) +
                           ": " + face.name + " measured " + std::to_string(seen[block].size()) +
                           " texts, Tahoma " + std::to_string(tahomaPlaces[block].size()));
        }
    }
    // Every block of the table, in both its faces.
    std::cout << "At " << dpi << " dpi, measured blocks";
    for (const LanguageRow& row : kLanguageRows) {
      if (tahomaPlaces[row.block].empty() || !secondFaceTexts[row.block])
        unmeasured.Add(DescribeRow(row) + " at " + std::to_string(dpi) + ": " +
                       std::to_string(tahomaPlaces[row.block].size()) + " texts measured in Tahoma, " +
                       std::to_string(secondFaceTexts[row.block]) + " in " + row.face);
      else
        std::cout << " " << row.block;
    }
    std::cout << "\n";
  }

  // The margins a translator has: at each resolution the ten texts that come nearest
  // their edge in any face.
  std::map<int, std::vector<std::pair<int, Place>>> tightest;
  for (const auto& [place, measured] : places) {
    int margin = measured[0].have - measured[0].need;
    for (const FaceMeasure& m : measured) margin = std::min(margin, m.have - m.need);
    tightest[std::get<0>(place)].emplace_back(margin, place);
  }
  for (auto& [dpi, texts] : tightest) {
    std::sort(texts.begin(), texts.end());
    std::cout << "At " << dpi << " dpi, the ten tightest texts (pixels needed / available, in each face):\n";
    for (std::size_t i = 0; i < texts.size() && i < 10; ++i) {
      const auto& [at, block, where, id, text] = texts[i].second;
      std::cout << "  \"" << Narrow(text) << "\", block " << block << ", " << where << " id " << id
                << ":";
      for (const FaceMeasure& m : places[texts[i].second])
        std::cout << " " << m.face << " " << m.need << "/" << m.have;
      std::cout << "\n";
    }
  }
  EXPECT_TRUE(wrongFaces.None()) << wrongFaces.Text();
  EXPECT_TRUE(missingGlyphs.None()) << missingGlyphs.Text();
  EXPECT_TRUE(unmeasured.None()) << unmeasured.Text();
  EXPECT_TRUE(misfits.None()) << misfits.Text();
}

// A mnemonic as the dialog manager finds it: the character after a single ampersand.
std::vector<wchar_t> MnemonicsOf(const std::wstring& text) {
  std::vector<wchar_t> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == L'&') {
      if (text[i + 1] != L'&') found.push_back(text[i + 1]);
      ++i;
    }
  return found;
}

// The window's labels, check boxes and push buttons, shown or not, but OK and Cancel: one
// mnemonic each, present in the text, no two alike (whatever their case) in the window.
void CheckMnemonics(HWND window, const std::string& where, int block, Faults& faults) {
  std::map<std::wstring, std::wstring> taken;  // the letter, upper case: the text it is in
  for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    const std::wstring type = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const int id = GetDlgCtrlID(control);
    const bool label = type == L"static" && (style & SS_TYPEMASK) <= SS_RIGHT;
    const bool button = type == L"button" && (style & BS_TYPEMASK) != BS_GROUPBOX;
    if ((!label && !button) || id == IDC_OPTIONS_OK || id == IDC_OPTIONS_CANCEL) continue;
    const std::wstring text = TextOf(control);
    const std::string what = "block " + std::to_string(block) + ", " + where + " id " +
                             std::to_string(id) + " \"" + Narrow(text) + "\"";
    const std::vector<wchar_t> mnemonics = MnemonicsOf(text);
    if (mnemonics.size() != 1) {
      faults.Add(what + ": " + std::to_string(mnemonics.size()) + " mnemonics, not one");
      continue;
    }
    std::wstring letter(1, mnemonics[0]);
    CharUpperW(letter.data());
    if (!IsCharAlphaNumericW(mnemonics[0]))
      faults.Add(what + ": the mnemonic is no letter or digit");
    const auto [at, added] = taken.emplace(letter, text);
    if (!added)
      faults.Add(what + ": its mnemonic " + Narrow(letter) + " is also \"" + Narrow(at->second) + "\"'s");
  }
}

TEST(TextFit, EveryLabelCheckBoxAndButtonHasOneMnemonicNoneAlikeInADialogOrPage) {
  HMODULE module = LoadLibraryExW(WindowsPath("LAUNCHER_EXE").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "cannot load LAUNCHER_EXE";
  ModuleInstance = module;
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&classes);
  HWND owner = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_OPTIONS), nullptr, Quiet, 0);
  Faults faults;
  for (const LanguageRow& row : kLanguageRows) {
    LanguageIndex = row.block;
    OptionsDialog = platform::CreateModelessDialog(module, IDD_OPTIONS, nullptr, QuietHandler);
    ASSERT_NE(OptionsDialog, nullptr);
    OptionsDialogLive = true;
    SetOptionsTexts();
    CheckMnemonics(static_cast<HWND>(OptionsDialog), "Options", row.block, faults);
    OptionsDialogLive = false;
    DestroyWindow(static_cast<HWND>(OptionsDialog));
    HWND sheet = static_cast<HWND>(platform::CreatePropertySheet(
        module, owner, L"Advanced Options", {{IDD_SHEET_DETAIL, L"1"}, {IDD_SHEET_VIEW_DISTANCE, L"2"}},
        AdvancedPageProc, PrepareAdvancedSheet));
    ASSERT_NE(sheet, nullptr);
    SetAdvancedSheetTexts();
    CheckMnemonics(static_cast<HWND>(platform::SheetPageWindow(sheet, 0)), "Detail page", row.block, faults);
    CheckMnemonics(static_cast<HWND>(platform::SheetPageWindow(sheet, 1)), "View distance page",
                   row.block, faults);
    DestroyWindow(sheet);
  }
  DestroyWindow(owner);
  OptionsDialog = nullptr;
  EXPECT_TRUE(faults.None()) << faults.Text();
}

TEST(TextFit, MessageBoxTextsAreThereWithinTheirLengthInEveryLanguage) {
  HMODULE module = LoadLibraryExW(WindowsPath("LAUNCHER_EXE").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "cannot load LAUNCHER_EXE";
  for (const LanguageRow& row : kLanguageRows)
    for (const MessageBoxTexts& texts : kMessageBoxes)
      for (int number : {texts.caption, texts.text}) {
        const int block = row.block;
        const wchar_t* whole = nullptr;
        const int length = LoadStringW(module, 10000 + 1000 * block + number,
                                       reinterpret_cast<wchar_t*>(&whole), 0);
        EXPECT_GT(length, 0) << "block " << block << ", text " << number;
        EXPECT_LE(length, 259) << "block " << block << ", text " << number;
      }
  FreeLibrary(module);
}

// The pictures' names are not drawn, but a screen reader speaks them as the buttons'
// labels: each is there, one short line without a mnemonic mark, and the four differ.
TEST(TextFit, TheButtonsNamesAreThereShortAndDistinctInEveryLanguage) {
  HMODULE module = LoadLibraryExW(WindowsPath("LAUNCHER_EXE").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "cannot load LAUNCHER_EXE";
  constexpr std::size_t kLongestName = 24;
  for (const LanguageRow& row : kLanguageRows) {
    const int block = row.block;
    std::vector<std::wstring> names;
    for (int number : {TEXT_PLAY_NAME, TEXT_OPTIONS, TEXT_SUPPORT_NAME, TEXT_EXIT_NAME}) {
      const wchar_t* whole = nullptr;
      const int length = LoadStringW(module, 10000 + 1000 * block + number,
                                     reinterpret_cast<wchar_t*>(&whole), 0);
      const std::wstring name =
          length > 0 ? std::wstring(whole, static_cast<std::size_t>(length)) : L"";
      SCOPED_TRACE(testing::Message() << "block " << block << ", text " << number);
      EXPECT_FALSE(name.empty());
      EXPECT_LE(name.size(), kLongestName) << Narrow(name);
      EXPECT_EQ(name.find_first_of(L"&\n\r\t"), std::wstring::npos) << Narrow(name);
      EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << Narrow(name);
      names.push_back(name);
    }
  }
  FreeLibrary(module);
}

}  // namespace

// With "--measure FACE DPI boxes|dialogs OUT" this program is the measure in one face at
// one resolution, run by the check itself; otherwise it is the check.
int main(int argc, char** argv) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args && count == 6 && wcscmp(args[1], L"--measure") == 0) {
    const int index = _wtoi(args[2]);
    if (index < 0 || index >= kFaceCount) return 2;
    return MeasureFace(kFaces[index], _wtoi(args[3]), wcscmp(args[4], L"boxes") == 0, args[5]);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
