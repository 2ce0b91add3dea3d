#pragma once
// The two-page advanced options sheet (templates 218 and 221), owned by the Options dialog.
#include <cstdint>

#include "platform/types.h"

extern platform::WindowHandle AdvancedSheet;  // not cleared on closing
extern bool AdvancedSheetOpen;

// The lists and sliders, found once per opening and kept after closing; named after
// the fields they show.
struct AdvancedSheetControlsRecord {
  platform::WindowHandle textureQuality = nullptr, shadowQuality = nullptr,
                         shadowDistance = nullptr, decalQuantity = nullptr,
                         lightingQuality = nullptr, godraysQuality = nullptr,
                         depthOfField = nullptr, ambientOcclusion = nullptr,
                         weaponDebris = nullptr, distantObjectDetail = nullptr,
                         objectDetailFade = nullptr;
  platform::WindowHandle objectFade = nullptr, actorFade = nullptr, grassFade = nullptr,
                         itemFade = nullptr;
};
extern AdvancedSheetControlsRecord AdvancedSheetControls;

// Each fade slider spans from the Low preset's value to the Ultra preset's, in the
// field's unit (grass in thousands).
struct FadeSliderBoundsRecord {
  float grassLow = 0, grassHigh = 0, actorLow = 0, actorHigh = 0;
  float itemLow = 0, itemHigh = 0, objectLow = 0, objectHigh = 0;
};
extern FadeSliderBoundsRecord FadeSliderBounds;

void OpenAdvancedSheet();
void CloseAdvancedSheet();
// Every control of the sheet from AdvancedSettings; nothing for controls that do not exist.
void ShowAdvancedSettings();

// The steps of the opening, run in this order by OpenAdvancedSheet; the first by the
// property sheet once its window exists.
void PrepareAdvancedSheet(platform::WindowHandle sheet);
void FillAdvancedSheet();
void SetAdvancedSheetTexts();
void PlaceAdvancedSheet();
// The control of either page with that id (the first page first); null when neither has it.
platform::WindowHandle FindSheetControl(int id);
// The handler of both pages; 0 for every message.
std::intptr_t AdvancedPageProc(platform::WindowHandle window, unsigned message,
                               std::uintptr_t wParam, std::intptr_t lParam);

// Entry texts in the current language, in the shared text buffer.
const wchar_t* LevelName(int level);
const wchar_t* DepthOfFieldName(int value);
const wchar_t* AmbientOcclusionName(int value);
