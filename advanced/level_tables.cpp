/*
 * Holds the data that links the advanced record to its INI keys. A level table pairs a list of
 * keys with rows of values, one row per level, and FindLevelRow picks the row to write. The keyed
 * fields get an entry each, generated from ADVANCED_FIELDS, with functions that convert between
 * the field and the stored number. Only the writing direction of the level groups is here; the
 * reading rules in the settings code compare some of the same numbers, so a changed row may need a
 * changed rule.
 */
#include "advanced/level_tables.h"

#include <type_traits>

namespace {

using R = AdvancedSettingsRecord;
// ADVANCED_FIELDS names its writers simply Bool, Float and Int; these constants are what those
// names mean when AdvancedFieldKeys is built from it.
constexpr IniWriter Int = IniWriter::Int;
constexpr IniWriter UInt = IniWriter::UInt;
constexpr IniWriter Bool = IniWriter::Bool;
constexpr IniWriter Float = IniWriter::Float;

template <std::size_t N>
constexpr std::size_t Count(const LevelKey (&)[N]) {
  // WriteLevelGroup takes one row value for each key, so a longer key list would read past the
  // row's values. The check stops that at compile time.
  static_assert(N <= kMaxGroupKeys, "a row holds at most kMaxGroupKeys values");
  return N;
}
template <std::size_t N>
constexpr std::size_t Count(const LevelRow (&)[N]) { return N; }

const LevelKey kTextureKeys[] = {{L"Display", L"iTexMipMapSkip", Int}};
// A row is a level followed by its values in the order of the keys: level 3 writes iTexMipMapSkip
// 1, which TextureQualityOf turns back into 3.
const LevelRow kTextureRows[] = {{2, {2}}, {3, {1}}, {5, {0}}};

const LevelKey kAmbientOcclusionKeys[] = {{L"Display", L"bSAOEnable", Bool},
                                          {L"NVHBAO", L"bEnable", Bool}};
// Levels 0 and 1 must clear the second key, because AmbientOcclusionOf looks at it first.
const LevelRow kAmbientOcclusionRows[] = {{0, {0, 0}}, {1, {1, 0}}, {2, {1, 1}}};

// The game reads the two filters as unsigned numbers.
const LevelKey kShadowQualityKeys[] = {
    {L"Display", L"iShadowMapResolution", Int},  {L"Display", L"uiShadowFilter", UInt},
    {L"Display", L"uiOrthoShadowFilter", UInt},  {L"Display", L"fBlendSplitDirShadow", Float},
    {L"Display", L"iMaxFocusShadows", Int},      {L"Display", L"iMaxFocusShadowsDialogue", Int}};
// Levels 3 and 5 differ only in the map size, 2048 or 4096, and ShadowQuality relies on that
// difference.
const LevelRow kShadowQualityRows[] = {{1, {1024, 1, 1, 0, 1, 4}},
                                       {2, {2048, 2, 2, 48, 2, 4}},
                                       {3, {2048, 3, 3, 48, 4, 4}},
                                       {5, {4096, 3, 3, 48, 4, 4}}};

// Only fShadowDistance is read back to find the level; the other two keys just follow it.
const LevelKey kShadowDistanceKeys[] = {{L"Display", L"fShadowDistance", Float},
                                        {L"Display", L"fDirShadowDistance", Float},
                                        {L"Display", L"iDirShadowSplits", Int}};
// Levels 1 and 2 mean the same to the game; 1 reads back as 2.
const LevelRow kShadowDistanceRows[] = {{1, {3000, 3000, 2}},
                                        {2, {3000, 3000, 2}},
                                        {3, {14000, 14000, 3}},
                                        {5, {20000, 20000, 3}}};

// The uMax counts go through the signed writer; every value here fits either way.
const LevelKey kDecalKeys[] = {{L"Decals", L"bDecals", Bool},
                               {L"Decals", L"bSkinnedDecals", Bool},
                               {L"Decals", L"uMaxDecals", Int},
                               {L"Decals", L"uMaxSkinDecals", Int},
                               {L"Decals", L"uMaxSkinDecalsPerActor", Int},
                               {L"Display", L"iMaxDecalsPerFrame", Int},
                               {L"Display", L"iMaxSkinDecalsPerFrame", Int}};
// The third value is the one read back: 100, 250 and 1000 are the lowest counts that
// DecalQuantityOf gives levels 2, 3 and 5, so lowering one here alone would read back as a lower
// level.
const LevelRow kDecalRows[] = {{1, {0, 0, 0, 0, 0, 0, 0}},
                               {2, {1, 1, 100, 35, 20, 10, 3}},
                               {3, {1, 1, 250, 50, 40, 100, 25}},
                               {5, {1, 1, 1000, 100, 40, 100, 25}}};

const LevelKey kDistantObjectKeys[] = {{L"TerrainManager", L"fTreeLoadDistance", Float},
                                       {L"TerrainManager", L"fBlockMaximumDistance", Float},
                                       {L"TerrainManager", L"fBlockLevel2Distance", Float},
                                       {L"TerrainManager", L"fBlockLevel1Distance", Float},
                                       {L"TerrainManager", L"fBlockLevel0Distance", Float},
                                       {L"TerrainManager", L"fSplitDistanceMult", Float}};
// Levels 1 and 2 share the block distance 100000 and are told apart by the first value, the tree
// distance. The two higher levels are known by their block distance alone.
const LevelRow kDistantObjectRows[] = {{1, {12500, 100000, 75000, 25000, 15000, 0.5}},
                                       {2, {75000, 100000, 80000, 32000, 20000, 1.1}},
                                       {3, {75000, 180000, 110000, 60000, 30000, 1.1}},
                                       {5, {75000, 250000, 110000, 90000, 60000, 1.5}}};

const LevelKey kDepthOfFieldKeys[] = {{L"Imagespace", L"bDoDepthOfField", Bool},
                                      {L"Imagespace", L"bScreenSpaceBokeh", Bool}};
// A field of 0 or 1 finds no row and falls through to the row below, which writes 1 and 0 and so
// reads back as 1.
const LevelRow kDepthOfFieldRows[] = {{2, {1, 1}}};
// Off is never stored: any value but bokeh writes the standard effect.
const LevelRow kDepthOfFieldOtherwise = {1, {1, 0}};

const LevelKey kGodraysKeys[] = {{L"Display", L"bVolumetricLightingEnable", Bool},
                                 {L"Display", L"iVolumetricLightingQuality", Int}};
// For levels 1 to 3 the quality is one less than the level, and 5 stores 3. Levels 0 and 1 both
// store quality 0, so the enable key has to separate them.
const LevelRow kGodraysRows[] = {{0, {0, 0}}, {1, {1, 0}}, {2, {1, 1}}, {3, {1, 2}}, {5, {1, 3}}};

const LevelKey kWeaponDebrisKeys[] = {{L"NVFlex", L"bNVFlexEnable", Bool},
                                      {L"NVFlex", L"iQuality", Int}};
const LevelRow kWeaponDebrisRows[] = {{1, {0, 0}}, {2, {1, 0}}, {3, {1, 1}}, {5, {1, 2}}};

const LevelKey kLightingKeys[] = {{L"Display", L"bForceIgnoreSmoothness", Bool},
                                  {L"LightingShader", L"bScreenSpaceSubsurfaceScattering", Bool}};
// No level sets both keys; LightingQuality tests the first one before the second.
const LevelRow kLightingRows[] = {{2, {1, 0}}, {3, {0, 0}}, {5, {0, 1}}};

const LevelKey kObjectFadeKeys[] = {{L"Display", L"fMeshLODLevel1FadeDist", Float},
                                    {L"Display", L"fMeshLODLevel2FadeDist", Float}};
// The first value decides the level on reading. 999999 is exact as a float, so it fails the test
// for less than 999999 and gives 5.
const LevelRow kObjectFadeRows[] = {
    {1, {4000, 1600}}, {2, {6000, 3000}}, {3, {8000, 4000}}, {5, {999999, 999999}}};

// The field name becomes both a wide string and a member pointer, and the counts come from the
// arrays, so an added row needs no other edit.
#define LEVEL_TABLE(field, keys, rows, otherwise) \
  { L## #field, &R::field, keys, Count(keys), rows, Count(rows), otherwise }

// The stored number of a keyed field: the product wraps at 32 bits and an integer key
// holds the signed number it then is.
template <typename T>
double KeyValue(T field, std::uint32_t unit) {
  // 7 with unit 1000 gives 7000. 3000000 gives 3000000000, stored as -1294967296; read back as
  // unsigned it is 3000000000 again, and dividing by 1000 restores the field.
  if constexpr (std::is_same_v<T, std::uint32_t>) return static_cast<std::int32_t>(field * unit);
  else return static_cast<double>(field) * unit;
}

// The reverse of KeyValue. For an unsigned field the number is made an integer before the
// division, so 7500 with unit 1000 gives 7 and the rest is dropped.
template <typename T>
T FieldValue(double stored, std::uint32_t unit) {
  if constexpr (std::is_same_v<T, bool>) return stored != 0;
  else if constexpr (std::is_same_v<T, std::uint32_t>) return static_cast<T>(stored) / unit;
  else return static_cast<T>(stored / unit);
}

}  // namespace

// The order is the writing order, and textureQuality must stay first: WriteAdvancedSettings writes
// that entry before the single keys and the others after them.
const LevelTable AdvancedLevelTables[] = {
    LEVEL_TABLE(textureQuality, kTextureKeys, kTextureRows, nullptr),
    LEVEL_TABLE(ambientOcclusion, kAmbientOcclusionKeys, kAmbientOcclusionRows, nullptr),
    LEVEL_TABLE(shadowQuality, kShadowQualityKeys, kShadowQualityRows, nullptr),
    LEVEL_TABLE(shadowDistance, kShadowDistanceKeys, kShadowDistanceRows, nullptr),
    LEVEL_TABLE(decalQuantity, kDecalKeys, kDecalRows, nullptr),
    LEVEL_TABLE(distantObjectDetail, kDistantObjectKeys, kDistantObjectRows, nullptr),
    LEVEL_TABLE(depthOfField, kDepthOfFieldKeys, kDepthOfFieldRows, &kDepthOfFieldOtherwise),
    LEVEL_TABLE(godraysQuality, kGodraysKeys, kGodraysRows, nullptr),
    LEVEL_TABLE(weaponDebris, kWeaponDebrisKeys, kWeaponDebrisRows, nullptr),
    LEVEL_TABLE(lightingQuality, kLightingKeys, kLightingRows, nullptr),
    LEVEL_TABLE(objectDetailFade, kObjectFadeKeys, kObjectFadeRows, nullptr),
};

// Makes one entry of a KEYED line. The lambdas capture nothing; field, type and unit are written
// into them by the macro. The start value is not used here.
#define FIELD_KEY(type, name, start, section, key, writer, unit)   \
  {section, key, writer,                                              \
   [](const R& r) { return KeyValue(r.name, unit); },                 \
   [](R& r, double stored) { r.name = FieldValue<type>(stored, unit); }},
// Drops the CHOICE lines, which have no single key, so the array holds just the keyed fields in
// the list's order.
#define NOT_KEYED(...)
const FieldKey AdvancedFieldKeys[] = {ADVANCED_FIELDS(NOT_KEYED, FIELD_KEY)};
#undef FIELD_KEY
#undef NOT_KEYED

// Returns the first row with that level, otherwise the table's fallback. That is null for all
// tables but depthOfField, and callers must test for it; WriteLevelGroup then leaves the keys as
// they are.
const LevelRow* FindLevelRow(const LevelTable& table, std::int32_t value) {
  for (std::size_t i = 0; i < table.rowCount; ++i)
    if (table.rows[i].level == value) return &table.rows[i];
  return table.otherwise;
}
