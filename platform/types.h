#pragma once
// Opaque handles of the operating system, as the feature code sees them.
#include <cstdint>

namespace platform {
using WindowHandle = void*;
using ModuleHandle = void*;
using KeyHandle = void*;
using MutexHandle = void*;
using BitmapHandle = void*;
using DeviceContext = void*;
using BrushHandle = void*;
using FontHandle = void*;
using SteamAppsHandle = void*;
}  // namespace platform
