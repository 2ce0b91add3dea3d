#include "advanced/advanced_sheet.h"

#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/host/dialog_input.h"
#include "platform/host/rc_script.h"
#include "platform/property_sheet.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "options/options_dialog.h"
#include "settings/typed_ini.h"
#include "tests/unit/fixture.h"

namespace {

constexpr int kTexture = IDC_SHEET_TEXTURE, kShadowQuality = IDC_SHEET_SHADOW_QUALITY,
              kShadowDistance = IDC_SHEET_SHADOW_DISTANCE, kDecals = IDC_SHEET_DECALS,
              kLighting = IDC_SHEET_LIGHTING, kGodrays = IDC_SHEET_GODRAYS,
              kDepthOfField = IDC_SHEET_DEPTH_OF_FIELD, kOcclusion = IDC_SHEET_OCCLUSION,
              kDebris = IDC_SHEET_DEBRIS, kDistantDetail = IDC_SHEET_DISTANT_DETAIL,
              kDetailFade = IDC_SHEET_DETAIL_FADE;
constexpr int kActor = IDC_SHEET_ACTOR_FADE, kItem = IDC_SHEET_ITEM_FADE,
              kObject = IDC_SHEET_OBJECT_FADE, kGrass = IDC_SHEET_GRASS_FADE;
constexpr int kDebrisLabel = IDC_SHEET_DEBRIS_LABEL;
// Text ids are offset by a block of 1000 per language. With language 3, text 12 is string 13012
// and reads "t12/3", so a text taken from another block or another number is seen at once.
constexpr int kLanguage = 3;
const std::wstring kInstall = L"C:\\Games\\Q4\\";

// Text n of the test's language block.
std::wstring Text(int n) { return L"t" + std::to_wstring(n) + L"/" + std::to_wstring(kLanguage); }

// Sets up what the sheet reads while it opens: install, language, adapter and owner dialog. A test
// that wants another vendor, preset or record value in the new sheet has to set it before
// OpenAdvancedSheet.
class AdvancedSheetTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall(kInstall);
    LanguageIndex = kLanguage;
    for (int n = 0; n < TEXTS_PER_BLOCK; ++n)
      host::SetStringResource(10000 + 1000 * kLanguage + n, Text(n));
    PutPresets("[LOD]\r\nfLODFadeOutMultActors=1.5\r\nfLODFadeOutMultItems=2\r\n"
               "fLODFadeOutMultObjects=3\r\n[Grass]\r\nfGrassStartFadeDistance=3000\r\n",
               "[LOD]\r\nfLODFadeOutMultActors=15.5\r\nfLODFadeOutMultItems=10\r\n"
               "fLODFadeOutMultObjects=12\r\n[Grass]\r\nfGrassStartFadeDistance=7000\r\n");
    // With this vendor the sheet has all three occlusion entries and shows the debris list, which
    // the picking test relies on.
    UseVendor(0x10DE);
    // The Options dialog's place: the sheet sits at its top-right corner.
    OptionsDialog = platform::CreateModelessDialog(nullptr, 900, nullptr, nullptr);
    ASSERT_NE(OptionsDialog, nullptr);
    // The dialog stands off the origin, so the corner test compares a top edge of 50 and not a
    // zero that an unplaced window might share.
    platform::PlaceWindow(OptionsDialog, 100, 50, 456, 318);
    platform::ShowWindowNormally(OptionsDialog);
    // INI reads and writes go to the file this global names. The test that writes the settings
    // back relies on it being the preferences file.
    CurrentIniPath = PrefsIniPath();
  }
  // The dialog's handle is a global, so it is cleared here and no later test finds a stale owner
  // in it.
  void TearDown() override {
    CloseDirect3D();
    OptionsDialog = nullptr;
  }

  // Replaces both files whole, so a key left out of the new text is really absent. Low supplies
  // the lower end of each slider and Ultra the upper one.
  static void PutPresets(const std::string& low, const std::string& ultra) {
    host::WriteFile(kInstall + L"Low.ini", low);
    host::WriteFile(kInstall + L"Ultra.ini", ultra);
  }
  // SetUp has already opened Direct3D, so it is closed first and opened again only after the new
  // adapter is scripted. A sheet that is already open keeps the lists it was built with.
  static void UseVendor(std::uint32_t vendor) {
    CloseDirect3D();
    host::ScriptedAdapter adapter;
    adapter.description = "Test adapter";
    adapter.vendorId = vendor;
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    OpenDirect3D();
  }
  // What the message loop does between the player's actions.
  static void RunLoop() {
    // Returns once FetchMessage has nothing more to give. A closed sheet loses its window in here,
    // so checks that it is gone come after this call.
    platform::QueuedMessage message;
    while (platform::FetchMessage(message)) platform::TranslateAndDispatch(message);
  }
  static platform::WindowHandle Control(int id) { return FindSheetControl(id); }
  // Pairs each text with its item data, because the data is what a pick stores in the record.
  // Comparing the pairs checks order, wording and value together.
  static std::vector<std::pair<std::wstring, std::intptr_t>> EntriesOf(int id) {
    std::vector<std::pair<std::wstring, std::intptr_t>> entries;
    platform::WindowHandle list = Control(id);
    for (int i = 0; i < platform::ListCount(list); ++i)
      entries.emplace_back(platform::ListItemText(list, i), platform::ListItemData(list, i));
    return entries;
  }
  static int Selected(int id) { return platform::ListSelectedIndex(Control(id)); }
  // A player reaches a control only on the page shown.
  static void ShowPageOf(int id) {
    // A control's parent is its page window, so comparing it with the second page's window tells
    // which tab has to be shown.
    const bool second = platform::ParentWindow(Control(id)) == platform::SheetPageWindow(AdvancedSheet, 1);
    platform::SelectSheetPage(AdvancedSheet, second ? 1 : 0);
  }
  // The index is a place in the list and not the value stored: index 3 of the shadow quality list
  // carries 5. A failed ASSERT ends only this helper, and the calling test goes on.
  static void Pick(int id, int index) {
    ShowPageOf(id);
    ASSERT_TRUE(host::PickListEntry(Control(id), index));
  }
  // Positions are tenths of the field's unit, so 73 means 7.3. A position past the range is
  // accepted and stops at the nearer end.
  static void Drag(int id, int position) {
    ShowPageOf(id);
    ASSERT_TRUE(host::DragSlider(Control(id), position));
  }
  // Leaves the loop alone, so a test can look at the sheet between the click and the destruction
  // of its window.
  static void PressSheetOk() {
    host::ClickControl(platform::DialogItem(AdvancedSheet, platform::kSheetOk));
  }
};

// --- opening: the sheet, its pages and its place --------------------------------------

TEST_F(AdvancedSheetTest, OpensAsAToolWindowWithOneOkButtonWhereCancelWas) {
  OpenAdvancedSheet();
  ASSERT_TRUE(AdvancedSheetOpen);
  ASSERT_TRUE(platform::SheetLive(AdvancedSheet));
  EXPECT_EQ(platform::ParentWindow(AdvancedSheet), OptionsDialog);  // its owner
  // Windows adds the window-edge bit to framed windows by itself, so it is masked out. What is
  // left must be the tool window bit and nothing else.
  EXPECT_EQ(platform::ExtendedStyle(AdvancedSheet) & ~platform::kExStyleWindowEdge,
            platform::kExStyleToolWindow);
  // Both pages exist, the first one shown.
  ASSERT_NE(platform::SheetPageWindow(AdvancedSheet, 0), nullptr);
  // A property sheet normally creates a page only when its tab is first shown. Here both must
  // exist from the start, because the settings are shown on controls of either page right after
  // opening.
  ASSERT_NE(platform::SheetPageWindow(AdvancedSheet, 1), nullptr);
  EXPECT_TRUE(platform::IsWindowShown(platform::SheetPageWindow(AdvancedSheet, 0)));
  EXPECT_FALSE(platform::IsWindowShown(platform::SheetPageWindow(AdvancedSheet, 1)));

  // The button has to be gone and not just hidden, as a hidden one would still be found by its id.
  EXPECT_EQ(platform::DialogItem(AdvancedSheet, platform::kSheetCancel), nullptr);
  // Cancel's place, taken on a fresh sheet of the same pages.
  platform::WindowHandle plain = platform::CreatePropertySheet(
      nullptr, nullptr, L"", {{218, L""}, {221, L""}}, nullptr, nullptr);
  platform::Rect cancel, ok, okNow;
  ASSERT_TRUE(platform::WindowRect(platform::DialogItem(plain, platform::kSheetCancel), cancel));
  ASSERT_TRUE(platform::WindowRect(platform::DialogItem(plain, platform::kSheetOk), ok));
  ASSERT_TRUE(platform::WindowRect(platform::DialogItem(AdvancedSheet, platform::kSheetOk), okNow));
  // OK takes over Cancel's corner but keeps its own size, so the position is compared with the
  // plain sheet's Cancel and the width and height with its OK.
  EXPECT_EQ(okNow.left, cancel.left);
  EXPECT_EQ(okNow.top, cancel.top);
  EXPECT_EQ(okNow.right - okNow.left, ok.right - ok.left);
  EXPECT_EQ(okNow.bottom - okNow.top, ok.bottom - ok.top);
}

// At the dialog's top-right corner where it fits in the work area of its monitor, else
// moved just enough to lie in it; the top-left corner wins on a work area too small.
TEST_F(AdvancedSheetTest, SitsAtTheOptionsDialogsTopRightCornerOrJustInsideItsWorkArea) {
  OpenAdvancedSheet();
  platform::Rect first;
  ASSERT_TRUE(platform::WindowRect(AdvancedSheet, first));
  const int width = first.right - first.left, height = first.bottom - first.top;
  ASSERT_GT(width, 0);
  CloseAdvancedSheet();
  const platform::Rect screen{0, 0, 1920, 1080}, taskbar{0, 0, 1920, 1040};
  const platform::Rect right{1920, 0, 3840, 1080};
  struct Case {
    const char* what;
    std::vector<host::Monitor> monitors;
    int dialogX, dialogY;
    int x, y;  // where the sheet goes
  } cases[] = {
      {"room at the corner", {{screen, taskbar}}, 100, 50, 556, 50},
      {"off the right edge", {{screen, taskbar}}, 1500, 50, 1920 - width, 50},
      {"below the task bar", {{screen, taskbar}}, 100, 1040 - height + 30, 556, 1040 - height},
      {"off both", {{screen, taskbar}}, 1700, 900, 1920 - width, 1040 - height},
      {"on the monitor to the right", {{screen, taskbar}, {right, right}}, 1464, 50, 1920, 50},
      {"a work area smaller than the sheet", {{{0, 0, 300, 200}, {0, 0, 300, 200}}}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::SetMonitors(c.monitors);
    platform::PlaceWindow(OptionsDialog, c.dialogX, c.dialogY, 456, 318);
    OpenAdvancedSheet();
    platform::Rect sheet;
    ASSERT_TRUE(platform::WindowRect(AdvancedSheet, sheet));
    EXPECT_EQ(sheet.left, c.x);
    EXPECT_EQ(sheet.top, c.y);
    EXPECT_EQ(sheet.right - sheet.left, width);
    CloseAdvancedSheet();
  }
}

TEST_F(AdvancedSheetTest, TitleTabsOkAndLabelsInThePlayersLanguage) {
  OpenAdvancedSheet();
  EXPECT_EQ(platform::TextOf(AdvancedSheet), L"Quorvex 4 " + Text(TEXT_SHEET_TITLE));
  EXPECT_EQ(platform::TextOf(platform::DialogItem(AdvancedSheet, platform::kSheetOk)), Text(TEXT_OK));
  // The check boxes carry their text themselves, so they appear under their own ids, while lists
  // and sliders are checked through the label beside them.
  const std::pair<int, int> texts[] = {
      {IDC_SHEET_TEXTURE_LABEL, TEXT_TEXTURE},
      {IDC_SHEET_SHADOW_QUALITY_LABEL, TEXT_SHADOW_QUALITY},
      {IDC_SHEET_SHADOW_DISTANCE_LABEL, TEXT_SHADOW_DISTANCE},
      {IDC_SHEET_DECALS_LABEL, TEXT_DECALS},
      {IDC_SHEET_LIGHTING_LABEL, TEXT_LIGHTING},
      {IDC_SHEET_GODRAYS_LABEL, TEXT_GODRAYS},
      {IDC_SHEET_DEPTH_OF_FIELD_LABEL, TEXT_DEPTH_OF_FIELD},
      {IDC_SHEET_OCCLUSION_LABEL, TEXT_OCCLUSION},
      {IDC_SHEET_DEBRIS_LABEL, TEXT_DEBRIS},
      {IDC_SHEET_REFLECTIONS, TEXT_REFLECTIONS},
      {IDC_SHEET_WETNESS, TEXT_WETNESS},
      {IDC_SHEET_RAIN_OCCLUSION, TEXT_RAIN_OCCLUSION},
      {IDC_SHEET_MOTION_BLUR, TEXT_MOTION_BLUR},
      {IDC_SHEET_LENS_FLARE, TEXT_LENS_FLARE},
      {IDC_SHEET_OBJECT_FADE_LABEL, TEXT_OBJECT_FADE},
      {IDC_SHEET_ACTOR_FADE_LABEL, TEXT_ACTOR_FADE},
      {IDC_SHEET_GRASS_FADE_LABEL, TEXT_GRASS_FADE},
      {IDC_SHEET_ITEM_FADE_LABEL, TEXT_ITEM_FADE},
      {IDC_SHEET_DISTANT_DETAIL_LABEL, TEXT_DISTANT_DETAIL},
      {IDC_SHEET_DETAIL_FADE_LABEL, TEXT_DETAIL_FADE},
  };
  for (const auto& [id, text] : texts) {
    SCOPED_TRACE(id);
    EXPECT_EQ(platform::TextOf(Control(id)), Text(text));
  }
  // The tabs carry the page titles.
  EXPECT_EQ(host::SheetTabTitles(AdvancedSheet), (std::vector<std::wstring>{Text(TEXT_DETAIL_PAGE), Text(TEXT_VIEW_DISTANCE_PAGE)}));
}

// Every field of the record by name, as text.
std::map<std::string, std::string> Fields(const AdvancedSettingsRecord& record) {
  std::map<std::string, std::string> fields;
  ForEachAdvancedField(record, [&](const char* name, const auto& value) {
    std::ostringstream text;
    text << +value;
    fields[name] = text.str();
  });
  return fields;
}

// The pages as their script gives them, read apart from the sheet's own tables: every
// control with a caption shows a text of the player's block instead, every list, check
// box and slider changes one field of the record when used, and every field has one.
// A control added to a page and to no table, or a field without its control, is named.
TEST_F(AdvancedSheetTest, EveryControlOfThePagesHasItsTextAndItsField) {
  script::Scripts scripts;
  script::ReadScript(SourceFile("resources/advanced_sheet.rc"), "advanced_sheet.rc",
                     script::ReadIdNames(SourceFile("resources/resource_ids.h")), scripts);
  std::set<std::wstring> blockTexts;
  for (int n = 0; n < TEXTS_PER_BLOCK; ++n) blockTexts.insert(Text(n));
  OpenAdvancedSheet();
  std::map<std::string, int> controlOf;  // field: the control that changes it
  for (const int page : {IDD_SHEET_DETAIL, IDD_SHEET_VIEW_DISTANCE}) {
    ASSERT_TRUE(scripts.dialogs.count(page));
    for (const script::ControlTemplate& control : scripts.dialogs.at(page).controls) {
      SCOPED_TRACE("control " + std::to_string(control.id) + " of page " + std::to_string(page));
      const platform::WindowHandle window = Control(control.id);
      ASSERT_NE(window, nullptr);
      if (!control.text.empty()) {
        EXPECT_TRUE(blockTexts.count(platform::TextOf(window)))
            << "still shows \"" << std::string(control.text.begin(), control.text.end())
            << "\": no text of the player's";
      }
      std::wstring kind = control.className;
      for (auto& c : kind) c = static_cast<wchar_t>(std::towlower(c));
      const bool checkBox = kind == L"button" && (control.style & 0xF) == 3;
      if (kind != L"combobox" && kind != L"msctls_trackbar32" && !checkBox) continue;
      // Used as a player uses it, from the record as the sheet shows it.
      ShowPageOf(control.id);
      std::set<std::string> changed;
      auto use = [&](const std::function<void()>& act) {
        const auto before = Fields(AdvancedSettings);
        act();
        for (const auto& [name, value] : Fields(AdvancedSettings))
          if (before.at(name) != value) changed.insert(name);
      };
      if (checkBox) {
        use([&] { host::ClickControl(window); });
      } else if (kind == L"combobox") {
        for (int i = platform::ListCount(window) - 1; i >= 0; --i)
          use([&] { ASSERT_TRUE(host::PickListEntry(window, i)); });
      } else {
        for (const int end : {platform::SliderMinimum(window), platform::SliderMaximum(window)})
          use([&] { ASSERT_TRUE(host::DragSlider(window, end)); });
      }
      if (changed.size() != 1) {
        ADD_FAILURE() << "changes " << changed.size() << " fields of the record";
        continue;
      }
      const std::string& field = *changed.begin();
      EXPECT_FALSE(controlOf.count(field)) << field << " is control " << controlOf[field] << "'s too";
      controlOf[field] = control.id;
    }
  }
  for (const auto& [name, value] : Fields(AdvancedSettings)) {
    EXPECT_TRUE(controlOf.count(name)) << "no control of the sheet changes " << name;
  }
}

TEST_F(AdvancedSheetTest, FindsControlsOnEitherPageAndNothingElse) {
  OpenAdvancedSheet();
  const std::pair<int, int> onPage[] = {{kTexture, 0}, {kDebris, 0}, {IDC_SHEET_LENS_FLARE, 0},
                                        {kActor, 1}, {kDetailFade, 1}, {IDC_SHEET_DETAIL_FADE_LABEL, 1}};
  for (const auto& [id, page] : onPage) {
    SCOPED_TRACE(id);
    // Looking the id up on the expected page as well proves that the control comes from that page
    // and is not a namesake found elsewhere.
    EXPECT_EQ(Control(id), platform::DialogItem(platform::SheetPageWindow(AdvancedSheet, page), id));
    EXPECT_NE(Control(id), nullptr);
  }
  // The sheet's own OK button exists, but it sits on the frame and not on a page, so the search
  // must not return it. An unknown id gives null too.
  EXPECT_EQ(Control(platform::kSheetOk), nullptr);
  EXPECT_EQ(Control(4242), nullptr);
}

// --- the lists ---------------------------------------------------------------------------

TEST_F(AdvancedSheetTest, ListsHoldTheirEntriesInOrder) {
  using Entries = std::vector<std::pair<std::wstring, std::intptr_t>>;
  // The values jump from 3 to 5, so an index cannot be turned into a value by adding one: index 2
  // carries 3, but index 3 carries 5.
  const Entries lowToUltra = {{Text(12), 1}, {Text(13), 2}, {Text(14), 3}, {Text(16), 5}};
  // Without the lowest level, index 0 carries 2, and a stored 1 has no entry in such a list.
  const Entries mediumToUltra = {{Text(13), 2}, {Text(14), 3}, {Text(16), 5}};
  // One text may stand for different values: text 25 carries 0 in the godrays list but 1 in the
  // debris list. That is why the data is compared along with the wording.
  const std::pair<int, Entries> lists[] = {
      {kShadowQuality, lowToUltra},
      {kShadowDistance, mediumToUltra},
      {kTexture, mediumToUltra},
      {kLighting, mediumToUltra},
      {kDistantDetail, lowToUltra},
      {kDetailFade, lowToUltra},
      {kDecals, {{Text(44), 1}, {Text(13), 2}, {Text(14), 3}, {Text(16), 5}}},
      {kGodrays, {{Text(25), 0}, {Text(12), 1}, {Text(13), 2}, {Text(14), 3}, {Text(16), 5}}},
      {kDepthOfField, {{Text(27), 1}, {Text(38), 2}}},
      {kOcclusion, {{Text(37), 0}, {Text(63), 1}, {Text(64), 2}}},
      {kDebris, {{Text(25), 1}, {Text(13), 2}, {Text(14), 3}, {Text(16), 5}}},
  };
  OpenAdvancedSheet();
  for (const auto& [id, entries] : lists) {
    SCOPED_TRACE(id);
    EXPECT_EQ(EntriesOf(id), entries);
  }
}

TEST_F(AdvancedSheetTest, VendorDecidesOnHbaoAndWeaponDebris) {
  struct Case {
    std::uint32_t vendor;
    int occlusionEntries;
    bool debrisShown;
  };
  // Only 0x10DE shows the debris list. 0x8086 and vendor 0 get two occlusion entries, the others
  // all three.
  const Case cases[] = {
      {0x8086, 2, false}, {0x1022, 3, false}, {0x1002, 3, false}, {0x10DE, 3, true}, {0, 2, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.vendor);
    UseVendor(each.vendor);
    OpenAdvancedSheet();
    EXPECT_EQ(platform::ListCount(Control(kOcclusion)), each.occlusionEntries);
    EXPECT_EQ(platform::IsWindowShown(Control(kDebris)), each.debrisShown);
    EXPECT_EQ(platform::IsWindowShown(Control(kDebrisLabel)), each.debrisShown);
    // The list is filled either way.
    EXPECT_EQ(platform::ListCount(Control(kDebris)), 4);
    // Without this the next OpenAdvancedSheet would do nothing, and the lists built for the
    // previous vendor would be checked again.
    CloseAdvancedSheet();
    RunLoop();
  }
}

TEST_F(AdvancedSheetTest, ShowsEachFieldsEntryOrTheFirstWhenNoneCarriesIt) {
  struct Case {
    int list;
    // A pointer to member lets one table cover many fields; it is applied to the global record
    // with .* in the loop below.
    std::int32_t AdvancedSettingsRecord::*field;
    std::int32_t value;
    int selected;
  };
  // The index follows from the list's data. Texture quality offers 2, 3 and 5, so 5 is at index 2,
  // while 0 matches nothing and falls back to index 0. The detail fade value 4 falls into the gap
  // between 3 and 5 and does the same.
  const Case cases[] = {
      {kTexture, &AdvancedSettingsRecord::textureQuality, 5, 2},
      {kTexture, &AdvancedSettingsRecord::textureQuality, 0, 0},
      {kShadowQuality, &AdvancedSettingsRecord::shadowQuality, 1, 0},
      {kShadowQuality, &AdvancedSettingsRecord::shadowQuality, 3, 2},
      {kShadowDistance, &AdvancedSettingsRecord::shadowDistance, 1, 0},
      {kShadowDistance, &AdvancedSettingsRecord::shadowDistance, 5, 2},
      {kDecals, &AdvancedSettingsRecord::decalQuantity, 1, 0},
      {kDecals, &AdvancedSettingsRecord::decalQuantity, 3, 2},
      {kLighting, &AdvancedSettingsRecord::lightingQuality, 2, 0},
      {kGodrays, &AdvancedSettingsRecord::godraysQuality, 0, 0},
      {kGodrays, &AdvancedSettingsRecord::godraysQuality, 5, 4},
      {kDepthOfField, &AdvancedSettingsRecord::depthOfField, 0, 0},
      {kDepthOfField, &AdvancedSettingsRecord::depthOfField, 2, 1},
      {kOcclusion, &AdvancedSettingsRecord::ambientOcclusion, 2, 2},
      {kDebris, &AdvancedSettingsRecord::weaponDebris, 3, 2},
      {kDebris, &AdvancedSettingsRecord::weaponDebris, 1, 0},
      {kDistantDetail, &AdvancedSettingsRecord::distantObjectDetail, 5, 3},
      {kDetailFade, &AdvancedSettingsRecord::objectDetailFade, 4, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.list << " value " << each.value);
    // Clears what the previous case left, and does so before opening, since the sheet takes its
    // selections from the record at that moment.
    AdvancedSettings = {};
    AdvancedSettings.*each.field = each.value;
    OpenAdvancedSheet();
    EXPECT_EQ(Selected(each.list), each.selected);
    // List and record may disagree after a fallback: a texture quality of 0 shows the entry
    // carrying 2, yet the field stays 0 until the player picks something.
    EXPECT_EQ(AdvancedSettings.*each.field, each.value);  // the field keeps its value
    CloseAdvancedSheet();
    RunLoop();
  }
}

TEST_F(AdvancedSheetTest, HbaoStoredOnAnAdapterWithoutItShowsTheFirstEntry) {
  UseVendor(0x8086);
  AdvancedSettings.ambientOcclusion = 2;
  OpenAdvancedSheet();
  // This vendor's list has only the entries for 0 and 1, so the stored 2 finds no match. The
  // record still holds it, so merely opening the sheet does not lose the choice.
  EXPECT_EQ(Selected(kOcclusion), 0);
  EXPECT_EQ(AdvancedSettings.ambientOcclusion, 2);
}

TEST_F(AdvancedSheetTest, PickingAnEntrySetsItsField) {
  struct Case {
    int list, index;
    std::int32_t AdvancedSettingsRecord::*field;
    std::int32_t value;
  };
  const Case cases[] = {
      {kTexture, 1, &AdvancedSettingsRecord::textureQuality, 3},
      {kShadowQuality, 3, &AdvancedSettingsRecord::shadowQuality, 5},
      {kShadowDistance, 0, &AdvancedSettingsRecord::shadowDistance, 2},
      {kDecals, 0, &AdvancedSettingsRecord::decalQuantity, 1},
      {kLighting, 2, &AdvancedSettingsRecord::lightingQuality, 5},
      {kGodrays, 0, &AdvancedSettingsRecord::godraysQuality, 0},
      {kGodrays, 1, &AdvancedSettingsRecord::godraysQuality, 1},
      {kDepthOfField, 1, &AdvancedSettingsRecord::depthOfField, 2},
      {kOcclusion, 2, &AdvancedSettingsRecord::ambientOcclusion, 2},
      {kDebris, 3, &AdvancedSettingsRecord::weaponDebris, 5},
      {kDistantDetail, 1, &AdvancedSettingsRecord::distantObjectDetail, 2},
      {kDetailFade, 2, &AdvancedSettingsRecord::objectDetailFade, 3},
  };
  // One sheet serves all the cases, because a pick needs no particular earlier state of the list.
  OpenAdvancedSheet();
  for (const Case& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.list << " index " << each.index);
    // No list carries 99, so a pick that failed to write its field cannot pass by having the right
    // value already.
    AdvancedSettings.*each.field = 99;
    Pick(each.list, each.index);
    EXPECT_EQ(AdvancedSettings.*each.field, each.value);
  }
  // A selection change that leaves nothing selected gives 0.
  platform::WindowHandle list = Control(kDetailFade);
  // Selecting from code sends no notification in Windows, unlike a player's pick, so the selection
  // change is handed to the page procedure by hand.
  platform::ListSelect(list, -1);
  AdvancedPageProc(platform::ParentWindow(list), platform::kMessageCommand,
                   platform::PackCommand(kDetailFade, platform::kNotifyListSelectionChanged),
                   reinterpret_cast<std::intptr_t>(list));
  EXPECT_EQ(AdvancedSettings.objectDetailFade, 0);
}

TEST_F(AdvancedSheetTest, OnlyTheSelectionChangeOfAListCounts) {
  OpenAdvancedSheet();
  AdvancedSettings.shadowQuality = 3;
  platform::WindowHandle list = Control(kShadowQuality);
  // The list now stands on the entry carrying 1 while the field holds 3. A page that acted on any
  // notification of the list would turn the 3 into 1.
  platform::ListSelect(list, 0);
  constexpr std::uintptr_t kDropDown = 7;  // the list opened
  AdvancedPageProc(platform::SheetPageWindow(AdvancedSheet, 0), platform::kMessageCommand,
                   platform::PackCommand(kShadowQuality, kDropDown),
                   reinterpret_cast<std::intptr_t>(list));
  EXPECT_EQ(AdvancedSettings.shadowQuality, 3);
}

// --- the check boxes ---------------------------------------------------------------------

TEST_F(AdvancedSheetTest, CheckBoxesShowTheirFieldsAndAClickTogglesOne) {
  struct Case {
    int id;
    bool AdvancedSettingsRecord::*field;
  };
  const Case boxes[] = {
      {IDC_SHEET_REFLECTIONS, &AdvancedSettingsRecord::screenSpaceReflections},
      {IDC_SHEET_WETNESS, &AdvancedSettingsRecord::wetness},
      {IDC_SHEET_RAIN_OCCLUSION, &AdvancedSettingsRecord::rainOcclusion},
      {IDC_SHEET_MOTION_BLUR, &AdvancedSettingsRecord::motionBlur},
      {IDC_SHEET_LENS_FLARE, &AdvancedSettingsRecord::lensFlare},
  };
  // Two boxes start out set, so the first click is tried as a clearing click as well as a setting
  // one.
  AdvancedSettings.wetness = true;
  AdvancedSettings.lensFlare = true;
  OpenAdvancedSheet();
  for (const Case& box : boxes) {
    SCOPED_TRACE(box.id);
    // The expected states follow from the field as it was before the click, so the loop works for
    // either starting state. The second click brings the field back.
    const bool before = AdvancedSettings.*box.field;
    EXPECT_EQ(platform::IsChecked(Control(box.id)), before);
    host::ClickControl(Control(box.id));
    EXPECT_EQ(AdvancedSettings.*box.field, !before);
    EXPECT_EQ(platform::IsChecked(Control(box.id)), !before);
    host::ClickControl(Control(box.id));
    EXPECT_EQ(AdvancedSettings.*box.field, before);
  }
}

// --- the sliders -------------------------------------------------------------------------

TEST_F(AdvancedSheetTest, SliderRangesComeFromLowAndUltraTimesTen) {
  struct Range {
    int low, high;
  };
  struct Case {
    const char* name;
    std::string low, ultra;
    // The expected ends of the four sliders, as the control reports them after its own 16-bit
    // reading.
    Range actor, item, object, grass;
  };
  // An end is the preset value times ten with the fraction dropped: 2.19 gives 21 and 10.99 gives
  // 109. Grass distances count in thousands, so 3000 gives 30. An absent key gives 0, even if the
  // maximum then lies below the minimum, as in 20 and 0. In the last case 6553.7 becomes 65537,
  // whose low 16 bits are 1, and 9000000 becomes 90000, which leaves 24464.
  const Case cases[] = {
      {"the presets",
       "[LOD]\r\nfLODFadeOutMultActors=1.5\r\nfLODFadeOutMultItems=2.19\r\n"
       "fLODFadeOutMultObjects=3\r\n[Grass]\r\nfGrassStartFadeDistance=3000\r\n",
       "[LOD]\r\nfLODFadeOutMultActors=15.5\r\nfLODFadeOutMultItems=10.99\r\n"
       "fLODFadeOutMultObjects=12\r\n[Grass]\r\nfGrassStartFadeDistance=7000\r\n",
       {15, 155}, {21, 109}, {30, 120}, {30, 70}},
      {"missing files", "", "", {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {"missing keys", "[LOD]\r\nfLODFadeOutMultActors=2\r\n", "[Grass]\r\nfGrassStartFadeDistance=8000\r\n",
       {20, 0}, {0, 0}, {0, 0}, {0, 80}},
      // Ends keep their low 16 bits, which the slider reads as signed.
      {"past 16 bits",
       "[LOD]\r\nfLODFadeOutMultObjects=-2.5\r\n[Grass]\r\nfGrassStartFadeDistance=1000\r\n",
       "[LOD]\r\nfLODFadeOutMultObjects=6553.7\r\n[Grass]\r\nfGrassStartFadeDistance=9000000\r\n",
       {0, 0}, {0, 0}, {-25, 1}, {10, 24464}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    if (each.low.empty() && each.ultra.empty()) {
      host::WriteFile(kInstall + L"Low.ini", "");
      host::WriteFile(kInstall + L"Ultra.ini", "");
    } else {
      PutPresets(each.low, each.ultra);
    }
    // Given back as it was found, as inside a batch, where it names the copy.
    CurrentIniPath = L"C:\\Elsewhere\\other.ini";
    OpenAdvancedSheet();
    EXPECT_EQ(CurrentIniPath, L"C:\\Elsewhere\\other.ini");
    const std::pair<int, Range> sliders[] = {
        {kActor, each.actor}, {kItem, each.item}, {kObject, each.object}, {kGrass, each.grass}};
    for (const auto& [id, range] : sliders) {
      SCOPED_TRACE(id);
      EXPECT_EQ(platform::SliderMinimum(Control(id)), range.low);
      EXPECT_EQ(platform::SliderMaximum(Control(id)), range.high);
      EXPECT_EQ(host::SliderTickFrequency(Control(id)), 0);
    }
    CloseAdvancedSheet();
    RunLoop();
  }
}

TEST_F(AdvancedSheetTest, SlidersShowTheFieldsWithinTheirRangesAndMovesSetThem) {
  // Ranges: actor 15..155, item 20..100, object 30..120, grass 30..70.
  struct Case {
    int id;
    float value;  // the field's value before opening (grass: whole thousands)
    int shown;
    int moveTo;
    float after;
  };
  // Showing multiplies by ten and drops the fraction, so 4.37 stands at 43; moving divides by ten,
  // so 73 becomes 7.3. Grass is kept as an integer, which is why 69 ends up as 6.
  const Case cases[] = {
      {kActor, 5.0f, 50, 73, 7.3f},
      {kActor, 20.0f, 155, 15, 1.5f},  // beyond the range: the nearer end shows
      {kActor, 0.0f, 15, 200, 15.5f},  // a drag stops at the end
      {kItem, 4.37f, 43, 20, 2.0f},
      {kObject, 8.0f, 80, 119, 11.9f},
      {kGrass, 7.0f, 70, 45, 4.0f},    // whole thousands: 4.5 becomes 4
      {kGrass, 1.0f, 30, 69, 6.0f},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.id << " value " << each.value);
    // Only the field under test gets a value. The other three stay 0, below their ranges, and
    // their sliders rest at the low end.
    AdvancedSettings = {};
    AdvancedSettings.actorFade = each.id == kActor ? each.value : 0.0f;
    AdvancedSettings.itemFade = each.id == kItem ? each.value : 0.0f;
    AdvancedSettings.objectFade = each.id == kObject ? each.value : 0.0f;
    AdvancedSettings.grassFade = each.id == kGrass ? static_cast<std::uint32_t>(each.value) : 0;
    // Kept to show that a clamped slider does not write back: an actor fade of 20 is shown at 155,
    // but the record must still say 20 until the drag.
    const AdvancedSettingsRecord before = AdvancedSettings;
    OpenAdvancedSheet();
    EXPECT_EQ(platform::SliderPosition(Control(each.id)), each.shown);
    // Showing changes no field.
    EXPECT_EQ(AdvancedSettings.actorFade, before.actorFade);
    EXPECT_EQ(AdvancedSettings.grassFade, before.grassFade);

    Drag(each.id, each.moveTo);
    // Tenths such as 7.3 have no exact float form, so the fades are compared with a tolerance.
    // Grass, the default branch, is an integer and must match exactly.
    switch (each.id) {
      case kActor: EXPECT_FLOAT_EQ(AdvancedSettings.actorFade, each.after); break;
      case kItem: EXPECT_FLOAT_EQ(AdvancedSettings.itemFade, each.after); break;
      case kObject: EXPECT_FLOAT_EQ(AdvancedSettings.objectFade, each.after); break;
      default: EXPECT_EQ(AdvancedSettings.grassFade, static_cast<std::uint32_t>(each.after));
    }
    CloseAdvancedSheet();
    RunLoop();
  }
}

// --- closing -------------------------------------------------------------------------------

TEST_F(AdvancedSheetTest, OkClosesTheSheetKeepingTheChoicesAndWritingNothing) {
  // The file says 1 and the pick below makes the record 5, so any write by the sheet's OK would
  // change this text.
  host::WriteFile(PrefsIniPath(), "[Display]\r\nuiShadowFilter=1\r\n");
  OpenAdvancedSheet();
  Pick(kShadowQuality, 3);
  PressSheetOk();
  EXPECT_FALSE(AdvancedSheetOpen);
  EXPECT_FALSE(platform::IsWindowShown(AdvancedSheet));
  RunLoop();
  EXPECT_FALSE(platform::SheetLive(AdvancedSheet));
  // AdvancedSheet still holds the old handle after closing. Whether a sheet is open is told by
  // AdvancedSheetOpen, not by the handle being non-null.
  EXPECT_FALSE(host::WindowExists(AdvancedSheet));
  EXPECT_EQ(AdvancedSettings.shadowQuality, 5);
  EXPECT_EQ(host::ReadFile(PrefsIniPath()), std::optional<std::string>("[Display]\r\nuiShadowFilter=1\r\n"));
  // The Options dialog stays.
  EXPECT_TRUE(platform::IsWindowShown(OptionsDialog));
}

// What the Options dialog's OK does afterwards: the choices made on the sheet reach the
// preferences INI and read back as chosen.
TEST_F(AdvancedSheetTest, ChoicesMadeOnTheSheetAreWhatTheDialogsOkWrites) {
  host::WriteFile(PrefsIniPath(), "[Display]\r\nuiShadowFilter=1\r\n");
  // Starts the record from the file, where the shadow quality is 1, so the 5 read back at the end
  // can only stem from the pick.
  ReadAdvancedSettings();
  OpenAdvancedSheet();
  Pick(kShadowQuality, 3);
  Drag(kActor, 73);
  Drag(kGrass, 45);
  PressSheetOk();
  RunLoop();
  EXPECT_FALSE(AdvancedSheetOpen);
  // Opening has read the Low and Ultra presets in between. If the path were left on one of them,
  // the write below would go into a preset file.
  ASSERT_EQ(CurrentIniPath, PrefsIniPath());
  WriteAdvancedSettings();
  // Empties the record, so that the values checked below must have come back from the file.
  AdvancedSettings = {};
  ReadAdvancedSettings();
  EXPECT_EQ(AdvancedSettings.shadowQuality, 5);
  EXPECT_FLOAT_EQ(AdvancedSettings.actorFade, 7.3f);
  EXPECT_EQ(AdvancedSettings.grassFade, 4u);
  // Position 45 became 4 whole thousands in the record, and the file gets the full distance, 4
  // times 1000.
  EXPECT_EQ(ReadIniInt(L"Grass", L"fGrassStartFadeDistance"), 4000);
}

TEST_F(AdvancedSheetTest, TheCloseBoxClosesItAsOkDoes) {
  OpenAdvancedSheet();
  // A sent message is handled before the call returns, so the flag and the hiding can be checked
  // at once; only the window's end waits for the loop.
  platform::SendWindowMessage(AdvancedSheet, platform::kMessageClose, 0, 0);
  EXPECT_FALSE(AdvancedSheetOpen);
  EXPECT_FALSE(platform::IsWindowShown(AdvancedSheet));
  RunLoop();
  EXPECT_FALSE(platform::SheetLive(AdvancedSheet));
}

TEST_F(AdvancedSheetTest, AdvancedTwiceClosesAndThenBuildsANewSheetFromTheRecord) {
  OpenAdvancedSheet();
  platform::WindowHandle first = AdvancedSheet;
  OpenAdvancedSheet();  // open already: nothing happens
  EXPECT_EQ(AdvancedSheet, first);
  // Had the second call filled the lists again, there would be eight entries.
  EXPECT_EQ(platform::ListCount(Control(kShadowQuality)), 4);

  CloseAdvancedSheet();
  EXPECT_FALSE(AdvancedSheetOpen);
  // Changed between closing and opening, so the index 2 seen at the end shows that the new sheet
  // took its selection from the record.
  AdvancedSettings.shadowQuality = 3;
  // Opened again before the loop has run: the old sheet's pages go away later and leave
  // the new sheet open.
  OpenAdvancedSheet();
  RunLoop();
  // The old pages are destroyed while the new sheet is up. Their end must not clear the flag,
  // which by then speaks for the new sheet.
  EXPECT_TRUE(AdvancedSheetOpen);
  EXPECT_TRUE(platform::SheetLive(AdvancedSheet));
  EXPECT_FALSE(host::WindowExists(first));
  EXPECT_EQ(platform::ListCount(Control(kShadowQuality)), 4);
  EXPECT_EQ(Selected(kShadowQuality), 2);
}

TEST_F(AdvancedSheetTest, ClosingTheOptionsDialogTakesTheSheetAlong) {
  OpenAdvancedSheet();
  platform::WindowHandle sheet = AdvancedSheet;
  // Windows destroys owned windows along with their owner, so the sheet is gone without
  // CloseAdvancedSheet and without the loop. The flag therefore has to fall as the sheet is
  // destroyed.
  platform::DestroyWindowNow(OptionsDialog);
  EXPECT_FALSE(AdvancedSheetOpen);
  EXPECT_FALSE(host::WindowExists(sheet));
  CloseAdvancedSheet();  // as the dialog's close does afterwards
  EXPECT_FALSE(AdvancedSheetOpen);
}

// A handle of a sheet closed long ago may by now name another window: it is left alone.
TEST_F(AdvancedSheetTest, ClosingAgainNeverEndsAWindowThatIsNotTheLiveSheet) {
  OpenAdvancedSheet();
  CloseAdvancedSheet();
  RunLoop();
  platform::WindowHandle other = platform::CreateModelessDialog(nullptr, 900, nullptr, nullptr);
  platform::ShowWindowNormally(other);
  AdvancedSheet = other;  // as a reused handle would
  // The handle is non-null and names a real window, but no sheet is open. Closing must therefore
  // not act on the handle alone.
  CloseAdvancedSheet();
  // A close takes full effect only in the loop, so it runs before the window is checked.
  RunLoop();
  EXPECT_TRUE(host::WindowExists(other));
  EXPECT_TRUE(platform::IsWindowShown(other));
  EXPECT_FALSE(AdvancedSheetOpen);
}

// --- a preset while the sheet is open -------------------------------------------------

TEST_F(AdvancedSheetTest, ShowingAgainFollowsTheRecordWhileOpenAndTouchesNothingOnceClosed) {
  OpenAdvancedSheet();
  AdvancedSettings.shadowQuality = 5;
  AdvancedSettings.godraysQuality = 2;
  AdvancedSettings.motionBlur = true;
  AdvancedSettings.actorFade = 10.0f;
  AdvancedSettings.grassFade = 5;
  // Assigning to the record does not reach the controls; this call copies it to them. An actor
  // fade of 10.0 puts the slider at 100 and a grass fade of 5 at 50.
  ShowAdvancedSettings();
  EXPECT_EQ(Selected(kShadowQuality), 3);
  EXPECT_EQ(Selected(kGodrays), 2);
  EXPECT_TRUE(platform::IsChecked(Control(IDC_SHEET_MOTION_BLUR)));
  EXPECT_EQ(platform::SliderPosition(Control(kActor)), 100);
  EXPECT_EQ(platform::SliderPosition(Control(kGrass)), 50);

  CloseAdvancedSheet();
  // The loop has not run yet, so the list still exists and can be read through the handle kept in
  // AdvancedSheetControls.
  platform::WindowHandle list = AdvancedSheetControls.shadowQuality;
  // A refresh would now move the selection to index 0, so the index 3 below proves that there was
  // none.
  AdvancedSettings.shadowQuality = 1;
  ShowAdvancedSettings();
  EXPECT_EQ(platform::ListSelectedIndex(list), 3);  // the closing sheet is left as it was
}

// --- the entry texts --------------------------------------------------------------------

TEST_F(AdvancedSheetTest, EntryTextsByValue) {
  struct Case {
    const wchar_t* (*name)(int);
    int value;
    int text;  // -1: empty
  };
  // LevelName treats every value here other than 1, 2 and 3 as the highest level, so 0, 4 and -1
  // all give text 16. The other two functions answer an unknown value with an empty text.
  const Case cases[] = {
      {LevelName, 1, 12}, {LevelName, 2, 13}, {LevelName, 3, 14}, {LevelName, 5, 16},
      {LevelName, 0, 16}, {LevelName, 4, 16}, {LevelName, -1, 16},
      {DepthOfFieldName, 1, 27}, {DepthOfFieldName, 2, 38}, {DepthOfFieldName, 0, -1},
      {DepthOfFieldName, 3, -1},
      {AmbientOcclusionName, 0, 37}, {AmbientOcclusionName, 1, 63}, {AmbientOcclusionName, 2, 64},
      {AmbientOcclusionName, 3, -1}, {AmbientOcclusionName, -1, -1},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.value << " text " << each.text);
    // Building a std::wstring needs a non-null pointer, so the functions have to return an empty
    // string and not null when they have no text.
    EXPECT_EQ(std::wstring(each.name(each.value)), each.text < 0 ? L"" : Text(each.text));
  }
}

// The preset buttons' texts carry their mnemonics; a list shows the levels without them,
// the Chinese and Japanese bracket with its letter gone whole.
TEST_F(AdvancedSheetTest, LevelNamesLeaveTheButtonsMnemonicsOut) {
  const struct {
    int level;
    const wchar_t* button;
    const wchar_t* entry;
  } cases[] = {{1, L"&Low", L"Low"},        {2, L"\u0421&\u0440\u0435\u0434\u043D\u0435\u0435", L"\u0421\u0440\u0435\u0434\u043D\u0435\u0435"},
               {3, L"\u9AD8(&H)", L"\u9AD8"}, {5, L"R&&D &Ultra", L"R&D Ultra"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    host::SetStringResource(10000 + 1000 * kLanguage + (c.level == 5 ? 16 : 11 + c.level), c.button);
    EXPECT_EQ(std::wstring(LevelName(c.level)), c.entry);
  }
}

}  // namespace
