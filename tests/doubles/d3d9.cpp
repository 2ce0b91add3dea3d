// A stand-in for the Direct3D 9 runtime: Direct3DCreate9 gives an object that reports
// the adapter described by a small file the test writes. The file is named by the
// environment variable "Q4_D3D9_ADAPTER" (else "d3d9_adapter.txt" beside this library);
// one setting a line:
//   description=<the bytes up to the line's end, 8-bit bytes as they are>
//   vendor=<number, 0x for hexadecimal>
//   anisotropy=<number>
//   mode=<width> <height> <refresh rate> [format, 22 unless given]   (adapter order)
//   object=none          Direct3DCreate9 gives no object
//   identifier=fail      GetAdapterIdentifier fails
//   caps=fail            GetDeviceCaps fails
//   fill=512             the description fills all 512 bytes, without a terminator
// Wine loads it from the prefix's system32 with WINEDLLOVERRIDES=d3d9=n.
#include <windows.h>
#include <d3d9.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Settings {
  std::string description = "Direct3D Double Adapter";
  DWORD vendor = 0;
  DWORD anisotropy = 16;
  std::vector<D3DDISPLAYMODE> modes;
  bool noObject = false, identifierFails = false, capsFail = false, fill = false;
};

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

std::wstring SettingsPath() {
  wchar_t buffer[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"Q4_D3D9_ADAPTER", buffer, MAX_PATH) > 0) return buffer;
  GetModuleFileNameW(ThisModule(), buffer, MAX_PATH);
  std::wstring path = buffer;
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"d3d9_adapter.txt";
}

Settings Load() {
  Settings s;
  std::string bytes;
  const HANDLE file = CreateFileW(SettingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
  }
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "description") {
      s.description = value;
    } else if (key == "vendor") {
      s.vendor = std::strtoul(value.c_str(), nullptr, 0);
    } else if (key == "anisotropy") {
      s.anisotropy = std::strtoul(value.c_str(), nullptr, 0);
    } else if (key == "mode") {
      D3DDISPLAYMODE mode{};
      unsigned long format = D3DFMT_X8R8G8B8;
      char* end = nullptr;
      mode.Width = std::strtoul(value.c_str(), &end, 0);
      mode.Height = std::strtoul(end, &end, 0);
      mode.RefreshRate = std::strtoul(end, &end, 0);
      while (*end == ' ') ++end;
      if (*end) format = std::strtoul(end, nullptr, 0);
      mode.Format = static_cast<D3DFORMAT>(format);
      s.modes.push_back(mode);
    } else if (key == "object") {
      s.noObject = value == "none";
    } else if (key == "identifier") {
      s.identifierFails = value == "fail";
    } else if (key == "caps") {
      s.capsFail = value == "fail";
    } else if (key == "fill") {
      s.fill = value == "512";
    }
  }
  return s;
}

class Direct3D : public IDirect3D9 {
 public:
  explicit Direct3D(Settings settings) : s_(std::move(settings)) {}

  HRESULT WINAPI QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override { return ++references_; }
  ULONG WINAPI Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT WINAPI RegisterSoftwareDevice(void*) override { return D3DERR_INVALIDCALL; }
  UINT WINAPI GetAdapterCount() override { return 1; }
  HRESULT WINAPI GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override {
    if (adapter != 0 || !id || s_.identifierFails) return D3DERR_INVALIDCALL;
    std::memset(id, 0, sizeof *id);
    std::strcpy(id->Driver, "d3d9double.dll");
    const std::size_t room = sizeof id->Description;
    std::string text = s_.description;
    if (s_.fill) text.resize(room, 'F');
    std::memcpy(id->Description, text.data(), text.size() < room ? text.size() : room);
    id->VendorId = s_.vendor;
    return D3D_OK;
  }
  UINT WINAPI GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    if (adapter != 0 || format != D3DFMT_X8R8G8B8) return 0;
    return static_cast<UINT>(s_.modes.size());
  }
  HRESULT WINAPI EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index,
                                  D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || format != D3DFMT_X8R8G8B8 || !mode || index >= s_.modes.size())
      return D3DERR_INVALIDCALL;
    *mode = s_.modes[index];
    return D3D_OK;
  }
  HRESULT WINAPI GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
  HRESULT WINAPI CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, WINBOOL) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                   D3DFORMAT) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, WINBOOL,
                                            D3DMULTISAMPLE_TYPE, DWORD*) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                        D3DFORMAT) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT WINAPI GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !caps || s_.capsFail) return D3DERR_INVALIDCALL;
    std::memset(caps, 0, sizeof *caps);
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->MaxAnisotropy = s_.anisotropy;
    return D3D_OK;
  }
  HMONITOR WINAPI GetAdapterMonitor(UINT) override { return nullptr; }
  HRESULT WINAPI CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                              IDirect3DDevice9** device) override {
    if (device) *device = nullptr;
    return D3DERR_NOTAVAILABLE;
  }

 private:
  virtual ~Direct3D() = default;
  Settings s_;
  ULONG references_ = 1;
};

}  // namespace

namespace __gnu_cxx {
// The static C++ runtime's own: gives back what it keeps for the life of the process.
void __freeres();
}  // namespace __gnu_cxx

// The C++ runtime linked into this library takes its emergency exception pool (about
// 73 kB) from the C runtime's heap when the library loads, and gives it back only when
// asked: the launcher loads and unloads Direct3D at each Options open, and without this
// each open would leave one pool behind that no real Direct3D leaves. At the process's
// end (reserved not null) nothing needs giving back.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && !reserved) __gnu_cxx::__freeres();
  return TRUE;
}

extern "C" IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  Settings settings = Load();
  if (settings.noObject) return nullptr;
  return new Direct3D(std::move(settings));
}
