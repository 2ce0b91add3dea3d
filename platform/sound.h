#pragma once
// COM for the thread and one DirectSound device for the default playback device.

namespace platform {

long ComInitialize();
void ComUninitialize();
// A negative result means no device; *device is set on success.
long CreateDefaultSoundDevice(void** device);
void ReleaseSoundDevice(void* device);

}  // namespace platform
