#pragma once
// Resources of a module: strings (and, later, bitmaps and dialog templates).
#include "platform/types.h"

namespace platform {

// Copies at most bufferChars - 1 characters and a terminator; returns the count copied,
// 0 when there is no such string.
int LoadStringResource(ModuleHandle module, unsigned id, wchar_t* buffer, int bufferChars);

}  // namespace platform
