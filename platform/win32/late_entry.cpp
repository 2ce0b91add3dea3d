/*
 * Looks up library functions at run time under an activation context built from a manifest
 * resource in the running executable. The context is made once and kept for the process;
 * ThemedControls activates it for one scope, and LateEntry holds such a scope while loading.
 */
#include "platform/win32/late_entry.h"

namespace platform::win32 {

namespace {
// resources/launcher.rc
constexpr int kThemedControlsManifest = 2;
}  // namespace

FARPROC LateEntry(const wchar_t* library, const char* name) {
  // Loaded with the themed controls active, so that the common controls library is the
  // version 6 one the dialogs' controls come from.
  ThemedControls themed;
  HMODULE module = LoadLibraryW(library);
  // The module is not freed, so the address handed out stays valid.
  return module ? GetProcAddress(module, name) : nullptr;
}

HANDLE ThemedControlsContext() {
  static const HANDLE context = [] {
    wchar_t path[MAX_PATH] = {};
    HMODULE self = GetModuleHandleW(nullptr);
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut.
    if (length == 0 || length >= MAX_PATH) return INVALID_HANDLE_VALUE;
    ACTCTXW description = {};
    description.cbSize = sizeof(description);
    description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = path;
    description.hModule = self;
    description.lpResourceName = MAKEINTRESOURCEW(kThemedControlsManifest);
    return CreateActCtxW(&description);
  }();
  return context;
}

ThemedControls::ThemedControls() {
  const HANDLE context = ThemedControlsContext();
  if (context != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context, &cookie_) != FALSE;
}

ThemedControls::~ThemedControls() {
  // Activations stack per thread, so scopes must end in reverse order on the thread that began
  // them.
  if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace platform::win32
