/*
 * Copies a string resource into the caller's buffer, cut to bufferChars, and answers its length.
 */
#include "platform/resources.h"

#include <windows.h>

namespace platform {

int LoadStringResource(ModuleHandle module, unsigned id, wchar_t* buffer, int bufferChars) {
  return LoadStringW(static_cast<HINSTANCE>(module), id, buffer, bufferChars);
}

}  // namespace platform
