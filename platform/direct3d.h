#pragma once
// The Direct3D 9 runtime, loaded at run time only while the launcher needs it, so that
// the launcher starts where it is missing. Only the default adapter (0) is asked.
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

using Direct3DEntry = void*;   // the runtime's "Direct3DCreate9"
using Direct3DHandle = void*;  // an IDirect3D9 object

constexpr std::uint32_t kDirect3DSdkVersion = 32;
constexpr std::uint32_t kFormatX8R8G8B8 = 22;

struct AdapterMode {
  std::uint32_t width = 0, height = 0, refreshRate = 0, format = 0;
};

// "d3d9.dll"; null when it cannot be loaded.
ModuleHandle LoadDirect3DLibrary();
// "Direct3DCreate9" of the loaded runtime; null when it has none.
Direct3DEntry FindDirect3DCreate(ModuleHandle module);
// Null when the runtime refuses.
Direct3DHandle CreateDirect3D(Direct3DEntry entry, std::uint32_t sdkVersion);
void ReleaseDirect3D(Direct3DHandle object);
void FreeDirect3DLibrary(ModuleHandle module);

// The description's bytes up to its terminator (never past the record's 512 bytes) and
// the PCI vendor id; false when the call fails.
bool AdapterIdentifier(Direct3DHandle object, std::string& description, std::uint32_t& vendorId);
std::uint32_t AdapterModeCount(Direct3DHandle object, std::uint32_t format);
// The runtime's result code: negative is failure.
long EnumAdapterMode(Direct3DHandle object, std::uint32_t format, std::uint32_t index,
                     AdapterMode& mode);
// MaxAnisotropy of the hardware device's capabilities; false when the call fails.
bool AdapterMaxAnisotropy(Direct3DHandle object, std::uint32_t& maxAnisotropy);

}  // namespace platform
