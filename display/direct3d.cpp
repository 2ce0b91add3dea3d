#include "display/direct3d.h"

#include <cmath>

#include "platform/ini.h"
#include "platform/windows_ui.h"
#include "settings/current_ini.h"
#include "settings/ini_batch.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"

namespace {
// Code page 1252 for 0x80-0x9F (its five unused bytes keep their number); Latin-1 above.
// The INI files are 8-bit in that code page, so the stored description reads back equal.
constexpr wchar_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Whether a stored value is the description as a read brings it back: whole, or a long
// one's first 259 characters, or 258 where the platform's read keeps the closing quote's
// place.
bool ReadsBackAs(const std::wstring& stored, const std::wstring& description) {
  if (stored == description) return true;
  return description.size() > 258 && stored.size() >= 258 && stored.size() <= 259 &&
         description.compare(0, stored.size(), stored) == 0;
}

// The description as the stored device holds it: a line break would end the value in
// the file and start a line of its own.
std::wstring StoredDeviceText() {
  std::wstring text = DefaultAdapterDescription();
  for (wchar_t& c : text)
    if (c == L'\r' || c == L'\n') c = L' ';
  return text;
}
}  // namespace

platform::ModuleHandle Direct3DModule = nullptr;
platform::Direct3DEntry Direct3DCreateEntry = nullptr;
platform::Direct3DHandle Direct3DObject = nullptr;

void OpenDirect3D() {
  if (Direct3DModule) return;
  Direct3DModule = platform::LoadDirect3DLibrary();
  if (!Direct3DModule) return;
  Direct3DCreateEntry = platform::FindDirect3DCreate(Direct3DModule);
  if (Direct3DCreateEntry)
    Direct3DObject = platform::CreateDirect3D(Direct3DCreateEntry, platform::kDirect3DSdkVersion);
}

void CloseDirect3D() {
  if (Direct3DObject) platform::ReleaseDirect3D(Direct3DObject);
  Direct3DObject = nullptr;
  Direct3DCreateEntry = nullptr;
  platform::FreeDirect3DLibrary(Direct3DModule);
  Direct3DModule = nullptr;
}

AspectClass AspectClassOf(std::uint32_t width, std::uint32_t height) {
  if (width / 16 == height / 10) return Aspect16x10;
  if (width / 16 == height / 9) return Aspect16x9;
  return AspectOther;
}

AspectClass DesktopAspectClass() {
  return AspectClassOf(static_cast<std::uint32_t>(platform::PrimaryScreenWidth()),
                       static_cast<std::uint32_t>(platform::PrimaryScreenHeight()));
}

std::wstring DefaultAdapterDescription() {
  std::string bytes;
  std::uint32_t vendor = 0;
  if (!Direct3DObject || !platform::AdapterIdentifier(Direct3DObject, bytes, vendor)) return {};
  // One character per byte, so the same adapter always gives the same text.
  std::wstring text;
  text.reserve(bytes.size());
  for (unsigned char byte : bytes)
    text.push_back(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80]
                                               : static_cast<wchar_t>(byte));
  return text;
}

std::uint32_t DefaultAdapterVendorId() {
  std::string bytes;
  std::uint32_t vendor = 0;
  if (!Direct3DObject || !platform::AdapterIdentifier(Direct3DObject, bytes, vendor)) return 0;
  return vendor;
}

std::uint32_t DefaultAdapterMaxAnisotropy() {
  std::uint32_t maxAnisotropy = 0;
  if (!Direct3DObject || !platform::AdapterMaxAnisotropy(Direct3DObject, maxAnisotropy)) return 0;
  return maxAnisotropy;
}

bool CheckStoredDevice() {
  const std::wstring stored = ReadIniString(L"Display", L"sD3DDevice");
  const std::wstring current = StoredDeviceText();
  const std::wstring value = L"\"" + current + L"\"";
  // The same card: written again as it stands, which leaves the file as it is.
  if (ReadsBackAs(stored, current)) {
    WriteIniText(L"Display", L"sD3DDevice", value);
    return false;
  }
  // On its own and at once, so that a start ended at a detection box does not detect
  // again, and a full disk cuts nothing.
  BeginIniBatch(CurrentIniPath);
  WriteIniText(L"Display", L"sD3DDevice", value);
  if (!EndIniBatch()) return false;
  // Compared as the next start will read it: a long description comes back cut, and
  // would otherwise count as a new card at every start.
  return stored != ReadIniString(L"Display", L"sD3DDevice");
}

void EnumerateDisplayModes(AspectClass selected, DisplayModeRecord records[kDisplayModeRecords]) {
  int count = 0;
  records[0] = {};
  if (!Direct3DObject && Direct3DCreateEntry)
    Direct3DObject = platform::CreateDirect3D(Direct3DCreateEntry, platform::kDirect3DSdkVersion);
  if (!Direct3DObject) return;

  const auto screenWidth = static_cast<std::uint32_t>(platform::PrimaryScreenWidth());
  const auto screenHeight = static_cast<std::uint32_t>(platform::PrimaryScreenHeight());
  const AspectClass screenClass = AspectClassOf(screenWidth, screenHeight);
  const float screenRatio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  if (selected == AspectOther) selected = screenClass;
  if (selected == AspectOther) return;

  const std::uint32_t modes =
      platform::AdapterModeCount(Direct3DObject, platform::kFormatX8R8G8B8);
  for (std::uint32_t index = modes; index-- > 0;) {
    if (count == kDisplayModeRecords - 1) break;
    platform::AdapterMode mode;
    if (platform::EnumAdapterMode(Direct3DObject, platform::kFormatX8R8G8B8, index, mode) < 0 ||
        mode.format != platform::kFormatX8R8G8B8)
      continue;
    const std::uint32_t w = mode.width, h = mode.height;
    if (w < 640) continue;
    const AspectClass modeClass = AspectClassOf(w, h);
    if (modeClass != screenClass) continue;
    if (modeClass == AspectOther &&
        !(std::fabs(static_cast<float>(w) / static_cast<float>(h) - screenRatio) < 0.01f))
      continue;
    // Refresh rates of one size come next to each other: keep one record per size.
    if (count > 0 && records[count - 1].modeWidth == static_cast<std::int32_t>(w) &&
        records[count - 1].modeHeight == static_cast<std::int32_t>(h))
      continue;
    const auto width = static_cast<std::int32_t>(w), height = static_cast<std::int32_t>(h);
    if (selected == modeClass) {
      records[count++] = {width, height, width, height, modeClass};
      continue;
    }
    const float letterbox = static_cast<float>(w) * (selected == Aspect16x9 ? 0.5625f : 0.625f);
    const float whole = std::floor(letterbox);
    if (!(letterbox - whole < 0.01f) || whole > static_cast<float>(h)) continue;
    records[count++] = {width, static_cast<std::int32_t>(letterbox), width, height, selected};
  }
  records[count] = {};
}
