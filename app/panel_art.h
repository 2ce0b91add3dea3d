#pragma once
// The panel's pictures and places at the dots per inch of its monitor.
#include "platform/types.h"

// MulDiv(value, dpi, 96): to the nearest pixel, halves away from zero.
int ScaledForDpi(int value, int dpi);
// Bitmap `id` as the panel shows it at `dpi`: the 1x picture as it is at 96 DPI or less;
// above that the 2x one (the PNG resource of the same id) drawn at the 1x size times
// dpi / 96, so that it is only ever made smaller (up to 192 DPI). Where the 2x picture
// cannot be had (no imaging component), the 1x one is drawn larger. Null when neither
// loads.
platform::BitmapHandle LoadPanelPicture(int id, int dpi);
