/*
 * Loads d3d9.dll at run time and asks the default adapter for its name, display modes and
 * capabilities. The calls form a chain: library, entry point, object, queries. Each step accepts
 * the null of a failed step before it and reports failure or zero itself, so one check at the end
 * is enough. The object must be released before the library is freed, because its code lives in
 * that module.
 */
#include "platform/direct3d.h"

#include <windows.h>
#include <d3d9.h>

#include <cstring>

namespace platform {

namespace {
using CreateFunction = IDirect3D9*(WINAPI*)(UINT);
IDirect3D9* Object(Direct3DHandle object) { return static_cast<IDirect3D9*>(object); }
}  // namespace

ModuleHandle LoadDirect3DLibrary() { return LoadLibraryW(L"d3d9.dll"); }

Direct3DEntry FindDirect3DCreate(ModuleHandle module) {
  if (!module) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), "Direct3DCreate9"));
}

Direct3DHandle CreateDirect3D(Direct3DEntry entry, std::uint32_t sdkVersion) {
  if (!entry) return nullptr;
  // The runtime gives null when it does not support sdkVersion.
  return reinterpret_cast<CreateFunction>(entry)(sdkVersion);
}

void ReleaseDirect3D(Direct3DHandle object) {
  if (object) Object(object)->Release();
}

void FreeDirect3DLibrary(ModuleHandle module) {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

bool AdapterIdentifier(Direct3DHandle object, std::string& description, std::uint32_t& vendorId) {
  // Cleared first, so a failed call leaves no values of an earlier adapter behind.
  description.clear();
  vendorId = 0;
  if (!object) return false;
  D3DADAPTER_IDENTIFIER9 identifier{};
  if (FAILED(Object(object)->GetAdapterIdentifier(0, 0, &identifier))) return false;
  // A runtime that fills all 512 bytes leaves no terminator: stop at the record's end.
  const char* text = identifier.Description;
  description.assign(text, strnlen(text, sizeof identifier.Description));
  vendorId = identifier.VendorId;
  return true;
}

std::uint32_t AdapterModeCount(Direct3DHandle object, std::uint32_t format) {
  if (!object) return 0;
  // Counts the modes of this format alone: a result of 3 allows indices 0 to 2 in EnumAdapterMode
  // with the same format.
  return Object(object)->GetAdapterModeCount(0, static_cast<D3DFORMAT>(format));
}

long EnumAdapterMode(Direct3DHandle object, std::uint32_t format, std::uint32_t index,
                     AdapterMode& mode) {
  mode = {};
  if (!object) return E_FAIL;
  D3DDISPLAYMODE found{};
  const HRESULT result =
      Object(object)->EnumAdapterModes(0, static_cast<D3DFORMAT>(format), index, &found);
  // On failure mode keeps its zeros and the caller gets the runtime's own code.
  if (SUCCEEDED(result)) mode = {found.Width, found.Height, found.RefreshRate,
                                 static_cast<std::uint32_t>(found.Format)};
  return result;
}

bool AdapterMaxAnisotropy(Direct3DHandle object, std::uint32_t& maxAnisotropy) {
  maxAnisotropy = 0;
  if (!object) return false;
  D3DCAPS9 caps{};
  // Describes the hardware device without creating one; fails where the adapter offers none.
  if (FAILED(Object(object)->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps))) return false;
  maxAnisotropy = caps.MaxAnisotropy;
  return true;
}

}  // namespace platform
