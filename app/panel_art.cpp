#include "app/panel_art.h"

#include "app/shell_state.h"
#include "platform/windows_ui.h"

int ScaledForDpi(int value, int dpi) {
  const long long product = static_cast<long long>(value) * dpi;
  const long long half = platform::kStandardDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / platform::kStandardDpi
                                       : -((-product + half) / platform::kStandardDpi));
}

platform::BitmapHandle LoadPanelPicture(int id, int dpi) {
  if (dpi <= platform::kStandardDpi) return platform::LoadBitmapSection(ModuleInstance, id);
  int width = 0, height = 0, unitWidth = 0, unitHeight = 0;
  platform::BitmapHandle source = platform::LoadPngSection(ModuleInstance, id);
  if (source && platform::BitmapSize(source, width, height)) {
    unitWidth = width / 2;
    unitHeight = height / 2;
  } else {
    platform::DeleteBitmap(source);
    source = platform::LoadBitmapSection(ModuleInstance, id);
    if (!source || !platform::BitmapSize(source, width, height)) return source;
    unitWidth = width;
    unitHeight = height;
  }
  const int wantedWidth = ScaledForDpi(unitWidth, dpi), wantedHeight = ScaledForDpi(unitHeight, dpi);
  if (wantedWidth == width && wantedHeight == height) return source;
  platform::BitmapHandle scaled = platform::ScaledBitmap(source, wantedWidth, wantedHeight);
  // A picture that cannot be redrawn is still shown, at the size it has.
  if (!scaled) return source;
  platform::DeleteBitmap(source);
  return scaled;
}
