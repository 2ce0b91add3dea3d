#include "platform/sound.h"

#include <windows.h>
#include <objbase.h>
#include <mmsystem.h>
#include <dsound.h>

#include "platform/win32/late_entry.h"

namespace platform {

long ComInitialize() {
  static const auto initialize =
      win32::LateFunction<HRESULT(WINAPI*)(void*)>(L"ole32.dll", "CoInitialize");
  return initialize ? initialize(nullptr) : E_FAIL;
}

void ComUninitialize() {
  static const auto uninitialize =
      win32::LateFunction<void(WINAPI*)()>(L"ole32.dll", "CoUninitialize");
  if (uninitialize) uninitialize();
}

namespace {
// The device-creation entry (ordinal 11), looked up at run time so no DirectSound
// import library is needed and a missing library is a missing device, not a failed start.
using CreateFunction = HRESULT(WINAPI*)(const GUID*, void**, void*);
}  // namespace

long CreateDefaultSoundDevice(void** device) {
  *device = nullptr;
  HMODULE library = LoadLibraryW(L"dsound.dll");
  if (!library) return E_FAIL;
  auto create = reinterpret_cast<CreateFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(11))));
  if (!create) return E_FAIL;
  return create(nullptr, device, nullptr);
}

void ReleaseSoundDevice(void* device) {
  if (device) static_cast<IDirectSound*>(device)->Release();
}

}  // namespace platform
