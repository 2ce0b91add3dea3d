#include "display/direct3d.h"

#include "platform/windows_ui.h"

namespace {
// Code page 1252 for 0x80-0x9F (its five unused bytes keep their number); Latin-1 above.
// The INI files are 8-bit in that code page, so the stored description reads back equal.
constexpr wchar_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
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

// Placeholder until the display-mode enumeration lands: no modes.
void EnumerateDisplayModes(AspectClass, DisplayModeRecord records[kDisplayModeRecords]) {
  records[0] = {};
}
