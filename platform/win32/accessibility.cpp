// Names and roles for assistive technology, through the accessibility layer's dynamic
// annotation of a window (the property services of oleacc), loaded when first asked for.
#include <windows.h>

#include <initguid.h>
#include <oleacc.h>

#include "platform/win32/late_entry.h"
#include "platform/windows_ui.h"

namespace platform {

namespace {
// The property services need COM on the thread for as long as they serve: it is left
// initialised, as the annotations live until the window goes with the process.
IAccPropServices* PropertyServices() {
  static IAccPropServices* const services = []() -> IAccPropServices* {
    using Initialise = HRESULT(WINAPI*)(void*, DWORD);
    using Create = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    const auto initialise = win32::LateFunction<Initialise>(L"ole32.dll", "CoInitializeEx");
    const auto create = win32::LateFunction<Create>(L"ole32.dll", "CoCreateInstance");
    if (!initialise || !create || FAILED(initialise(nullptr, COINIT_APARTMENTTHREADED)))
      return nullptr;
    void* made = nullptr;
    if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                      &made)))
      return nullptr;
    return static_cast<IAccPropServices*>(made);
  }();
  return services;
}
}  // namespace

void SetAccessibleButton(WindowHandle control, const std::wstring& name) {
  const HWND window = static_cast<HWND>(control);
  if (!IsWindow(window)) return;
  // The window's own text: a static control's handling would load an image by that name.
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  IAccPropServices* services = PropertyServices();
  if (!services) return;
  VARIANT role = {};
  role.vt = VT_I4;
  role.lVal = ROLE_SYSTEM_PUSHBUTTON;
  services->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
  services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                           name.c_str());
}

}  // namespace platform
