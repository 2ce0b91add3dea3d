/*
 * Turns INI keys into the choices held in AdvancedSettings and turns those choices back into keys.
 * Reading a choice compares a few telling keys with fixed steps, while writing looks its level up
 * in a table and stores the whole key group. The rules here and the rows of the level tables
 * therefore have to change together, or a written level reads back as another. Some rules keep the
 * previous choice when the file fits no level, so a read can depend on what the record held
 * before.
 */
#include "advanced/advanced_settings.h"

#include <iterator>

#include "advanced/level_tables.h"
#include "display/direct3d.h"
#include "settings/typed_ini.h"

AdvancedSettingsRecord AdvancedSettings;

namespace {

constexpr std::uint32_t kVendorAmd = 0x1002;
constexpr std::uint32_t kVendorAmdCpu = 0x1022;
constexpr std::uint32_t kVendorNvidia = 0x10DE;

// A negative number wraps to a large one: -1 becomes 4294967295 and so passes the upper steps in
// ShadowQuality and DecalQuantityOf.
std::uint32_t ReadIniUnsigned(const wchar_t* section, const wchar_t* key) {
  return static_cast<std::uint32_t>(ReadIniInt(section, key));
}

// What a keyed field's key holds, by the writer that stores it; an integer key is read
// as unsigned, and a decimal text there counts by its integer part.
double ReadKey(const FieldKey& field) {
  switch (field.writer) {
    case IniWriter::Bool: return ReadIniBool(field.section, field.key);
    case IniWriter::Float: return ReadIniFloat(field.section, field.key);
    case IniWriter::Int:
    case IniWriter::UInt: return ReadIniUnsigned(field.section, field.key);
  }
  return 0;
}

// Fewer skipped mip levels mean a higher choice: 0 gives 5, 1 gives 3, and anything else, negative
// numbers included, gives 2.
QualityLevel TextureQualityOf(std::int32_t mipMapSkip) {
  return mipMapSkip == 0 ? 5 : mipMapSkip == 1 ? 3 : 2;
}

// The hbao flag outranks sao: on an adapter without HBAO it still gives 1, even when sao is false.
std::int32_t AmbientOcclusionOf(bool sao, bool hbao) {
  if (!hbao) return sao ? 1 : 0;
  return VendorHasHbao(DefaultAdapterVendorId()) ? 2 : 1;
}

QualityLevel LightingQuality() {
  if (ReadIniBool(L"Display", L"bForceIgnoreSmoothness")) return 2;
  return ReadIniBool(L"LightingShader", L"bScreenSpaceSubsurfaceScattering") ? 5 : 3;
}

QualityLevel GodraysQuality() {
  if (!ReadIniBool(L"Display", L"bVolumetricLightingEnable")) return 0;
  switch (ReadIniInt(L"Display", L"iVolumetricLightingQuality")) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 5;
  }
}

// Without a fitting adapter the enable key does not count. An iQuality outside 0 to 2 keeps the
// previous choice.
QualityLevel WeaponDebris(QualityLevel previous) {
  if (!VendorHasFlex(DefaultAdapterVendorId()) || !ReadIniBool(L"NVFlex", L"bNVFlexEnable"))
    return 1;
  switch (ReadIniInt(L"NVFlex", L"iQuality")) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 5;
    default: return previous;
  }
}

std::int32_t DepthOfField() {
  if (!ReadIniBool(L"Imagespace", L"bDoDepthOfField")) return 0;
  return ReadIniBool(L"Imagespace", L"bScreenSpaceBokeh") ? 2 : 1;
}

QualityLevel ShadowQuality() {
  const std::uint32_t filter = ReadIniUnsigned(L"Display", L"uiShadowFilter");
  if (filter <= 1) return 1;
  if (filter == 2) return 2;
  // Levels 3 and 5 store the same filter, 3, so the map size has to tell them apart.
  return ReadIniInt(L"Display", L"iShadowMapResolution") == 4096 ? 5 : 3;
}

// The steps are the stored distances themselves, so 14000 gives 3 and 13999 gives 2. Below 3000 no
// level fits; a field still at its starting 0 then stays 0, which has no table row, and writing
// leaves the keys alone.
QualityLevel ShadowDistanceOf(float distance, QualityLevel previous) {
  if (distance >= 20000.0f) return 5;
  if (distance >= 14000.0f) return 3;
  if (distance >= 3000.0f) return 2;
  return previous;
}

QualityLevel DecalQuantityOf(std::uint32_t maxDecals) {
  return maxDecals < 100 ? 1 : maxDecals < 250 ? 2 : maxDecals < 1000 ? 3 : 5;
}

QualityLevel DistantObjectDetail(QualityLevel previous) {
  const float block = ReadIniFloat(L"TerrainManager", L"fBlockMaximumDistance");
  if (block >= 250000.0f) return 5;
  if (block >= 180000.0f) return 3;
  // Levels 1 and 2 share the block distance 100000; the tree distance, 12500 or 75000, decides.
  // Between 100000 and 180000 the previous choice stays.
  if (block <= 100000.0f)
    return ReadIniFloat(L"TerrainManager", L"fTreeLoadDistance") >= 75000.0f ? 2 : 1;
  return previous;
}

QualityLevel ObjectDetailFadeOf(float fadeDistance) {
  if (fadeDistance <= 4000.0f) return 1;
  if (fadeDistance <= 6000.0f) return 2;
  if (fadeDistance < 999999.0f) return 3;
  return 5;
}

void WriteKey(const wchar_t* section, const wchar_t* key, IniWriter writer, double value) {
  switch (writer) {
    case IniWriter::Int: WriteIniInt(section, key, static_cast<std::int32_t>(value)); break;
    case IniWriter::UInt: WriteIniUInt(section, key, static_cast<std::uint32_t>(value)); break;
    case IniWriter::Bool: WriteIniBool(section, key, value != 0); break;
    case IniWriter::Float: WriteIniFloat(section, key, static_cast<float>(value)); break;
  }
}

void WriteLevelGroup(const LevelTable& table) {
  const LevelRow* row = FindLevelRow(table, AdvancedSettings.*table.field);
  if (!row) return;  // no choice known: the file keeps what it holds
  for (std::size_t i = 0; i < table.keyCount; ++i)
    WriteKey(table.keys[i].section, table.keys[i].key, table.keys[i].writer, row->values[i]);
}

}  // namespace

bool VendorHasHbao(std::uint32_t vendor) {
  return vendor == kVendorAmd || vendor == kVendorAmdCpu || vendor == kVendorNvidia;
}

bool VendorHasFlex(std::uint32_t vendor) { return vendor == kVendorNvidia; }

void ReadAdvancedSettings() {
  AdvancedSettingsRecord& s = AdvancedSettings;
  s.textureQuality = TextureQualityOf(ReadIniInt(L"Display", L"iTexMipMapSkip"));
  const float meshFade = ReadIniFloat(L"Display", L"fMeshLODLevel1FadeDist");
  const bool sao = ReadIniBool(L"Display", L"bSAOEnable");
  s.ambientOcclusion = AmbientOcclusionOf(sao, ReadIniBool(L"NVHBAO", L"bEnable"));
  s.lightingQuality = LightingQuality();
  s.godraysQuality = GodraysQuality();
  s.weaponDebris = WeaponDebris(s.weaponDebris);
  s.depthOfField = DepthOfField();
  for (const FieldKey& field : AdvancedFieldKeys) field.set(s, ReadKey(field));
  s.shadowQuality = ShadowQuality();
  s.shadowDistance = ShadowDistanceOf(ReadIniFloat(L"Display", L"fShadowDistance"), s.shadowDistance);
  s.decalQuantity = DecalQuantityOf(ReadIniUnsigned(L"Decals", L"uMaxDecals"));
  s.distantObjectDetail = DistantObjectDetail(s.distantObjectDetail);
  s.objectDetailFade = ObjectDetailFadeOf(meshFade);
}

void WriteAdvancedSettings() {
  const LevelTable* table = AdvancedLevelTables;
  // Relies on the texture group being the first entry of AdvancedLevelTables; the loop below goes
  // on from the second.
  WriteLevelGroup(*table++);  // the texture group comes before the single keys
  for (const FieldKey& field : AdvancedFieldKeys)
    WriteKey(field.section, field.key, field.writer, field.value(AdvancedSettings));
  for (; table != std::end(AdvancedLevelTables); ++table) WriteLevelGroup(*table);
}
