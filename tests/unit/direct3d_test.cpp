#include "display/direct3d.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"
#include "tests/unit/fixture.h"

namespace {

using Mode = platform::AdapterMode;
// The format whose modes reach the list; a mode given as 23 instead is left out even when its size
// fits.
constexpr std::uint32_t kX8 = platform::kFormatX8R8G8B8;

// The expected classes fit whole-number division by 16 and by 10 or 9. 1366x768 is 16:9 because
// 1366/16 and 768/9 both give 85, though the exact ratio is slightly off. 2560x1080 gives 160
// against 108 and 120, so it is neither.
TEST(AspectClassOf, FollowsTheDivisionRuleWith16x10First) {
  struct Case {
    std::uint32_t width, height;
    AspectClass expected;
  } cases[] = {
      {1920, 1200, Aspect16x10}, {1680, 1050, Aspect16x10}, {1440, 900, Aspect16x10},
      {1280, 800, Aspect16x10},  {1920, 1080, Aspect16x9},  {1600, 900, Aspect16x9},
      {1366, 768, Aspect16x9},   {1360, 768, Aspect16x9},   {1280, 1024, AspectOther},
      {1024, 768, AspectOther},  {2560, 1080, AspectOther},
      // Both tests hold for small sizes: 16:10 wins.
      {0, 0, Aspect16x10},       {15, 8, Aspect16x10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AspectClassOf(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

// A record with equality, so that whole lists can be compared. The first pair is the size offered
// to the player and the second the adapter mode that carries it; they differ when the picture is
// letterboxed. An aspect of 1 is 16:9 and 2 is 16:10.
struct Offered {
  std::int32_t width, height, modeWidth, modeHeight, aspect;
  bool operator==(const Offered& o) const {
    return width == o.width && height == o.height && modeWidth == o.modeWidth &&
           modeHeight == o.modeHeight && aspect == o.aspect;
  }
};

class Direct3D : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    CurrentIniPath = L"C:\\Prefs\\Quorvex4Prefs.ini";
    host::MakeFolders(L"C:\\Prefs\\");
  }
  // Replaces the whole scripted adapter. Call it before OpenDirect3D, and change single settings
  // through host::Adapter() only afterwards, or they are lost with the old script.
  static void Adapter(std::vector<Mode> modes, const std::string& description = "Card") {
    host::ScriptedAdapter adapter;
    adapter.description = description;
    adapter.modes = std::move(modes);
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
  }
  using Offered = ::Offered;
  // Turns the fixed array into a list by reading up to the first record of width 0, which is the
  // end mark. Direct3D should be open, or its entry at hand, unless the test is about its absence.
  static std::vector<Offered> Enumerate(AspectClass selected) {
    DisplayModeRecord records[kDisplayModeRecords];
    // A width of -1 is not the end mark, so an enumeration that forgets to write one runs on
    // through these fillers and is caught below, instead of passing on zeros that happened to be
    // there.
    for (auto& r : records) r = {-1, -1, -1, -1, -1};  // shows what was not written
    EnumerateDisplayModes(selected, records);
    std::vector<Offered> out;
    int i = 0;
    for (; i < kDisplayModeRecords && records[i].width != 0; ++i)
      out.push_back({records[i].width, records[i].height, records[i].modeWidth,
                     records[i].modeHeight, records[i].aspect});
    // Reaching the array's size means no width of 0 was met; the end record has to fit inside the
    // array too.
    EXPECT_LT(i, kDisplayModeRecords) << "no end record";
    return out;
  }
};

// Prints a list so that a failing case shows what came out.
std::string Show(const std::vector<Offered>& list) {
  std::string s;
  for (const auto& o : list)
    s += "{" + std::to_string(o.width) + "," + std::to_string(o.height) + "," +
         std::to_string(o.modeWidth) + "," + std::to_string(o.modeHeight) + "," +
         std::to_string(o.aspect) + "} ";
  return s;
}

TEST_F(Direct3D, EnumeratesModesByTheDesktopAndTheSelectedClass) {
  struct Case {
    const char* name;
    int desktopWidth, desktopHeight;
    AspectClass selected;
    std::vector<Mode> modes;
    std::vector<Offered> expected;
  } cases[] = {
      {"other desktop, other selected: nothing", 1280, 1024, AspectOther,
       {{1280, 1024, 60, kX8}, {1024, 768, 60, kX8}}, {}},
      {"16:9 desktop, 16:10 selected: every letterbox is too tall", 1920, 1080, Aspect16x10,
       {{1280, 720, 60, kX8}, {1600, 900, 60, kX8}, {1920, 1080, 60, kX8}}, {}},
      {"16:10 desktop, 16:9 selected: letterboxed, reverse adapter order", 1920, 1200,
       Aspect16x9,
       {{1440, 900, 60, kX8}, {1680, 1050, 60, kX8}, {1920, 1200, 60, kX8}},
       {{1920, 1080, 1920, 1200, 1}, {1680, 945, 1680, 1050, 1}, {1440, 810, 1440, 900, 1}}},
      {"16:9 desktop, other selected: the desktop's class", 1920, 1080, AspectOther,
       {{1280, 720, 60, kX8}, {1920, 1080, 60, kX8}},
       {{1920, 1080, 1920, 1080, 1}, {1280, 720, 1280, 720, 1}}},
      {"refresh rates of one size give one record", 1920, 1080, Aspect16x9,
       {{1600, 900, 60, kX8}, {1600, 900, 100, kX8}, {1600, 900, 144, kX8}},
       {{1600, 900, 1600, 900, 1}}},
      {"a size that comes back later is a record again", 1920, 1080, Aspect16x9,
       {{1600, 900, 60, kX8}, {1920, 1080, 60, kX8}, {1600, 900, 100, kX8}},
       {{1600, 900, 1600, 900, 1}, {1920, 1080, 1920, 1080, 1}, {1600, 900, 1600, 900, 1}}},
      {"other class and narrow modes are skipped", 1920, 1200, Aspect16x10,
       {{1600, 1024, 60, kX8}, {600, 375, 60, kX8}, {1680, 1050, 60, kX8}, {0, 0, 60, kX8}},
       {{1680, 1050, 1680, 1050, 2}}},
      {"modes of another format are skipped", 1920, 1080, Aspect16x9,
       {{1280, 720, 60, 23}, {1920, 1080, 60, kX8}}, {{1920, 1080, 1920, 1080, 1}}},
      // 4:3 desktop: other-class modes only within 0.01 of its ratio; 16:9 ones differ.
      {"an other desktop keeps modes of its ratio", 1024, 768, Aspect16x9,
       {{1280, 1024, 60, kX8}, {800, 600, 60, kX8}, {1600, 1200, 60, kX8}, {1280, 720, 60, kX8}},
       {{1600, 900, 1600, 1200, 1}, {800, 450, 800, 600, 1}}},
      // 1368 x 0.5625 = 769.5 fits in 855: only its fraction keeps it out; 1376 x 0.5625
      // = 774 exactly.
      {"a letterbox height with a fraction is skipped", 1920, 1200, Aspect16x9,
       {{1368, 855, 60, kX8}, {1376, 860, 60, kX8}}, {{1376, 774, 1376, 860, 1}}},
      {"widths of 65535 do not overflow", 65535, 36863, Aspect16x9,
       {{65535, 36863, 60, kX8}}, {{65535, 36863, 65535, 36863, 1}}},
      {"no modes", 1920, 1080, Aspect16x9, {}, {}},
  };
  for (const Case& c : cases) {
    host::SetDesktopSize(c.desktopWidth, c.desktopHeight);
    Adapter(c.modes);
    OpenDirect3D();
    const auto got = Enumerate(c.selected);
    EXPECT_EQ(got, c.expected) << c.name << ": " << Show(got);
    CloseDirect3D();
  }
}

TEST_F(Direct3D, AFailingModeIsSkippedAlone) {
  host::SetDesktopSize(1920, 1080);
  Adapter({{1280, 720, 60, kX8}, {1600, 900, 60, kX8}, {1920, 1080, 60, kX8}});
  // The index counts from zero, so 1600x900 fails. The modes on both sides of it must still be
  // listed, which shows that a failure skips one mode and does not end the loop.
  host::Adapter().failingModes = {1};
  OpenDirect3D();
  EXPECT_EQ(Enumerate(Aspect16x9),
            (std::vector<Offered>{{1920, 1080, 1920, 1080, 1}, {1280, 720, 1280, 720, 1}}));
}

TEST_F(Direct3D, KeepsThe127ModesFoundFirstFromTheEnd) {
  host::SetDesktopSize(1920, 1080);
  std::vector<Mode> modes;
  // Width/16 and height/9 are both 40 + i, so all of these modes are 16:9 and only the room in the
  // array limits the list.
  for (std::uint32_t i = 0; i < 10000; ++i) modes.push_back({640 + 16 * i, 360 + 9 * i, 60, kX8});
  Adapter(modes);
  OpenDirect3D();
  const auto got = Enumerate(Aspect16x9);
  // An assertion that stops the test, because front() and back() need a list that is not empty.
  ASSERT_EQ(got.size(), 127u);
  EXPECT_EQ(got.front().modeWidth, 640 + 16 * 9999);
  // The walk starts at index 9999, so the 127th mode kept is 9999 - 126 = 9873; modes with lower
  // indexes are dropped.
  EXPECT_EQ(got.back().modeWidth, 640 + 16 * (9999 - 126));
}

TEST_F(Direct3D, WithoutAnObjectTheModeListIsEmptyAndNothingCrashes) {
  host::SetDesktopSize(1920, 1080);
  struct Case {
    const char* name;
    host::Direct3DRuntime runtime;
  } cases[] = {
      {"no runtime: no entry to call again", host::Direct3DRuntime::Missing},
      {"no entry", host::Direct3DRuntime::NoEntry},
      {"the runtime refuses", host::Direct3DRuntime::NoObject},
  };
  for (const Case& c : cases) {
    // Three ways to end up without an object. Enumerate still demands an end record here, so an
    // empty list has to be written and not merely left alone.
    host::SetDirect3D(c.runtime, {});
    // A mode that would be listed on this desktop is present, so an empty result comes from the
    // missing object and not from an empty adapter.
    host::Adapter().modes = {{1920, 1080, 60, kX8}};
    OpenDirect3D();
    EXPECT_TRUE(Enumerate(Aspect16x9).empty()) << c.name;
    EXPECT_EQ(DefaultAdapterDescription(), L"") << c.name;
    EXPECT_EQ(DefaultAdapterVendorId(), 0u) << c.name;
    EXPECT_EQ(DefaultAdapterMaxAnisotropy(), 0u) << c.name;
    CloseDirect3D();
  }
}

TEST_F(Direct3D, ANullObjectIsCreatedAgainThroughTheEntry) {
  host::SetDesktopSize(1920, 1080);
  Adapter({{1920, 1080, 60, kX8}});
  OpenDirect3D();
  // Released before the pointer is cleared; otherwise this object would stay alive and the count
  // at the end would be 1.
  platform::ReleaseDirect3D(Direct3DObject);
  Direct3DObject = nullptr;
  // Enumerating with a null pointer has to create the object anew, through the entry that
  // OpenDirect3D left behind.
  EXPECT_EQ(Enumerate(Aspect16x9), (std::vector<Offered>{{1920, 1080, 1920, 1080, 1}}));
  EXPECT_NE(Direct3DObject, nullptr);
  CloseDirect3D();
  // Zero shows that the object made during enumeration is also released by CloseDirect3D.
  EXPECT_EQ(host::Direct3DObjectsLive(), 0);
}

class StoredDevice : public Direct3D {
 protected:
  std::string Prefs() { return host::ReadFile(CurrentIniPath).value_or("<none>"); }
  // Plays one start with the given card and returns whether it counts as new. The check also
  // writes the description to the INI, so a second call with the same text normally returns false.
  bool Check(const std::string& description) {
    Adapter({}, description);
    OpenDirect3D();
    const bool changed = CheckStoredDevice();
    CloseDirect3D();
    return changed;
  }
};

// The answer and the file are checked apart, because they can differ: an unquoted Radeon is the
// same card, yet its line is rewritten with quotes. Quotes matter since a read drops the blanks
// around a bare value. Each CR or LF in a description becomes one blank, so "A\r\n[Display]" is
// stored as "A  [Display]" on one line.
TEST_F(StoredDevice, ReportsAChangeAndRecordsTheQuotedDescription) {
  struct Case {
    const char* name;
    std::string prefs;  // before
    std::string description;
    bool changed;
    std::string after;
  } cases[] = {
      {"first start: no key", "", "Radeon", true, "[Display]\r\nsD3DDevice=\"Radeon\"\r\n"},
      {"same card", "[Display]\r\nsD3DDevice=\"Radeon\"\r\n", "Radeon", false,
       "[Display]\r\nsD3DDevice=\"Radeon\"\r\n"},
      {"same card stored without quotes", "[Display]\r\nsD3DDevice=Radeon\r\n", "Radeon", false,
       "[Display]\r\nsD3DDevice=\"Radeon\"\r\n"},
      {"other card", "[Display]\r\nsD3DDevice=\"Radeon\"\r\n", "GeForce", true,
       "[Display]\r\nsD3DDevice=\"GeForce\"\r\n"},
      {"case counts", "[Display]\r\nsD3DDevice=\"radeon\"\r\n", "Radeon", true,
       "[Display]\r\nsD3DDevice=\"Radeon\"\r\n"},
      {"blanks are kept by the quotes", "[Display]\r\nsD3DDevice=\" Radeon \"\r\n", " Radeon ",
       false, "[Display]\r\nsD3DDevice=\" Radeon \"\r\n"},
      {"stored without quotes loses its blanks", "[Display]\r\nsD3DDevice= Radeon \r\n",
       " Radeon ", true, "[Display]\r\nsD3DDevice=\" Radeon \"\r\n"},
      {"quotes inside the description", "[Display]\r\nsD3DDevice=\"a\"b\"\r\n", "a\"b", false,
       "[Display]\r\nsD3DDevice=\"a\"b\"\r\n"},
      {"8-bit bytes read back equal", "[Display]\r\nsD3DDevice=\"Caf\xE9 \x80\x81\"\r\n",
       "Caf\xE9 \x80\x81", false, "[Display]\r\nsD3DDevice=\"Caf\xE9 \x80\x81\"\r\n"},
      {"no description", "[Display]\r\nsD3DDevice=\"Radeon\"\r\n", "", true,
       "[Display]\r\nsD3DDevice=\"\"\r\n"},
      {"a line break cannot start a key of its own", "", "A\r\n[Display]\nx=1", true,
       "[Display]\r\nsD3DDevice=\"A  [Display] x=1\"\r\n"},
  };
  for (const Case& c : cases) {
    host::WriteFile(CurrentIniPath, c.prefs);
    EXPECT_EQ(Check(c.description), c.changed) << c.name;
    EXPECT_EQ(Prefs(), c.after) << c.name;
  }
}

// Only part of a long quoted value comes back from a read, so comparing it with the full
// description would report a new card at each start. The comparison has to be made on what a read
// can return.
TEST_F(StoredDevice, ALongDescriptionIsDetectedOnceAsAnyOther) {
  for (std::size_t length : {258u, 259u, 260u, 300u, 511u, 512u, 600u}) {
    host::WriteFile(CurrentIniPath, "");
    std::string description(length, 'x');
    // Distinct first and last characters make a lost or shifted end visible among the x's.
    description.front() = '<';
    description.back() = '>';
    EXPECT_TRUE(Check(description)) << length;
    EXPECT_FALSE(Check(description)) << length << ": the second start detects again";
    // A description that differs beyond what the file keeps is the same card to it.
    std::string other = description;
    other.back() = ']';
    // The results fit a read of 259 characters, opening quote included, which leaves 258 of the
    // description. At length 258 the changed last character is still read and counts as a new
    // card; at 259 it is cut off and goes unnoticed.
    EXPECT_EQ(Check(other), length <= 258) << length;
  }
}

TEST_F(StoredDevice, TheRuntimeGivesAtMost512BytesWithoutATerminator) {
  host::WriteFile(CurrentIniPath, "");
  Adapter({}, std::string(700, 'z'));
  OpenDirect3D();
  // The description fills its 512-byte field completely, so the reader has to stop at the field's
  // end and cannot rely on a zero byte.
  EXPECT_EQ(DefaultAdapterDescription(), std::wstring(512, L'z'));
  CloseDirect3D();
}

TEST_F(StoredDevice, WidensEachByteToOneCharacterOfTheAnsiCodePage) {
  Adapter({}, std::string("A\x80\x81\x9F\xA0\xE9\xFF"));
  OpenDirect3D();
  // Seven bytes give seven characters. 0x80 becomes U+20AC and 0x9F becomes U+0178, while 0x81
  // passes through as U+0081 and is not replaced or dropped, so such bytes can be written back
  // unchanged.
  EXPECT_EQ(DefaultAdapterDescription(), std::wstring(L"A\u20AC\u0081\u0178\u00A0\u00E9\u00FF"));
  CloseDirect3D();
}

TEST_F(StoredDevice, AFailingIdentifierGivesAnEmptyDescription) {
  // The stored value is empty as well, so the empty description of a failed query equals it and no
  // change is reported.
  host::WriteFile(CurrentIniPath, "[Display]\r\nsD3DDevice=\"\"\r\n");
  Adapter({}, "Radeon");
  host::Adapter().identifierFails = true;
  // Set so that the 0 expected below can only come from the failed query.
  host::Adapter().vendorId = 0x1002;
  OpenDirect3D();
  EXPECT_EQ(DefaultAdapterVendorId(), 0u);
  EXPECT_FALSE(CheckStoredDevice());
  CloseDirect3D();
}

// The stored value as a read gives it back is the same card, without the batch a new
// card's record takes; a new card that cannot be recorded (a read-only file, a full disk)
// is no new card, since its detection could be saved no more than the card.
TEST_F(StoredDevice, ALongDescriptionIsTheSameCardAsFarAsAReadGoesAndAnUnrecordedOneIsNone) {
  std::string description(300, 'x');
  description.front() = '<';
  std::string other = description;
  other[100] = 'y';
  // Stored texts of 258 characters or more agree with the 300-character description as far as a
  // read goes. At 257 the closing quote is still read, so the value is complete and shorter: a new
  // card. A different character at index 100 lies well inside what is read.
  const struct {
    std::string stored;
    bool newCard;
  } cases[] = {
      {description.substr(0, 259), false}, {description.substr(0, 258), false},
      {description.substr(0, 300), false}, {description.substr(0, 257), true},
      {other.substr(0, 259), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.size());
    const std::string prefs = "[Display]\r\nsD3DDevice=\"" + c.stored + "\"\r\n";
    host::WriteFile(CurrentIniPath, prefs);
    host::FailPlatformWrite(0);
    const int writesBefore = host::PlatformWrites();
    host::SetFailedWrite(host::FailedWrite::KeepsFile);
    // The next write fails and leaves the file as it was.
    host::FailPlatformWrite(1);
    // Holds for the new cards too: without a record the answer is false, or detection would run
    // again at each start.
    EXPECT_FALSE(Check(description)) << "nothing could be recorded";
    EXPECT_EQ(Prefs(), prefs);
    EXPECT_EQ(host::PlatformWrites() - writesBefore, 1) << "one write, in place or the copy";
    EXPECT_FALSE(platform::PathExists(IniCopyPath(CurrentIniPath)));

    // Zero lets writes through again. The file still holds the stored text, so the same start is
    // now repeated with a working disk.
    host::FailPlatformWrite(0);
    EXPECT_EQ(Check(description), c.newCard);
    EXPECT_FALSE(Check(description)) << "recorded: the next start finds the same card";
  }
}

}  // namespace
