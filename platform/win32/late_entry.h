// Entries of libraries that only the Options dialog, its sheet or Play need. A library in
// the import table is loaded and initialised before WinMain on every start, and the common
// controls library alone costs the panel more than its whole set-up.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Null when the library or the entry is missing.
FARPROC LateEntry(const wchar_t* library, const char* name);

template <typename Function>
Function LateFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(LateEntry(library, name)));
}

// The version 6 common controls (visual styles) for the windows made while one is alive.
// The process manifest does not ask for them: the panel shows only pictures, and with
// them every control would load the library. A missing manifest resource (a test
// program) leaves the process default in place.
class ThemedControls {
 public:
  ThemedControls();
  ~ThemedControls();
  ThemedControls(const ThemedControls&) = delete;
  ThemedControls& operator=(const ThemedControls&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

// The activation context behind ThemedControls, for property sheet pages that are made
// later, outside any scope; INVALID_HANDLE_VALUE when there is none.
HANDLE ThemedControlsContext();

}  // namespace platform::win32
