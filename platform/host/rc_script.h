#pragma once
// Reads the launcher's resource scripts as the resource compiler (windres) reads them:
// dialog templates with their controls, the styles each statement gives, and bitmap
// and PNG file names. The stand-in builds its windows from them, and the resource check holds
// the built executable's templates against them. Plain text in, no files or system.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace script {

constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kDisabled = 0x08000000;
constexpr std::uint32_t kTransparent = 0x20;  // extended style
constexpr std::uint32_t kStaticTypeMask = 0x1F, kStaticBitmap = 0x0E;
constexpr std::uint32_t kRealSizeControl = 0x40, kCentreImage = 0x200;
constexpr std::uint32_t kCentre = 0x800;  // DS_CENTER


struct ControlTemplate {
  std::wstring text;
  int imageId = 0;  // a number in place of the text: the initial bitmap
  int id = 0;
  std::wstring className;
  std::uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
};
struct DialogTemplate {
  std::wstring caption;
  std::uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<ControlTemplate> controls;
};
struct BitmapScript {
  std::string file;   // as the script names it
  std::string where;  // the script that names it
};
struct Scripts {
  std::map<int, DialogTemplate> dialogs;
  std::map<int, BitmapScript> bitmaps;
  std::map<int, BitmapScript> pngs;  // resources of the type "PNG"
};

// UTF-8 text as wide text; beyond 16 bits, a pair where wchar_t has 16.
std::wstring Widen(const std::string& text);

// Template and control ids by the names a header gives them with #define.
using IdNames = std::map<std::string, int>;
IdNames ReadIdNames(const std::string& header);

// Adds the script's dialogs and bitmaps; throws std::runtime_error, naming where, on a
// line it does not understand.
void ReadScript(const std::string& text, const std::string& where, const IdNames& names,
                Scripts& scripts);

}  // namespace script
