#pragma once
// What the Direct3D 9 runtime says about the default adapter, loaded only while needed,
// and the aspect-ratio rule used wherever a size is classified.
#include <cstdint>
#include <string>

#include "platform/direct3d.h"
#include "platform/types.h"

// All null while the runtime is not loaded.
extern platform::ModuleHandle Direct3DModule;
extern platform::Direct3DEntry Direct3DCreateEntry;
extern platform::Direct3DHandle Direct3DObject;

// Stored in the preferences INI (uLastAspectRatio): the numbers are fixed.
enum AspectClass : std::int32_t { AspectOther = 0, Aspect16x9 = 1, Aspect16x10 = 2 };

struct DisplayModeRecord {
  std::int32_t width;       // offered to the player
  std::int32_t height;      // the mode's, or the letterboxed height
  std::int32_t modeWidth;   // of the adapter's mode
  std::int32_t modeHeight;
  std::int32_t aspect;      // AspectClass of the offered size
};
// At most 127 entries, then one whose width is 0.
constexpr int kDisplayModeRecords = 128;

void OpenDirect3D();
void CloseDirect3D();

AspectClass AspectClassOf(std::uint32_t width, std::uint32_t height);
AspectClass DesktopAspectClass();

// Without a Direct3D object (or when the runtime's call fails): empty, 0 and 0.
std::wstring DefaultAdapterDescription();
std::uint32_t DefaultAdapterVendorId();
std::uint32_t DefaultAdapterMaxAnisotropy();

// True when the adapter differs from the one the preferences INI recorded and the file
// now records the new one, in a write of its own that ends before anything else runs.
// A new card that cannot be recorded (a read-only file, a full disk) gives false: its
// detection would run again at every start, and its preset could not be saved either.
bool CheckStoredDevice();
void EnumerateDisplayModes(AspectClass selected, DisplayModeRecord records[kDisplayModeRecords]);
