// The four lists of the Options dialog: their entries, the selections and the
// corrections of the size and the anisotropy level.
#include <cwchar>

#include "tests/unit/options_fixture.h"

namespace {

using ResolutionLists = OptionsTest;

// 1280x1024 belongs to neither entry, yet the list selects 0, the 16:9 one, rather than showing
// nothing.
TEST_F(ResolutionLists, AspectListHasItsTwoEntriesAndShowsOtherAs16x9) {
  struct Case {
    WxH stored;
    int selected;
  };
  const Case cases[] = {{{1280, 720}, 0}, {{1280, 800}, 1}, {{1280, 1024}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.first);
    Store({c.stored.first, c.stored.second, false});
    Open();
    EXPECT_EQ(Entries(kAspectListId), (EntryList{L"16:9 Widescreen", L"16:10 Widescreen"}));
    EXPECT_EQ(Selected(kAspectListId), c.selected);
    // Closes the dialog, so the next case opens it anew from its own stored values.
    Click(kOptionsCancelId);
  }
}

TEST_F(ResolutionLists, WindowedEntriesAreTheTablesEntriesThatFitOnTheDesktop) {
  struct Case {
    WxH desktop;
    WxH stored;  // its aspect class chooses the table
    EntryList entries;
  };
  // An entry must fit in both directions. On 1920x1199 the entry 1920x1200 fails by one line of
  // height; on 1279x1080 the entry 1280x720 fails by one column, which leaves only 800x450. On
  // 640x480 nothing fits and the list is empty.
  const Case cases[] = {
      {{1920, 1080}, {1280, 720}, {L"800x450", L"1280x720", L"1440x810", L"1920x1080"}},
      {{1366, 768}, {1280, 720}, {L"800x450", L"1280x720"}},
      {{1920, 1080}, {1280, 800}, {L"800x500", L"1024x640", L"1280x800", L"1440x900", L"1680x1050"}},
      {{3840, 2160}, {1280, 720},
       {L"800x450", L"1280x720", L"1440x810", L"1920x1080", L"2560x1440", L"3840x2160"}},
      {{2560, 1600}, {1280, 800},
       {L"800x500", L"1024x640", L"1280x800", L"1440x900", L"1680x1050", L"1920x1200", L"2560x1600"}},
      // Wide enough but not high enough, and the other way round.
      {{1920, 1199}, {1280, 800}, {L"800x500", L"1024x640", L"1280x800", L"1440x900", L"1680x1050"}},
      {{1279, 1080}, {1280, 720}, {L"800x450"}},
      {{640, 480}, {1280, 720}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktop.first << "x" << c.desktop.second << " "
                                    << c.stored.first << "x" << c.stored.second);
    // The desktop and the stored size must both be in place before Open, which fills the list from
    // them.
    host::SetDesktopSize(c.desktop.first, c.desktop.second);
    Store({c.stored.first, c.stored.second, false});
    Open();
    EXPECT_EQ(Entries(kResolutionListId), c.entries);
    Click(kOptionsCancelId);
  }
}

TEST_F(ResolutionLists, TheCurrentSizeSelectsTheFirstEntryBeginningWithIt) {
  struct Case {
    WxH stored;
    WxH size;  // after the correction
    int selected;
  };
  // When no entry matches, the first one is selected and its size is written back to the settings,
  // so 1600x900 becomes 800x450. With an empty list there is nothing to take over: the selection
  // is -1 and the size stays.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}, 1},
      {{1600, 900}, {800, 450}, 0},    // no entry: the first one
      {{1280, 1024}, {1280, 1024}, -1},  // aspect other: no entries, the size stays
      {{0, 0}, {800, 500}, 0},         // 0 by 0 is 16:10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored.first << "x" << c.stored.second);
    Store({c.stored.first, c.stored.second, false});
    Open();
    EXPECT_EQ(Size(), c.size);
    EXPECT_EQ(Selected(kResolutionListId), c.selected);
    Click(kOptionsCancelId);
  }
  // 800 by 45 is no 16:9 size, but the text is the beginning of the entry 800x450.
  Store({1280, 720, false});
  Open();
  // Set while the dialog is open, so the correction seen below is the work of
  // RefreshOptionsControls alone. "800x45" selects "800x450", and the height then changes from 45
  // to 450.
  DisplaySettings.width = 800;
  DisplaySettings.height = 45;
  RefreshOptionsControls();
  EXPECT_EQ(Selected(kResolutionListId), 0);
  EXPECT_EQ(Size(), (WxH{800, 450}));
}

TEST_F(ResolutionLists, AntiAliasingEntriesCarryTheirNumbersAndSelectTheStoredOne) {
  struct Case {
    const char* stored;
    int selected;
  };
  const Case cases[] = {{"", 0}, {"FXAA", 1}, {"TAA", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store({1280, 720, false, false, c.stored});
    Open();
    EXPECT_EQ(Entries(kAntiAliasingListId),
              (EntryList{L"Off (best performance)", L"FXAA (low)", L"TAA (best quality)"}));
    // The attached number is the value the settings hold for that entry: 0 off, 1 FXAA, 2 TAA.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::ListItemData(AntiAliasingList, i), i);
    EXPECT_EQ(Selected(kAntiAliasingListId), c.selected);
    Click(kOptionsCancelId);
  }
  // A number without an entry shows off; the number itself is left alone.
  Store({1280, 720, false});
  Open();
  // Unlike the size and the anisotropy level, an unknown number here is shown as the first entry
  // but not corrected.
  DisplaySettings.antiAliasing = 7;
  RefreshOptionsControls();
  EXPECT_EQ(Selected(kAntiAliasingListId), 0);
  EXPECT_EQ(DisplaySettings.antiAliasing, 7);
}

// The candidates are 2 and then the multiples of 4 up to 60. A stored level above the highest
// supported one is lowered to it first: with a maximum of 15, a stored 16 becomes 12, the entry at
// index 4. A level that still has no entry, such as 6, selects off and is stored as 1.
TEST_F(ResolutionLists, AnisotropyOffersTheSupportedLevelsAndCorrectsTheStoredOne) {
  struct Case {
    std::uint32_t adapterMax;
    std::uint32_t stored;
    EntryList levels;  // after off
    int selected;
    std::uint32_t corrected;
  };
  const Case cases[] = {
      {16, 16, {L"2x", L"4x", L"8x", L"12x", L"16x"}, 5, 16},
      {8, 8, {L"2x", L"4x", L"8x"}, 3, 8},
      {1, 1, {}, 0, 1},
      {16, 6, {L"2x", L"4x", L"8x", L"12x", L"16x"}, 0, 1},   // no entry begins with "6x"
      {16, 32, {L"2x", L"4x", L"8x", L"12x", L"16x"}, 5, 16},  // lowered to the highest
      {16, 0, {L"2x", L"4x", L"8x", L"12x", L"16x"}, 0, 1},
      {1, 4, {}, 0, 1},  // nothing supported: lowered to 0, shown as off
      {15, 16, {L"2x", L"4x", L"8x", L"12x"}, 4, 12},
      {64, 60, {L"2x", L"4x", L"8x", L"12x", L"16x", L"20x", L"24x", L"28x", L"32x", L"36x",
                L"40x", L"44x", L"48x", L"52x", L"56x", L"60x"}, 16, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "max " << c.adapterMax << " stored " << c.stored);
    // Set before Open, because the list is filled from the adapter's answers while the dialog
    // opens.
    host::Adapter().maxAnisotropy = c.adapterMax;
    Store({1280, 720, false, false, "", c.stored});
    Open();
    // Off is present even when the adapter supports no level, so the list is never empty and index
    // 0 can always be selected.
    EntryList expected = {L"Off (best performance)"};
    expected.insert(expected.end(), c.levels.begin(), c.levels.end());
    EXPECT_EQ(Entries(kAnisotropyListId), expected);
    EXPECT_EQ(platform::ListItemData(AnisotropyList, 0), 0);  // no number attached
    EXPECT_EQ(Selected(kAnisotropyListId), c.selected);
    EXPECT_EQ(DisplaySettings.maxAnisotropy, c.corrected);
    Click(kOptionsCancelId);
  }
}

TEST_F(ResolutionLists, TheAdapterIsAskedAnewForEveryCandidateLevel) {
  Store({1280, 720, false});
  Open();
  // Opening the dialog has already queried the adapter, so only the difference belongs to the call
  // below.
  const int before = host::AdapterCapsQueries();
  FillAnisotropyList();
  // One query for 2 and fifteen for the multiples of 4 from 4 to 60.
  EXPECT_EQ(host::AdapterCapsQueries() - before, 16);  // 2, 4, 8, 12, ..., 60
}

// The suffix of another block begins with a blank: the prefix carries it too.
TEST_F(ResolutionLists, TheAnisotropySuffixIsThatOfThePlayersLanguage) {
  SetTexts(3);
  LanguageIndex = 3;
  Store({1280, 720, false, false, "", 8});
  Open();
  EXPECT_EQ(SelectedText(kAnisotropyListId), L"8" + TextOf(3, 24));
  // Had the prefix been built with another suffix, no entry would have matched and the level would
  // have been corrected to 1.
  EXPECT_EQ(DisplaySettings.maxAnisotropy, 8u);
}

// Full screen both clears and disables the borderless box, even when the setting itself is on, as
// the second case shows. In a window the box is enabled and shows the setting.
TEST_F(ResolutionLists, CheckBoxesShowTheWindowModeAndBorderless) {
  struct Case {
    bool fullScreen, borderless;
    bool windowedMark, borderlessMark, borderlessEnabled;
  };
  const Case cases[] = {
      {true, false, false, false, false},
      {true, true, false, false, false},
      {false, false, true, false, true},
      {false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fullScreen << c.borderless);
    Store({1280, 720, false});
    Open();
    // Changed after opening, so the boxes can only follow through the refresh.
    DisplaySettings.fullScreen = c.fullScreen;
    DisplaySettings.borderless = c.borderless;
    RefreshOptionsControls();
    EXPECT_EQ(Checked(kWindowedBoxId), c.windowedMark);
    EXPECT_EQ(Checked(kBorderlessBoxId), c.borderlessMark);
    EXPECT_EQ(Enabled(kBorderlessBoxId), c.borderlessEnabled);
    Click(kOptionsCancelId);
  }
}

TEST_F(ResolutionLists, WithoutTheDialogNothingIsTouched) {
  // Neither this size nor the level 32 would survive the corrections made with an open dialog, so
  // unchanged values prove that the refresh did nothing.
  DisplaySettings.width = 1234;
  DisplaySettings.height = 567;
  DisplaySettings.maxAnisotropy = 32;
  DisplaySettings.fullScreen = false;
  const auto windows = host::TopLevelWindows();
  RefreshOptionsControls();
  EXPECT_EQ(Size(), (WxH{1234, 567}));
  EXPECT_EQ(DisplaySettings.maxAnisotropy, 32u);
  EXPECT_EQ(host::TopLevelWindows(), windows);
  // The panel has no such control, and the count of a missing list is -1, not 0.
  EXPECT_EQ(platform::ListCount(platform::DialogItem(panel, kResolutionListId)), -1);
}

// The full-screen entries from the records the adapter query gives.
TEST_F(ResolutionLists, FullScreenEntriesAreSortedFilteredAndMarked) {
  // A record holds the size offered, then the size of the mode that carries it, then an aspect
  // number. When the two sizes differ, the entry gets the letterbox mark: 1680x945 inside
  // 1680x1050 becomes "1680x945 [Letterbox]".
  struct Case {
    const char* name;
    std::vector<DisplayModeRecord> records;  // before the terminating record
    EntryList entries;
  };
  // The shape limit is exact: 1920x960 is twice as wide as high and is dropped, while 1919x960
  // stays. A size may appear only once, even if its repeat is letterboxed or stands behind another
  // size of the same width.
  const Case cases[] = {
      {"letterboxed 16:9 on a 16:10 desktop",
       {{1920, 1080, 1920, 1200, 1}, {1680, 945, 1680, 1050, 1}},
       {L"1680x945 [Letterbox]", L"1920x1080 [Letterbox]"}},
      {"below 600 high and below 800 wide",
       {{1024, 576, 1024, 576, 1}, {640, 400, 640, 400, 2}, {1280, 720, 1280, 720, 1}},
       {L"1280x720"}},
      {"sorted by width", 
       {{1920, 1080, 1920, 1080, 1}, {800, 600, 800, 600, 0}, {1280, 720, 1280, 720, 1}},
       {L"800x600", L"1280x720", L"1920x1080"}},
      // Equal widths: the exchanges leave them the other way round.
      {"equal widths", 
       {{1920, 1080, 1920, 1080, 1}, {1920, 1200, 1920, 1200, 2}, {1024, 768, 1024, 768, 0}},
       {L"1024x768", L"1920x1200", L"1920x1080"}},
      {"a repeat right after the same size",
       {{1280, 720, 1280, 720, 1}, {1280, 720, 1280, 720, 1}, {1920, 1080, 1920, 1080, 1}},
       {L"1280x720", L"1920x1080"}},
      // An adapter need not list a size's refresh rates next to each other.
      {"a size again after another of its width",
       {{1920, 1080, 1920, 1080, 1}, {1920, 1085, 1920, 1085, 1}, {1920, 1080, 1920, 1080, 1}},
       {L"1920x1080", L"1920x1085"}},
      {"the same size offered plain and letterboxed: the first one stays",
       {{1920, 1080, 1920, 1080, 1}, {1920, 1080, 1920, 1200, 1}},
       {L"1920x1080"}},
      {"twice as wide as high or more",
       {{1920, 960, 1920, 960, 0}, {1919, 960, 1919, 960, 0}, {2560, 1080, 2560, 1080, 0}},
       {L"1919x960"}},
      {"the list ends at a width of 0 or less",
       {{1280, 720, 1280, 720, 1}, {-5, 600, -5, 600, 0}, {1920, 1080, 1920, 1080, 1}},
       {L"1280x720"}},
      {"no records", {}, {}},
  };
  Store({1280, 720, false});
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zeroes matter: the first record not overwritten by the copy has width 0 and ends the
    // list. A case may therefore hold at most kDisplayModeRecords - 1 records if it is to have an
    // end.
    DisplayModeRecord records[kDisplayModeRecords] = {};
    std::copy(c.records.begin(), c.records.end(), records);
    // The dialog stays open for all cases, so the entries of the last one have to go first.
    platform::ListClear(ResolutionList);
    AddDisplayModeEntries(ResolutionList, records);
    EXPECT_EQ(Entries(kResolutionListId), c.entries);
  }
}

// With no record of width 0 in the array, only its length can stop the reading; going on would
// read past its end.
TEST_F(ResolutionLists, AFullArrayWithoutItsEndIsReadNoFurther) {
  Store({1280, 720, false});
  Open();
  DisplayModeRecord records[kDisplayModeRecords];
  // Each record passes the filters: the widths are distinct and rise by 8, the height is above
  // 600, and even the widest, 1816, is less than twice 1000. So no entry may be missing.
  for (int i = 0; i < kDisplayModeRecords; ++i) records[i] = {800 + 8 * i, 1000, 800 + 8 * i, 1000, 0};
  platform::ListClear(ResolutionList);
  AddDisplayModeEntries(ResolutionList, records);
  const auto entries = Entries(kResolutionListId);
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kDisplayModeRecords));
  EXPECT_EQ(entries.front(), L"800x1000");
  // 1816 is 800 + 8 * 127, the width of the 128th and last record.
  EXPECT_EQ(entries.back(), L"1816x1000");
}

}  // namespace
