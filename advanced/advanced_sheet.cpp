#include "advanced/advanced_sheet.h"

#include <algorithm>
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
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "settings/current_ini.h"
#include "settings/typed_ini.h"

platform::WindowHandle AdvancedSheet = nullptr;
bool AdvancedSheetOpen = false;
AdvancedSheetControlsRecord AdvancedSheetControls;
FadeSliderBoundsRecord FadeSliderBounds;

namespace {

using R = AdvancedSettingsRecord;
using C = AdvancedSheetControlsRecord;

// Ties a control id to its stored handle and its record field through member pointers, so finding,
// showing and storing can all run over one table.
struct ListControl {
  int id;
  platform::WindowHandle C::*handle;
  std::int32_t R::*field;
};
// In the order ShowAdvancedSettings selects them; texture quality, first there, apart.
const ListControl kLists[] = {
    {IDC_SHEET_SHADOW_QUALITY, &C::shadowQuality, &R::shadowQuality},
    {IDC_SHEET_SHADOW_DISTANCE, &C::shadowDistance, &R::shadowDistance},
    {IDC_SHEET_DECALS, &C::decalQuantity, &R::decalQuantity},
    {IDC_SHEET_LIGHTING, &C::lightingQuality, &R::lightingQuality},
    {IDC_SHEET_GODRAYS, &C::godraysQuality, &R::godraysQuality},
    {IDC_SHEET_DEPTH_OF_FIELD, &C::depthOfField, &R::depthOfField},
    {IDC_SHEET_OCCLUSION, &C::ambientOcclusion, &R::ambientOcclusion},
    {IDC_SHEET_DEBRIS, &C::weaponDebris, &R::weaponDebris},
    {IDC_SHEET_DISTANT_DETAIL, &C::distantObjectDetail, &R::distantObjectDetail},
    {IDC_SHEET_DETAIL_FADE, &C::objectDetailFade, &R::objectDetailFade},
};
// Kept out of kLists so that ShowAdvancedSettings can select it before the check boxes; Command
// and FillAdvancedSheet therefore need a line of their own for it.
const ListControl kTextureList = {IDC_SHEET_TEXTURE, &C::textureQuality, &R::textureQuality};

// Every control with a text of its own, in the order the texts are set; a check box
// also names the field it shows and toggles.
struct TextControl {
  int id, text;
  bool R::*check;
};
const TextControl kTextControls[] = {
    {IDC_SHEET_TEXTURE_LABEL, TEXT_TEXTURE, nullptr},
    {IDC_SHEET_SHADOW_QUALITY_LABEL, TEXT_SHADOW_QUALITY, nullptr},
    {IDC_SHEET_SHADOW_DISTANCE_LABEL, TEXT_SHADOW_DISTANCE, nullptr},
    {IDC_SHEET_DECALS_LABEL, TEXT_DECALS, nullptr},
    {IDC_SHEET_LIGHTING_LABEL, TEXT_LIGHTING, nullptr},
    {IDC_SHEET_GODRAYS_LABEL, TEXT_GODRAYS, nullptr},
    {IDC_SHEET_DEPTH_OF_FIELD_LABEL, TEXT_DEPTH_OF_FIELD, nullptr},
    {IDC_SHEET_OCCLUSION_LABEL, TEXT_OCCLUSION, nullptr},
    {IDC_SHEET_DEBRIS_LABEL, TEXT_DEBRIS, nullptr},
    {IDC_SHEET_REFLECTIONS, TEXT_REFLECTIONS, &R::screenSpaceReflections},
    {IDC_SHEET_WETNESS, TEXT_WETNESS, &R::wetness},
    {IDC_SHEET_RAIN_OCCLUSION, TEXT_RAIN_OCCLUSION, &R::rainOcclusion},
    {IDC_SHEET_MOTION_BLUR, TEXT_MOTION_BLUR, &R::motionBlur},
    {IDC_SHEET_LENS_FLARE, TEXT_LENS_FLARE, &R::lensFlare},
    {IDC_SHEET_OBJECT_FADE_LABEL, TEXT_OBJECT_FADE, nullptr},
    {IDC_SHEET_ACTOR_FADE_LABEL, TEXT_ACTOR_FADE, nullptr},
    {IDC_SHEET_GRASS_FADE_LABEL, TEXT_GRASS_FADE, nullptr},
    {IDC_SHEET_ITEM_FADE_LABEL, TEXT_ITEM_FADE, nullptr},
    {IDC_SHEET_DISTANT_DETAIL_LABEL, TEXT_DISTANT_DETAIL, nullptr},
    {IDC_SHEET_DETAIL_FADE_LABEL, TEXT_DETAIL_FADE, nullptr},
};

// Truncated towards zero; a value no 32-bit integer holds gives the integer
// indefinite value, as the processor's conversion does, instead of undefined behaviour.
std::int32_t TruncatedInt(float value) {
  // The comparison is negated so that NaN, which compares false with everything, also takes this
  // branch. 2147483648 is the first positive value that no longer fits.
  if (!(std::fabs(value) < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// Slider positions are whole tenths, so a bound of 4.5 becomes 45. Only the low 16 bits are kept:
// bounds from 0 up to just under 6553.6 pass unchanged, while 7000 gives 70000 and comes out as
// 4464.
std::uint16_t SliderEnd(float bound) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(TruncatedInt(bound * 10.0f)) & 0xFFFF);
}

// Reads whichever file CurrentIniPath names, so the caller sets that first. Grass is brought to
// the field's unit here: 7000 in the file becomes 7. The four results are all floats, so a swapped
// argument would compile unnoticed.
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

// The level travels with its entry as data, so an entry's position in the list need not match its
// level: in a list of 2, 3 and 5, level 5 stands at position 2.
void AddLevels(platform::WindowHandle list, std::initializer_list<int> levels) {
  for (int level : levels) AddChoiceItem(list, LevelName(level), level);
}

// A value without an entry shows the first one and leaves the record as it is. A depthOfField of
// 0, for example, has no entry, so the list shows the standard effect.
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

// Clamps the position to the slider's range, puts it back and stores a tenth of it: 45 becomes
// 4.5. The control id picks the field, and an unknown id changes nothing.
void SliderMoved(platform::WindowHandle slider) {
  const int position = platform::SliderPosition(slider);
  const int low = platform::SliderMinimum(slider), high = platform::SliderMaximum(slider);
  int value = position;
  if (position > high) value = high;
  else if (position < low) value = low;
  platform::SetSliderPosition(slider, value, true);
  const float x = static_cast<float>(value) / 10.0f;
  switch (platform::ControlId(slider)) {
    case IDC_SHEET_ACTOR_FADE: AdvancedSettings.actorFade = x; break;
    case IDC_SHEET_ITEM_FADE: AdvancedSettings.itemFade = x; break;
    case IDC_SHEET_OBJECT_FADE: AdvancedSettings.objectFade = x; break;
    case IDC_SHEET_GRASS_FADE:
      // Grass is kept in whole thousands, so position 75 gives 7.5 and stores 7; the next
      // ShowAdvancedSettings moves the slider to 70.
      AdvancedSettings.grassFade = static_cast<std::uint32_t>(TruncatedInt(x));
      break;
    default: break;
  }
}

// Handles one control message by id. A list's id ends the search even when the notification is not
// a selection change, since its other notifications need no answer.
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
  // The field is flipped, not read from the box, so the two agree only if ShowAdvancedSettings has
  // first set the box from the field. Labels have no field and are passed over.
  for (const TextControl& control : kTextControls)
    if (control.check && control.id == id && notification == platform::kNotifyButtonClicked)
      AdvancedSettings.*control.check = !(AdvancedSettings.*control.check);
}

}  // namespace

// The preset buttons' texts, whose mnemonics mean nothing in a list.
const wchar_t* LevelName(int level) {
  switch (level) {
    case 1: return LoadLocalStringWithoutMnemonic(TEXT_LOW);
    case 2: return LoadLocalStringWithoutMnemonic(TEXT_MEDIUM);
    case 3: return LoadLocalStringWithoutMnemonic(TEXT_HIGH);
    default: return LoadLocalStringWithoutMnemonic(TEXT_ULTRA);
  }
}

// Value 0 has no text, matching the list, which offers only 1 and 2.
const wchar_t* DepthOfFieldName(int value) {
  if (value == 1) return LoadLocalString(TEXT_STANDARD);
  if (value == 2) return LoadLocalString(TEXT_BOKEH);
  return L"";
}

const wchar_t* AmbientOcclusionName(int value) {
  if (value == 0) return LoadLocalString(TEXT_OFF);
  if (value == 1) return LoadLocalString(TEXT_SSAO);
  if (value == 2) return LoadLocalString(TEXT_HBAO);
  return L"";
}

void OpenAdvancedSheet() {
  if (AdvancedSheetOpen) return;
  platform::InitControlClasses();
  const std::vector<platform::SheetPage> pages = {
      {IDD_SHEET_DETAIL, LoadLocalString(TEXT_DETAIL_PAGE)},
      {IDD_SHEET_VIEW_DISTANCE, LoadLocalString(TEXT_VIEW_DISTANCE_PAGE)}};
  platform::WindowHandle sheet =
      platform::CreatePropertySheet(ModuleInstance, OptionsDialog, L"Advanced Options", pages,
                                    AdvancedPageProc, PrepareAdvancedSheet);
  // A sheet that could not be made is not reported as open.
  if (!sheet) return;
  AdvancedSheet = sheet;
  FillAdvancedSheet();
  ShowAdvancedSettings();
  PlaceAdvancedSheet();
  platform::RaiseMessageBoxes();
}

// Runs as the callback of CreatePropertySheet, before that call has returned, so it stores the
// handle itself for later lookups.
void PrepareAdvancedSheet(platform::WindowHandle sheet) {
  AdvancedSheet = sheet;
  // Both page windows must exist before they are filled.
  platform::SelectSheetPage(sheet, 0);
  platform::SelectSheetPage(sheet, 1);
  // Returns to the first page, so the sheet opens there and not on the page last created.
  platform::SelectSheetPage(sheet, 0);
  platform::SetExtendedStyle(sheet, platform::kExStyleToolWindow);
  // With changes going straight into the record there is nothing to cancel, so OK takes the place
  // of that button. The rectangle has to be read before the button is destroyed; if it can't be
  // read, OK stays where it was.
  platform::WindowHandle cancel = platform::DialogItem(sheet, platform::kSheetCancel);
  platform::Rect place;
  if (platform::WindowRect(cancel, place))
    platform::MoveWindowTo(platform::DialogItem(sheet, platform::kSheetOk), place.left, place.top,
                           platform::ZOrder::Keep);
  platform::DestroyWindowNow(cancel);
}

// At the dialog's top-right corner where it fits; otherwise moved just enough to lie in
// its monitor's work area, OK included (the top-left corner wins on a screen too small).
void PlaceAdvancedSheet() {
  platform::Rect dialog, sheet, area;
  if (!platform::WindowRect(OptionsDialog, dialog)) return;
  int x = dialog.right, y = dialog.top;
  if (platform::WindowRect(AdvancedSheet, sheet)) {
    const int width = sheet.right - sheet.left, height = sheet.bottom - sheet.top;
    if (platform::MonitorWorkArea({x, y, x + width, y + height}, area)) {
      x = std::max(std::min(x, area.right - width), area.left);
      y = std::max(std::min(y, area.bottom - height), area.top);
    }
  }
  platform::MoveWindowTo(AdvancedSheet, x, y, platform::ZOrder::Top);
}

// Searches through AdvancedSheet, so that handle must be set and both page windows made, as
// PrepareAdvancedSheet does. Callers need not know which page holds a control.
platform::WindowHandle FindSheetControl(int id) {
  for (int page : {0, 1})
    if (platform::WindowHandle found =
            platform::DialogItem(platform::SheetPageWindow(AdvancedSheet, page), id))
      return found;
  return nullptr;
}

// Takes the slider ends from the two preset files by pointing CurrentIniPath at each in turn, then
// finds the controls, gives them their entries and marks the sheet as open.
void FillAdvancedSheet() {
  const std::wstring install = GetInstallPath();
  FadeSliderBoundsRecord& b = FadeSliderBounds;
  // Given back as found: inside a batch it names the batch's copy, not the file.
  const std::wstring found = CurrentIniPath;
  CurrentIniPath = install + L"Low.ini";
  ReadFadeBounds(b.grassLow, b.actorLow, b.itemLow, b.objectLow);
  CurrentIniPath = install + L"Ultra.ini";
  ReadFadeBounds(b.grassHigh, b.actorHigh, b.itemHigh, b.objectHigh);
  // Restored before anything else runs, because the INI readers and writers go by this path and
  // would otherwise work on the Ultra preset.
  CurrentIniPath = found;

  AdvancedSheetControlsRecord& c = AdvancedSheetControls;
  // A control found on neither page leaves null here, which is why the showing code tests its
  // handles before use.
  for (const ListControl& list : kLists) c.*list.handle = FindSheetControl(list.id);
  c.*kTextureList.handle = FindSheetControl(kTextureList.id);
  c.actorFade = FindSheetControl(IDC_SHEET_ACTOR_FADE);
  c.itemFade = FindSheetControl(IDC_SHEET_ITEM_FADE);
  c.objectFade = FindSheetControl(IDC_SHEET_OBJECT_FADE);
  c.grassFade = FindSheetControl(IDC_SHEET_GRASS_FADE);

  // The ranges must be in place before ShowAdvancedSettings sets positions, since a slider holds
  // its position within its range.
  SetRange(c.actorFade, b.actorLow, b.actorHigh);
  SetRange(c.itemFade, b.itemLow, b.itemHigh);
  SetRange(c.objectFade, b.objectLow, b.objectHigh);
  SetRange(c.grassFade, b.grassLow, b.grassHigh);

  AddLevels(c.shadowQuality, {1, 2, 3, 5});
  // Starts at 2, because a stored level 1 has the same distances as level 2 and reads back as 2.
  AddLevels(c.shadowDistance, {2, 3, 5});
  AddLevels(c.textureQuality, {2, 3, 5});
  AddLevels(c.lightingQuality, {2, 3, 5});
  AddLevels(c.distantObjectDetail, {1, 2, 3, 5});
  AddLevels(c.objectDetailFade, {1, 2, 3, 5});
  // Level 1 means none here, so it is added by hand; AddLevels would label it Low.
  AddChoiceItem(c.decalQuantity, LoadLocalString(TEXT_NONE), 1);
  AddLevels(c.decalQuantity, {2, 3, 5});
  AddChoiceItem(c.godraysQuality, LoadLocalString(TEXT_LIST_OFF), 0);
  AddLevels(c.godraysQuality, {1, 2, 3, 5});
  AddChoiceItem(c.depthOfField, DepthOfFieldName(1), 1);
  AddChoiceItem(c.depthOfField, DepthOfFieldName(2), 2);
  AddChoiceItem(c.ambientOcclusion, AmbientOcclusionName(0), 0);
  AddChoiceItem(c.ambientOcclusion, AmbientOcclusionName(1), 1);
  AddChoiceItem(c.weaponDebris, LoadLocalString(TEXT_LIST_OFF), 1);
  AddLevels(c.weaponDebris, {2, 3, 5});

  const std::uint32_t vendor = DefaultAdapterVendorId();
  // Offered on the same condition under which AmbientOcclusionOf can return 2, so a choice read
  // from the file has its entry. Adding it last keeps the entries in rising order.
  if (VendorHasHbao(vendor)) AddChoiceItem(c.ambientOcclusion, AmbientOcclusionName(2), 2);
  // The list is filled either way and then hidden together with its label; on such adapters
  // WeaponDebris reads as 1.
  const bool debris = VendorHasFlex(vendor);
  ShowOrHide(c.weaponDebris, debris);
  ShowOrHide(FindSheetControl(IDC_SHEET_DEBRIS_LABEL), debris);

  AdvancedSheetOpen = true;
  // A caption of its own: "Advanced" and "Options" side by side read wrong in most
  // languages.
  platform::SetText(AdvancedSheet, GameDisplayName + L" " + LoadLocalString(TEXT_SHEET_TITLE));
  SetAdvancedSheetTexts();
}

// Sets the texts of the OK button, the labels and the check boxes. List entries are not touched
// and keep the language they were added in.
void SetAdvancedSheetTexts() {
  platform::SetText(platform::DialogItem(AdvancedSheet, platform::kSheetOk), LoadLocalString(TEXT_OK));
  for (const TextControl& control : kTextControls)
    platform::SetText(FindSheetControl(control.id), LoadLocalString(control.text));
}

// Only an open sheet is addressed: the stored handles of a closed one may by now name
// other windows.
void ShowAdvancedSettings() {
  if (!AdvancedSheetOpen) return;
  const AdvancedSheetControlsRecord& c = AdvancedSheetControls;
  SelectByData(c.textureQuality, AdvancedSettings.textureQuality);
  // Labels yield null and are skipped. The boxes have no stored handle, so each is looked up by
  // its id.
  for (const TextControl& control : kTextControls)
    if (platform::WindowHandle box = control.check ? FindSheetControl(control.id) : nullptr)
      platform::SetChecked(box, AdvancedSettings.*control.check);
  // Positions are ten times the field: a grassFade of 7 stands at 70, an actorFade of 4.5 at 45.
  // This undoes the division in SliderMoved.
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

// Serves both pages, so a message may come from either; controls are told apart by id, not by
// page.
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
      // lParam is the slider's handle; it is zero when the message comes from a window's own
      // scroll bar, which has no field.
      if (lParam) SliderMoved(reinterpret_cast<platform::WindowHandle>(lParam));
      break;
    default: break;
  }
  return 0;
}

// The flag falls first, so ShowAdvancedSettings leaves the controls alone while the sheet is being
// ended. Notifications and the destruction of a page can both lead here, so repeated calls have to
// be harmless.
void CloseAdvancedSheet() {
  AdvancedSheetOpen = false;
  // Only a sheet that still exists is ended: the handle of one closed long ago may by
  // now name another window.
  if (platform::SheetLive(AdvancedSheet)) platform::EndPropertySheet(AdvancedSheet);
}
