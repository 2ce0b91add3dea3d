#include "advanced/advanced_sheet.h"

#include <cmath>
#include <string>
#include <vector>

#include "advanced/advanced_settings.h"
#include "app/install.h"
#include "app/shell_state.h"
#include "display/direct3d.h"
#include "locale/choices.h"
#include "locale/strings.h"
#include "options/options_controls.h"
#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/property_sheet.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"

platform::WindowHandle AdvancedSheet = nullptr;
bool AdvancedSheetOpen = false;
AdvancedSheetControlsRecord AdvancedSheetControls;
FadeSliderBoundsRecord FadeSliderBounds;

namespace {

constexpr int kDetailPage = 218, kViewDistancePage = 221;

struct ListControl {
  int id;
  platform::WindowHandle AdvancedSheetControlsRecord::*handle;
  std::int32_t AdvancedSettingsRecord::*field;
};
// In the order ShowAdvancedSettings selects them; texture quality, first there, apart.
const ListControl kLists[] = {
    {1062, &AdvancedSheetControlsRecord::shadowQuality, &AdvancedSettingsRecord::shadowQuality},
    {1067, &AdvancedSheetControlsRecord::shadowDistance, &AdvancedSettingsRecord::shadowDistance},
    {1064, &AdvancedSheetControlsRecord::decalQuantity, &AdvancedSettingsRecord::decalQuantity},
    {1097, &AdvancedSheetControlsRecord::lightingQuality, &AdvancedSettingsRecord::lightingQuality},
    {1094, &AdvancedSheetControlsRecord::godraysQuality, &AdvancedSettingsRecord::godraysQuality},
    {1068, &AdvancedSheetControlsRecord::depthOfField, &AdvancedSettingsRecord::depthOfField},
    {1069, &AdvancedSheetControlsRecord::ambientOcclusion, &AdvancedSettingsRecord::ambientOcclusion},
    {1071, &AdvancedSheetControlsRecord::weaponDebris, &AdvancedSettingsRecord::weaponDebris},
    {1135, &AdvancedSheetControlsRecord::distantObjectDetail,
     &AdvancedSettingsRecord::distantObjectDetail},
    {1137, &AdvancedSheetControlsRecord::objectDetailFade, &AdvancedSettingsRecord::objectDetailFade},
};
const ListControl kTextureList = {1051, &AdvancedSheetControlsRecord::textureQuality,
                                  &AdvancedSettingsRecord::textureQuality};

struct CheckControl {
  int id;
  bool AdvancedSettingsRecord::*field;
};
const CheckControl kChecks[] = {
    {1099, &AdvancedSettingsRecord::screenSpaceReflections},
    {1101, &AdvancedSettingsRecord::wetness},
    {1104, &AdvancedSettingsRecord::rainOcclusion},
    {1102, &AdvancedSettingsRecord::motionBlur},
    {1103, &AdvancedSettingsRecord::lensFlare},
};

constexpr int kActorSlider = 1054, kItemSlider = 1156, kObjectSlider = 1155, kGrassSlider = 1154;
constexpr int kWeaponDebrisLabel = 1075;

// The labels and check boxes with their texts, in the order they are set.
const std::pair<int, int> kTexts[] = {
    {1078, 40}, {1063, 41}, {1066, 42}, {1065, 43}, {1089, 45}, {1070, 46}, {1073, 47},
    {1074, 62}, {1075, 69}, {1099, 48}, {1101, 50}, {1104, 51}, {1102, 52}, {1103, 53},
    {1091, 54}, {1133, 55}, {1090, 56}, {1098, 57}, {1134, 58}, {1136, 59},
};

// Truncated towards zero; a value no 32-bit integer holds gives the integer
// indefinite value, as the processor's conversion does, instead of undefined behaviour.
std::int32_t TruncatedInt(float value) {
  if (!(std::fabs(value) < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::uint16_t SliderEnd(float bound) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(TruncatedInt(bound * 10.0f)) & 0xFFFF);
}

void ReadFadeBounds(float& grass, float& actor, float& item, float& object) {
  grass = ReadIniFloat(L"Grass", L"fGrassStartFadeDistance") / 1000.0f;
  actor = ReadIniFloat(L"LOD", L"fLODFadeOutMultActors");
  item = ReadIniFloat(L"LOD", L"fLODFadeOutMultItems");
  object = ReadIniFloat(L"LOD", L"fLODFadeOutMultObjects");
}

void SetRange(platform::WindowHandle slider, float low, float high) {
  platform::SetSliderRange(slider, SliderEnd(low), SliderEnd(high), true);
  platform::SetSliderTickFrequency(slider, 0);
}

void AddLevels(platform::WindowHandle list, std::initializer_list<int> levels) {
  for (int level : levels) AddChoiceItem(list, LevelName(level), level);
}

void SelectByData(platform::WindowHandle list, std::int32_t value) {
  if (!list) return;
  const int index = FindChoiceByData(list, value);
  platform::ListSelect(list, index >= 0 ? index : 0);
}

void ShowOrHide(platform::WindowHandle window, bool shown) {
  if (!window) return;
  if (shown) platform::ShowWindowNormally(window);
  else platform::HideWindow(window);
}

void SliderMoved(platform::WindowHandle slider) {
  const int position = platform::SliderPosition(slider);
  const int low = platform::SliderMinimum(slider), high = platform::SliderMaximum(slider);
  int value = position;
  if (position > high) value = high;
  else if (position < low) value = low;
  platform::SetSliderPosition(slider, value, true);
  const float x = static_cast<float>(value) / 10.0f;
  switch (platform::ControlId(slider)) {
    case kActorSlider: AdvancedSettings.actorFade = x; break;
    case kItemSlider: AdvancedSettings.itemFade = x; break;
    case kObjectSlider: AdvancedSettings.objectFade = x; break;
    case kGrassSlider:
      AdvancedSettings.grassFade = static_cast<std::uint32_t>(TruncatedInt(x));
      break;
    default: break;
  }
}

void Command(platform::WindowHandle page, int id, unsigned notification) {
  for (const ListControl& list : kLists)
    if (list.id == id) {
      if (notification == platform::kNotifyListSelectionChanged)
        AdvancedSettings.*list.field =
            static_cast<std::int32_t>(GetSelectedChoiceData(platform::DialogItem(page, id)));
      return;
    }
  if (id == kTextureList.id) {
    if (notification == platform::kNotifyListSelectionChanged)
      AdvancedSettings.textureQuality =
          static_cast<std::int32_t>(GetSelectedChoiceData(platform::DialogItem(page, id)));
    return;
  }
  for (const CheckControl& check : kChecks)
    if (check.id == id && notification == platform::kNotifyButtonClicked)
      AdvancedSettings.*check.field = !(AdvancedSettings.*check.field);
}

}  // namespace

const wchar_t* LevelName(int level) {
  switch (level) {
    case 1: return LoadLocalString(12);
    case 2: return LoadLocalString(13);
    case 3: return LoadLocalString(14);
    default: return LoadLocalString(16);
  }
}

const wchar_t* DepthOfFieldName(int value) {
  if (value == 1) return LoadLocalString(27);
  if (value == 2) return LoadLocalString(38);
  return L"";
}

const wchar_t* AmbientOcclusionName(int value) {
  if (value == 0) return LoadLocalString(37);
  if (value == 1) return LoadLocalString(63);
  if (value == 2) return LoadLocalString(64);
  return L"";
}

void OpenAdvancedSheet() {
  if (AdvancedSheetOpen) return;
  platform::InitControlClasses();
  const std::vector<platform::SheetPage> pages = {{kDetailPage, LoadLocalString(29)},
                                                  {kViewDistancePage, LoadLocalString(30)}};
  platform::WindowHandle sheet =
      platform::CreatePropertySheet(ModuleInstance, OptionsDialog, L"Advanced Options", pages,
                                    AdvancedPageProc, PrepareAdvancedSheet);
  // A sheet that could not be made is not reported as open.
  if (!sheet) return;
  AdvancedSheet = sheet;
  FillAdvancedSheet();
  ShowAdvancedSettings();
  PlaceAdvancedSheet();
}

void PrepareAdvancedSheet(platform::WindowHandle sheet) {
  AdvancedSheet = sheet;
  // Both page windows must exist before they are filled.
  platform::SelectSheetPage(sheet, 0);
  platform::SelectSheetPage(sheet, 1);
  platform::SelectSheetPage(sheet, 0);
  platform::SetExtendedStyle(sheet, platform::kExStyleToolWindow);
  platform::WindowHandle cancel = platform::DialogItem(sheet, platform::kSheetCancel);
  platform::Rect place;
  if (platform::WindowRect(cancel, place))
    platform::MoveWindowTo(platform::DialogItem(sheet, platform::kSheetOk), place.left, place.top,
                           platform::ZOrder::Keep);
  platform::DestroyWindowNow(cancel);
}

void PlaceAdvancedSheet() {
  platform::Rect dialog;
  if (!platform::WindowRect(OptionsDialog, dialog)) return;
  platform::MoveWindowTo(AdvancedSheet, dialog.right, dialog.top, platform::ZOrder::Top);
}

platform::WindowHandle FindSheetControl(int id) {
  for (int page : {0, 1})
    if (platform::WindowHandle found =
            platform::DialogItem(platform::SheetPageWindow(AdvancedSheet, page), id))
      return found;
  return nullptr;
}

void FillAdvancedSheet() {
  const std::wstring install = GetInstallPath();
  FadeSliderBoundsRecord& b = FadeSliderBounds;
  CurrentIniPath = install + L"Low.ini";
  ReadFadeBounds(b.grassLow, b.actorLow, b.itemLow, b.objectLow);
  CurrentIniPath = install + L"Ultra.ini";
  ReadFadeBounds(b.grassHigh, b.actorHigh, b.itemHigh, b.objectHigh);
  CurrentIniPath = PrefsIniPath();

  AdvancedSheetControlsRecord& c = AdvancedSheetControls;
  for (const ListControl& list : kLists) c.*list.handle = FindSheetControl(list.id);
  c.*kTextureList.handle = FindSheetControl(kTextureList.id);
  c.actorFade = FindSheetControl(kActorSlider);
  c.itemFade = FindSheetControl(kItemSlider);
  c.objectFade = FindSheetControl(kObjectSlider);
  c.grassFade = FindSheetControl(kGrassSlider);

  SetRange(c.actorFade, b.actorLow, b.actorHigh);
  SetRange(c.itemFade, b.itemLow, b.itemHigh);
  SetRange(c.objectFade, b.objectLow, b.objectHigh);
  SetRange(c.grassFade, b.grassLow, b.grassHigh);

  AddLevels(c.shadowQuality, {1, 2, 3, 5});
  AddLevels(c.shadowDistance, {2, 3, 5});
  AddLevels(c.textureQuality, {2, 3, 5});
  AddLevels(c.lightingQuality, {2, 3, 5});
  AddLevels(c.distantObjectDetail, {1, 2, 3, 5});
  AddLevels(c.objectDetailFade, {1, 2, 3, 5});
  AddChoiceItem(c.decalQuantity, LoadLocalString(44), 1);
  AddLevels(c.decalQuantity, {2, 3, 5});
  AddChoiceItem(c.godraysQuality, LoadLocalString(25), 0);
  AddLevels(c.godraysQuality, {1, 2, 3, 5});
  AddChoiceItem(c.depthOfField, DepthOfFieldName(1), 1);
  AddChoiceItem(c.depthOfField, DepthOfFieldName(2), 2);
  AddChoiceItem(c.ambientOcclusion, AmbientOcclusionName(0), 0);
  AddChoiceItem(c.ambientOcclusion, AmbientOcclusionName(1), 1);
  AddChoiceItem(c.weaponDebris, LoadLocalString(25), 1);
  AddLevels(c.weaponDebris, {2, 3, 5});

  const std::uint32_t vendor = DefaultAdapterVendorId();
  const bool hbao = vendor == 0x1002 || vendor == 0x1022 || vendor == 0x10DE;
  if (hbao) AddChoiceItem(c.ambientOcclusion, AmbientOcclusionName(2), 2);
  const bool debris = vendor == 0x10DE;
  ShowOrHide(c.weaponDebris, debris);
  ShowOrHide(FindSheetControl(kWeaponDebrisLabel), debris);

  AdvancedSheetOpen = true;
  std::wstring title = GameDisplayName + L" ";
  title += LoadLocalString(10);
  title += L" ";
  title += LoadLocalString(22);
  platform::SetText(AdvancedSheet, title);
  SetAdvancedSheetTexts();
}

void SetAdvancedSheetTexts() {
  platform::SetText(platform::DialogItem(AdvancedSheet, platform::kSheetOk), LoadLocalString(0));
  for (const auto& [id, text] : kTexts) platform::SetText(FindSheetControl(id), LoadLocalString(text));
}

// Only an open sheet is addressed: the stored handles of a closed one may by now name
// other windows.
void ShowAdvancedSettings() {
  if (!AdvancedSheetOpen) return;
  const AdvancedSheetControlsRecord& c = AdvancedSheetControls;
  SelectByData(c.textureQuality, AdvancedSettings.textureQuality);
  for (const CheckControl& check : kChecks)
    if (platform::WindowHandle box = FindSheetControl(check.id))
      platform::SetChecked(box, AdvancedSettings.*check.field);
  if (c.grassFade)
    platform::SetSliderPosition(c.grassFade, static_cast<int>(AdvancedSettings.grassFade * 10u), true);
  if (c.actorFade)
    platform::SetSliderPosition(c.actorFade, TruncatedInt(AdvancedSettings.actorFade * 10.0f), true);
  if (c.itemFade)
    platform::SetSliderPosition(c.itemFade, TruncatedInt(AdvancedSettings.itemFade * 10.0f), true);
  if (c.objectFade)
    platform::SetSliderPosition(c.objectFade, TruncatedInt(AdvancedSettings.objectFade * 10.0f), true);
  for (const ListControl& list : kLists) SelectByData(c.*list.handle, AdvancedSettings.*list.field);
}

std::intptr_t AdvancedPageProc(platform::WindowHandle window, unsigned message,
                               std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case platform::kMessageDestroy:
      // The page of an older sheet, still going away, leaves the current one alone.
      if (platform::ParentWindow(window) == AdvancedSheet) CloseAdvancedSheet();
      break;
    case platform::kMessageNotify: {
      const unsigned code = platform::NotificationCode(lParam);
      // OK, or the close box: the sheet closes and nothing is written.
      if (code == platform::kNotifyApply || code == platform::kNotifyReset) CloseAdvancedSheet();
      break;
    }
    case platform::kMessageCommand:
      Command(window, platform::CommandId(wParam), platform::CommandNotification(wParam));
      break;
    case platform::kMessageHorizontalScroll:
      if (lParam) SliderMoved(reinterpret_cast<platform::WindowHandle>(lParam));
      break;
    default: break;
  }
  return 0;
}

void CloseAdvancedSheet() {
  AdvancedSheetOpen = false;
  // Only a sheet that still exists is ended: the handle of one closed long ago may by
  // now name another window.
  if (platform::SheetLive(AdvancedSheet)) platform::EndPropertySheet(AdvancedSheet);
}
