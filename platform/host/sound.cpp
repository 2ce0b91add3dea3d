/*
 * Keeps a balance of COM starts and ends, and hands out a static marker's address as the sound
 * device, so releasing it has nothing to free.
 */
#include "platform/sound.h"

#include <cstdint>

#include "platform/host/state.h"

namespace platform {

long ComInitialize() {
  ++host::detail::S().comBalance;
  return 0;
}

void ComUninitialize() { --host::detail::S().comBalance; }

long CreateDefaultSoundDevice(void** device) {
  static int marker;
  if (!host::detail::S().soundDevice) {
    *device = nullptr;
    return static_cast<std::int32_t>(0x88780078u);  // DSERR_NODRIVER
  }
  *device = &marker;
  return 0;
}

void ReleaseSoundDevice(void* device) { (void)device; }

}  // namespace platform
