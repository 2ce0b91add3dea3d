#pragma once
// The shape of the twenty advanced choices, apart from the record itself and its keys.
#include <cstdint>

// 0 Off, 1 Low, 2 Medium, 3 High, 5 Ultra; 4 is never used.
using QualityLevel = std::int32_t;

// Every field of the advanced record, once, in the record's order. The record, the keys
// written straight from a field, and every walk over the record (ForEachAdvancedField)
// come from this list, so a field added here is met by all of them.
//   CHOICE(type, name, start): read by a rule of its own, written through its level table.
//   KEYED(type, name, start, section, key, writer, unit): stored in one key of its own and
//     read and written straight from the field; the key holds unit times the field. The
//     keyed fields are written in this order.
#define ADVANCED_FIELDS(CHOICE, KEYED)                                                      \
  CHOICE(QualityLevel, textureQuality, 0)                                                   \
  KEYED(bool, screenSpaceReflections, false, L"LightingShader", L"bScreenSpaceReflections", \
        Bool, 1)                                                                            \
  CHOICE(std::int32_t, ambientOcclusion, 1) /* 0 off, 1 SSAO, 2 HBAO+ */                   \
  KEYED(bool, wetness, false, L"Display", L"bEnableWetnessMaterials", Bool, 1)              \
  KEYED(bool, rainOcclusion, false, L"Display", L"bEnableRainOcclusion", Bool, 1)           \
  KEYED(bool, motionBlur, false, L"Imagespace", L"bMBEnable", Bool, 1)                      \
  KEYED(bool, lensFlare, false, L"Imagespace", L"bLensFlare", Bool, 1)                      \
  CHOICE(QualityLevel, lightingQuality, 0)                                                  \
  CHOICE(QualityLevel, godraysQuality, 0)                                                   \
  CHOICE(QualityLevel, weaponDebris, 1) /* 1: off */                                       \
  CHOICE(std::int32_t, depthOfField, 2) /* 0 off, 1 standard, 2 bokeh */                   \
  KEYED(float, actorFade, 0.0f, L"LOD", L"fLODFadeOutMultActors", Float, 1)                 \
  KEYED(float, itemFade, 0.0f, L"LOD", L"fLODFadeOutMultItems", Float, 1)                   \
  KEYED(float, objectFade, 0.0f, L"LOD", L"fLODFadeOutMultObjects", Float, 1)               \
  /* The grass start fade distance in thousands; a float key by its name, but the game */  \
  /* has an integer text there. */                                                          \
  KEYED(std::uint32_t, grassFade, 0, L"Grass", L"fGrassStartFadeDistance", Int, 1000)       \
  CHOICE(QualityLevel, shadowQuality, 0)                                                    \
  CHOICE(QualityLevel, shadowDistance, 0)                                                   \
  CHOICE(QualityLevel, decalQuantity, 0) /* 1: none */                                     \
  CHOICE(QualityLevel, distantObjectDetail, 0)                                              \
  CHOICE(QualityLevel, objectDetailFade, 0)

#define ADVANCED_FIELD_MEMBER(type, name, start, ...) type name = start;
struct AdvancedSettingsRecord {
  ADVANCED_FIELDS(ADVANCED_FIELD_MEMBER, ADVANCED_FIELD_MEMBER)
};
#undef ADVANCED_FIELD_MEMBER

// Calls visit(name, field) for every field of the record, in the list's order; the
// record may be const.
template <typename Record, typename Visit>
void ForEachAdvancedField(Record& record, Visit&& visit) {
#define ADVANCED_FIELD_VISIT(type, name, ...) visit(#name, record.name);
  ADVANCED_FIELDS(ADVANCED_FIELD_VISIT, ADVANCED_FIELD_VISIT)
#undef ADVANCED_FIELD_VISIT
}
