#pragma once
// The shape of the twenty advanced choices, apart from the record itself and its keys.
#include <cstdint>

// 0 Off, 1 Low, 2 Medium, 3 High, 5 Ultra; 4 is never used.
using QualityLevel = std::int32_t;

struct AdvancedSettingsRecord {
  QualityLevel textureQuality = 0;
  bool screenSpaceReflections = false;
  std::int32_t ambientOcclusion = 1;  // 0 off, 1 SSAO, 2 HBAO+
  bool wetness = false;
  bool rainOcclusion = false;
  bool motionBlur = false;
  bool lensFlare = false;
  QualityLevel lightingQuality = 0;
  QualityLevel godraysQuality = 0;
  QualityLevel weaponDebris = 1;  // 1: off
  std::int32_t depthOfField = 2;  // 0 off, 1 standard, 2 bokeh
  std::uint32_t grassFade = 0;    // the grass start fade distance in thousands
  float actorFade = 0.0f;
  float itemFade = 0.0f;
  float objectFade = 0.0f;
  QualityLevel shadowQuality = 0;
  QualityLevel shadowDistance = 0;
  QualityLevel decalQuantity = 0;  // 1: none
  QualityLevel distantObjectDetail = 0;
  QualityLevel objectDetailFade = 0;
};
