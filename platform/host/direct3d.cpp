// The Direct3D runtime as the test scripts it.
#include "platform/direct3d.h"

#include <algorithm>
#include <stdexcept>

#include "platform/host/state.h"

namespace {
using namespace host::detail;
// Answers Direct3D calls from the shared State, where SetDirect3D puts the runtime's behaviour and
// the adapter's data. A caller loads the library, finds the entry, creates an object, queries the
// adapter through it, then releases the object and frees the library. The addresses of these three
// markers are the handles and their values are not used. Repeated loads therefore return the same
// handle, and counters in State track how many are outstanding.
int libraryMarker, entryMarker, objectMarker;

// Using a handle the runtime never gave out is a fault of the caller.
void CheckObject(platform::Direct3DHandle object) {
  if (object != &objectMarker) throw std::logic_error("not a Direct3D object of the stand-in");
}
}  // namespace

namespace platform {

ModuleHandle LoadDirect3DLibrary() {
  if (S().direct3d == host::Direct3DRuntime::Missing) return nullptr;
  ++S().direct3dLibraries;
  return &libraryMarker;
}

Direct3DEntry FindDirect3DCreate(ModuleHandle module) {
  if (module != &libraryMarker || S().direct3d == host::Direct3DRuntime::NoEntry) return nullptr;
  return &entryMarker;
}

Direct3DHandle CreateDirect3D(Direct3DEntry entry, std::uint32_t sdkVersion) {
  if (entry != &entryMarker) throw std::logic_error("Direct3DCreate9 called through a bad entry");
  // Counted before the outcome is decided, so refused creations count too.
  ++S().direct3dCreateCalls;
  if (sdkVersion != kDirect3DSdkVersion || S().direct3d != host::Direct3DRuntime::Works)
    return nullptr;
  ++S().direct3dObjects;
  return &objectMarker;
}

void ReleaseDirect3D(Direct3DHandle object) {
  CheckObject(object);
  --S().direct3dObjects;
}

void FreeDirect3DLibrary(ModuleHandle module) {
  // A null or foreign module is ignored here, while ReleaseDirect3D throws on a foreign object.
  if (module == &libraryMarker) --S().direct3dLibraries;
}

bool AdapterIdentifier(Direct3DHandle object, std::string& description, std::uint32_t& vendorId) {
  CheckObject(object);
  // Cleared before the scripted failure, so a failed call leaves no old values with the caller.
  description.clear();
  vendorId = 0;
  if (S().adapter.identifierFails) return false;
  // The runtime's record holds 512 bytes, its terminator included when there is one.
  const std::string& bytes = S().adapter.description;
  // Without a NUL, find returns npos and 512 wins: 600 bytes are cut to 512, while a NUL at index
  // 2 leaves two bytes.
  description = bytes.substr(0, std::min<std::size_t>(bytes.find('\0'), 512));
  vendorId = S().adapter.vendorId;
  return true;
}

std::uint32_t AdapterModeCount(Direct3DHandle object, std::uint32_t format) {
  CheckObject(object);
  return format == kFormatX8R8G8B8 ? static_cast<std::uint32_t>(S().adapter.modes.size()) : 0;
}

long EnumAdapterMode(Direct3DHandle object, std::uint32_t format, std::uint32_t index,
                     AdapterMode& mode) {
  CheckObject(object);
  mode = {};
  const auto& failing = S().adapter.failingModes;
  // Going through the 32-bit signed type keeps the code negative even where long has 64 bits.
  constexpr long kInvalidCall = static_cast<long>(static_cast<std::int32_t>(0x8876086Cu));
  // A mode listed as failing is still included in AdapterModeCount, so a caller can meet an error
  // in the middle of its loop.
  if (format != kFormatX8R8G8B8 || index >= S().adapter.modes.size() ||
      std::find(failing.begin(), failing.end(), index) != failing.end())
    return kInvalidCall;
  mode = S().adapter.modes[index];
  return 0;
}

bool AdapterMaxAnisotropy(Direct3DHandle object, std::uint32_t& maxAnisotropy) {
  CheckObject(object);
  ++S().capsQueries;
  maxAnisotropy = 0;
  if (S().adapter.capsFail) return false;
  maxAnisotropy = S().adapter.maxAnisotropy;
  return true;
}

}  // namespace platform

namespace host {
void SetDirect3D(Direct3DRuntime runtime, const ScriptedAdapter& adapter) {
  S().direct3d = runtime;
  S().adapter = adapter;
}
ScriptedAdapter& Adapter() { return S().adapter; }
int Direct3DLibrariesLoaded() { return S().direct3dLibraries; }
int Direct3DObjectsLive() { return S().direct3dObjects; }
int Direct3DCreateCalls() { return S().direct3dCreateCalls; }
int AdapterCapsQueries() { return S().capsQueries; }
}  // namespace host
