// Pictures beyond the bitmap resources: PNG resources decoded through the Windows
// imaging component (loaded with COM only when asked for, which the 96 DPI start never
// does), and bitmaps redrawn at another size.
#include <windows.h>

#include <initguid.h>
#include <wincodec.h>

#include "platform/win32/late_entry.h"
#include "platform/windows_ui.h"

namespace platform {

namespace {
template <typename Interface>
struct Held {
  Interface* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  Interface** operator&() { return &p; }
  Interface* operator->() const { return p; }
};

// A top-down 32-bit section; bits is where its pixels go.
HBITMAP NewSection(int width, int height, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

HBITMAP Decode(IWICImagingFactory* factory, const void* data, DWORD size) {
  Held<IWICStream> stream;
  Held<IWICBitmapDecoder> decoder;
  Held<IWICBitmapFrameDecode> frame;
  Held<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > 16384 || height > 16384)
    return nullptr;
  void* bits = nullptr;
  HBITMAP section = NewSection(static_cast<int>(width), static_cast<int>(height), &bits);
  if (!section) return nullptr;
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    DeleteObject(section);
    return nullptr;
  }
  return section;
}
}  // namespace

BitmapHandle LoadPngSection(ModuleHandle module, int id) {
  const HMODULE self = static_cast<HMODULE>(module);
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), L"PNG");
  HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(self, found) : 0;
  if (!data || !size) return nullptr;
  using Initialise = HRESULT(WINAPI*)(void*, DWORD);
  using Uninitialise = void(WINAPI*)();
  using Create = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
  static const auto initialise = win32::LateFunction<Initialise>(L"ole32.dll", "CoInitializeEx");
  static const auto uninitialise = win32::LateFunction<Uninitialise>(L"ole32.dll", "CoUninitialize");
  static const auto create = win32::LateFunction<Create>(L"ole32.dll", "CoCreateInstance");
  if (!initialise || !uninitialise || !create) return nullptr;
  // S_FALSE (already initialised) is balanced by the uninitialise as well.
  if (FAILED(initialise(nullptr, COINIT_APARTMENTTHREADED))) return nullptr;
  HBITMAP section = nullptr;
  {
    Held<IWICImagingFactory> factory;
    if (SUCCEEDED(create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))))
      section = Decode(factory.p, data, size);
  }
  uninitialise();
  return section;
}

BitmapHandle ScaledBitmap(BitmapHandle source, int width, int height) {
  BITMAP from;
  if (!source || width <= 0 || height <= 0 ||
      GetObjectW(static_cast<HBITMAP>(source), sizeof(from), &from) != sizeof(from))
    return nullptr;
  void* bits = nullptr;
  HBITMAP scaled = NewSection(width, height, &bits);
  HDC in = CreateCompatibleDC(nullptr), out = CreateCompatibleDC(nullptr);
  bool drawn = false;
  if (scaled && in && out) {
    HGDIOBJ oldIn = SelectObject(in, source), oldOut = SelectObject(out, scaled);
    SetStretchBltMode(out, HALFTONE);
    // Halftoning needs the brush origin set again after the mode.
    SetBrushOrgEx(out, 0, 0, nullptr);
    drawn = StretchBlt(out, 0, 0, width, height, in, 0, 0, from.bmWidth, from.bmHeight,
                       SRCCOPY) != FALSE;
    SelectObject(in, oldIn);
    SelectObject(out, oldOut);
  }
  if (in) DeleteDC(in);
  if (out) DeleteDC(out);
  if (!drawn && scaled) {
    DeleteObject(scaled);
    scaled = nullptr;
  }
  return scaled;
}

void DeleteBitmap(BitmapHandle bitmap) {
  if (bitmap) DeleteObject(static_cast<HBITMAP>(bitmap));
}

}  // namespace platform
