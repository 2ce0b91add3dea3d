#include "platform/graphics_adapters.h"

#include <windows.h>
#include <dxgi.h>

#include <cwchar>

namespace platform {

namespace {
using CreateFactory = HRESULT(WINAPI*)(REFIID, void**);

// The library goes again with the list: a detection asks once.
class DxgiLibrary {
 public:
  DxgiLibrary() : module_(LoadLibraryW(L"dxgi.dll")) {}
  ~DxgiLibrary() {
    if (module_) FreeLibrary(module_);
  }
  DxgiLibrary(const DxgiLibrary&) = delete;
  DxgiLibrary& operator=(const DxgiLibrary&) = delete;
  CreateFactory Entry() const {
    if (!module_) return nullptr;
    return reinterpret_cast<CreateFactory>(
        reinterpret_cast<void*>(GetProcAddress(module_, "CreateDXGIFactory1")));
  }

 private:
  HMODULE module_;
};

GraphicsAdapter Describe(IDXGIAdapter1* adapter) {
  GraphicsAdapter found;
  DXGI_ADAPTER_DESC1 desc{};
  if (FAILED(adapter->GetDesc1(&desc))) {
    found.readable = false;
    return found;
  }
  found.description.assign(desc.Description,
                           wcsnlen(desc.Description, sizeof desc.Description / sizeof(WCHAR)));
  found.vendorId = desc.VendorId;
  found.deviceId = desc.DeviceId;
  found.dedicatedVideoMemory = desc.DedicatedVideoMemory;
  found.software = (desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0;
  return found;
}
}  // namespace

bool ListGraphicsAdapters(std::vector<GraphicsAdapter>& adapters) {
  adapters.clear();
  const DxgiLibrary library;
  const CreateFactory create = library.Entry();
  if (!create) return false;
  IDXGIFactory1* factory = nullptr;
  if (FAILED(create(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory))) || !factory)
    return false;
  IDXGIAdapter1* adapter = nullptr;
  // Any failure ends the list as its end does (DXGI_ERROR_NOT_FOUND).
  for (UINT index = 0; SUCCEEDED(factory->EnumAdapters1(index, &adapter)); ++index) {
    adapters.push_back(Describe(adapter));
    adapter->Release();
  }
  factory->Release();
  return true;
}

}  // namespace platform
