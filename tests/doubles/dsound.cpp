// A stand-in for DirectSound: DirectSoundCreate (ordinal 11) gives a device object
// that can only be released, or fails as without a device when "Q4_SOUND_DEVICE" is
// "none". Wine loads it from the launcher's folder with WINEDLLOVERRIDES=dsound=n,b.
#include <windows.h>

#include <cstring>

namespace {
struct Device;
using Entry = void (*)();
HRESULT WINAPI QueryInterface(Device*, REFIID, void** out) {
  *out = nullptr;
  return E_NOINTERFACE;
}
ULONG WINAPI AddRef(Device*) { return 1; }
ULONG WINAPI Release(Device*) { return 0; }
const Entry kEntries[] = {reinterpret_cast<Entry>(QueryInterface),
                          reinterpret_cast<Entry>(AddRef), reinterpret_cast<Entry>(Release)};
struct Device {
  const Entry* entries;
};
Device device{kEntries};
}  // namespace

extern "C" HRESULT WINAPI DirectSoundCreate(const GUID*, void** out, void*) {
  char setting[16] = {};
  GetEnvironmentVariableA("Q4_SOUND_DEVICE", setting, sizeof(setting));
  if (std::strcmp(setting, "none") == 0) {
    *out = nullptr;
    return static_cast<HRESULT>(0x88780078);  // no driver
  }
  *out = &device;
  return S_OK;
}
