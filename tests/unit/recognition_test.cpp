#include "display/recognition.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "tests/card_rows.h"
#include "tests/unit/fixture.h"

namespace {

// The id must be equal as a whole, while a name matches when it contains a row's text, with case
// counting. "AMD Radeon HD 7900 Series" gives 3 with the known id 6798 but 2 with 679A, where only
// the family text is left to match. An empty name still gives 5 with the id 6810.
TEST(MatchGraphicsCard, FirstMatchingRowWinsKnownCardsBeforeFamilies) {
  struct Case {
    const wchar_t* name;
    const wchar_t* deviceId;
    PresetTier tier;
  } cases[] = {
      {L"NVIDIA GeForce GTX 980 Ti", L"17C8", 5},      // not row 2's name; "GTX 980"
      {L"NVIDIA GeForce GTX 1080", L"1B80", 50},
      {L"NVIDIA GeForce GTX 750 Ti", L"1380", 50},
      {L"AMD Radeon HD 7900 Series", L"6798", 3},     // known id before "Radeon HD 7900"
      {L"AMD Radeon HD 7900 Series", L"679A", 2},
      {L"Intel(R) HD Graphics 4600", L"0412", 1},
      {L"Intel HD Graphics", L"0000", 1},
      {L"intel hd graphics", L"0412", 50},            // case counts
      {L"Some Card", L"1401", 5},
      {L"Some Card", L"1401 ", 50},                   // the whole id must be equal
      {L"NVIDIA GeForce GTX TITAN X", L"0000", 5},
      {L"NVIDIA GeForce GTX 660", L"17C2", 5},        // row 1 by its id
      {L"AMD Radeon R9 Fury X", L"7300", 5},
      {L"AMD Radeon R9 200 and R7 300", L"0000", 5},  // two texts: the earlier row
      {L"AMD Radeon R7 300 Series", L"0000", 3},
      {L"AMD Radeon R7 200 Series", L"0000", 2},
      {L"NVIDIA GeForce GT 620", L"0000", 2},
      {L"NVIDIA GeForce GTX 860M", L"0000", 3},
      {L"", L"", 50},
      {L"", L"6810", 5},
  };
  for (const Case& c : cases) {
    // Narrowed character by character for the failure message, which works because the names are
    // plain ASCII.
    const std::wstring name = c.name;
    EXPECT_EQ(MatchGraphicsCard(c.name, c.deviceId), c.tier) << std::string(name.begin(), name.end());
  }
}

// Both tables row by row, as the recognition rules give them: each known card by its name
// and by its id alone, each family's text inside a name that holds no other row's text,
// and the earlier of two family rows of different tiers in one name, whichever comes
// first in the name.
TEST(MatchGraphicsCard, EveryRowOfBothTablesGivesItsTier) {
  for (const KnownCardRow& row : kKnownCardRows) {
    const std::wstring id = row.deviceId;
    SCOPED_TRACE(std::string(id.begin(), id.end()));
    EXPECT_EQ(MatchGraphicsCard(L"Quorvex Test Card", row.deviceId), row.tier);
    if (row.name) {
      EXPECT_EQ(MatchGraphicsCard(row.name, L"0000"), row.tier);
    }
  }
  const auto& families = kCardFamilyRows;
  for (std::size_t i = 0; i < std::size(families); ++i) {
    const std::wstring text = families[i].text;
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(MatchGraphicsCard(L"Vendor " + text + L" Series", L"0000"), families[i].tier);
    for (std::size_t j = i + 1; j < std::size(families); ++j) {
      if (families[j].tier == families[i].tier) continue;
      const std::wstring later = families[j].text;
      EXPECT_EQ(MatchGraphicsCard(text + L" / " + later, L"0000"), families[i].tier)
          << std::string(later.begin(), later.end());
      EXPECT_EQ(MatchGraphicsCard(later + L" / " + text, L"0000"), families[i].tier)
          << std::string(later.begin(), later.end());
    }
  }
}

platform::GraphicsAdapter Adapter(std::uint32_t vendor, std::uint64_t memory,
                                  bool software = false) {
  platform::GraphicsAdapter adapter;
  adapter.description = L"Adapter";
  adapter.vendorId = vendor;
  adapter.dedicatedVideoMemory = memory;
  adapter.software = software;
  return adapter;
}
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t GiB = MiB << 10;

TEST(TierByVideoMemory, TheHardwareAdapterWithTheMostMemoryOfAKnownVendor) {
  platform::GraphicsAdapter unreadable = Adapter(0x10DE, 8 * GiB);
  unreadable.readable = false;
  struct Case {
    const char* what;
    std::vector<platform::GraphicsAdapter> adapters;
    PresetTier tier;
  } cases[] = {
      {"AMD, 16 GiB", {Adapter(0x1002, 16 * GiB)}, 5},
      {"NVIDIA at 3 GiB", {Adapter(0x10DE, 3 * GiB)}, 5},
      {"NVIDIA a byte below 3 GiB", {Adapter(0x10DE, 3 * GiB - 1)}, 3},
      {"Intel at 1.5 GiB", {Adapter(0x8086, 1536 * MiB)}, 3},
      {"Intel a byte below 1.5 GiB", {Adapter(0x8086, 1536 * MiB - 1)}, 2},
      {"AMD at 512 MiB", {Adapter(0x1002, 512 * MiB)}, 2},
      {"AMD a byte below 512 MiB", {Adapter(0x1002, 512 * MiB - 1)}, 1},
      {"Intel, 128 MiB of its own", {Adapter(0x8086, 128 * MiB)}, 1},
      {"no memory of its own", {Adapter(0x8086, 0)}, 1},
      {"a software adapter with more memory", {Adapter(0x10DE, 8 * GiB, true), Adapter(0x1002, GiB)}, 2},
      {"the basic renderer's vendor", {Adapter(0x1414, 8 * GiB), Adapter(0x8086, 128 * MiB)}, 1},
      {"two hardware adapters: the discrete one", {Adapter(0x8086, 128 * MiB), Adapter(0x10DE, 6 * GiB)}, 5},
      {"two: the first when equal", {Adapter(0x15AD, 2 * GiB), Adapter(0x10DE, 2 * GiB)}, 50},
      {"an unknown vendor", {Adapter(0x15AD, 16 * GiB)}, 50},
      {"an unknown vendor with the most memory", {Adapter(0x15AD, 4 * GiB), Adapter(0x10DE, 2 * GiB)}, 50},
      {"an unreadable adapter counts for nothing", {unreadable, Adapter(0x1002, GiB)}, 2},
      {"only software adapters", {Adapter(0x10DE, 8 * GiB, true), Adapter(0x1414, 0)}, 50},
      {"no adapters", {}, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(TierByVideoMemory(c.adapters), c.tier) << c.what;
}

class Recognition : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    host::SetStringResource(10060, L"Detecting");
    host::SetStringResource(10061, L"Will detect");
    // A real window with a handler of its own, so the tests can count which posted messages were
    // delivered.
    MainWindow = platform::CreateModelessDialog(nullptr, 9, nullptr, Handler);
    // The counter is static and would otherwise carry over from the test before.
    Dispatched = 0;
  }
  static std::intptr_t Handler(platform::WindowHandle, unsigned message, std::uintptr_t,
                               std::intptr_t) {
    // Only kMessageUser counts, so other messages the window may get do not disturb the numbers.
    if (message == platform::kMessageUser) ++Dispatched;
    return 0;
  }
  static int Dispatched;
  static platform::DisplayDevice Device(const wchar_t* name, std::uint32_t flags,
                                        const wchar_t* id) {
    return {name, flags, id};
  }
};
int Recognition::Dispatched = 0;

TEST_F(Recognition, AsksFirstWithTheInformationIconOwnedByTheMainWindow) {
  host::SetDisplayDevices({Device(L"NVIDIA GeForce GTX 970", 4, L"PCI\\VEN_10DE&DEV_13C2&SUBSYS")});
  EXPECT_EQ(RecognizeGraphicsCard(), 5);
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  const auto& shown = host::ShownMessages()[0];
  EXPECT_EQ(shown.owner, MainWindow);
  EXPECT_EQ(shown.caption, L"Detecting");
  EXPECT_EQ(shown.text, L"Will detect");
  EXPECT_EQ(shown.flags, platform::kMessageBoxOk | platform::kMessageBoxIconInformation);
}

// "PCI\VEN_10DE&DEV_" is 17 characters long, so the four digits stand at positions 17 to 20 and 21
// characters are the least that hold them all. A shorter id gives a partial or empty text, which
// equals no known id. Flag 4 marks the primary device; without one the first device counts, so the
// Intel card gives 1 although the GTX 980 behind it would give 5.
TEST_F(Recognition, TakesThePrimaryDeviceAndTheFourDigitsAtPosition17) {
  struct Case {
    const char* name;
    std::vector<platform::DisplayDevice> devices;
    PresetTier tier;
  } cases[] = {
      {"the primary device, not the first",
       {Device(L"Intel HD Graphics", 1, L"PCI\\VEN_8086&DEV_0412"),
        Device(L"Unknown", 1 | 4, L"PCI\\VEN_1002&DEV_6798&SUBSYS_0001&REV_00")},
       3},
      {"no primary device: the first",
       {Device(L"Intel HD Graphics", 1, L"PCI\\VEN_8086&DEV_0412"),
        Device(L"GTX 980", 0, L"")},
       1},
      {"no device at all: unrecognised", {}, 50},
      {"an id of 21 characters", {Device(L"X", 4, L"PCI\\VEN_10DE&DEV_1401")}, 5},
      {"an id of 17 characters has no digits", {Device(L"X", 4, L"PCI\\VEN_10DE&DEV_")}, 50},
      {"an id of 18 characters", {Device(L"X", 4, L"PCI\\VEN_10DE&DEV_1")}, 50},
      {"an id of 16 characters", {Device(L"X", 4, L"PCI\\VEN_10DE&DEV")}, 50},
      {"no id", {Device(L"X", 4, L"")}, 50},
      {"a name without the family text", {Device(L"Card", 4, L"ROOT\\BASICDISPLAY\\0000")}, 50},
  };
  for (const Case& c : cases) {
    host::SetDisplayDevices(c.devices);
    EXPECT_EQ(RecognizeGraphicsCard(), c.tier) << c.name;
  }
}

TEST_F(Recognition, APendingQuitRequestAbandonsAndStaysQueued) {
  // This card would give 5, so a result of 0 can only come from the quit.
  host::SetDisplayDevices({Device(L"GTX 980", 4, L"")});
  platform::PostQuit(0);
  EXPECT_EQ(RecognizeGraphicsCard(), 0);
  // The request is noticed before the devices are read.
  EXPECT_EQ(host::DisplayDeviceQueries(), 0);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Quit);
  platform::QueuedMessage message;
  // Fetching returns false for a quit, which confirms that the recognition left the request itself
  // in the queue.
  EXPECT_FALSE(platform::FetchMessage(message));
}

// The box's own loop takes what waits while it is up; after the player's answer, one
// more message at most.
TEST_F(Recognition, DispatchesOneWaitingMessageAtMost) {
  host::SetDisplayDevices({Device(L"GTX 980", 4, L"")});
  // Queued ahead of the two messages, so the box closes while both are still waiting. Posted after
  // them, the box's loop would deliver both.
  host::QueueBoxAnswer();
  platform::PostWindowMessage(MainWindow, platform::kMessageUser, 0, 0);
  platform::PostWindowMessage(MainWindow, platform::kMessageUser, 0, 0);
  EXPECT_EQ(RecognizeGraphicsCard(), 5);
  EXPECT_EQ(Dispatched, 1);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Other);
}

TEST_F(Recognition, AQuitBehindAWaitingMessageDoesNotAbandon) {
  host::SetDisplayDevices({Device(L"GTX 980", 4, L"")});
  // The answer closes the box first. The one message looked at afterwards is then the user
  // message, and the quit behind it goes unseen.
  host::QueueBoxAnswer();
  platform::PostWindowMessage(MainWindow, platform::kMessageUser, 0, 0);
  platform::PostQuit(0);
  EXPECT_EQ(RecognizeGraphicsCard(), 5);
  EXPECT_EQ(Dispatched, 1);
}

// A quit request that comes while the box is up ends it, and stays for the detection.
TEST_F(Recognition, AQuitWhileTheBoxIsUpAbandons) {
  host::SetDisplayDevices({Device(L"GTX 980", 4, L"")});
  // No answer is queued here, so the box's loop delivers this message and then meets the quit.
  platform::PostWindowMessage(MainWindow, platform::kMessageUser, 0, 0);
  platform::PostQuit(0);
  EXPECT_EQ(RecognizeGraphicsCard(), 0);
  EXPECT_EQ(Dispatched, 1) << "the box's loop delivered what waited before the quit";
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Quit);
}

// DXGI is asked only when the tables know no card, and whatever it lacks keeps the
// warning.
TEST_F(Recognition, ACardTheTablesDoNotKnowIsJudgedByDxgi) {
  platform::GraphicsAdapter unreadable;
  unreadable.readable = false;
  struct Case {
    const char* what;
    platform::DisplayDevice device;
    host::Dxgi dxgi;
    std::vector<platform::GraphicsAdapter> adapters;
    PresetTier tier;
    int listings;
  } cases[] = {
      {"a table's card: DXGI is not asked", Device(L"NVIDIA GeForce GTX 970", 4, L""),
       host::Dxgi::Works, {Adapter(0x1002, GiB)}, 5, 0},
      {"a card of today", Device(L"NVIDIA GeForce RTX 4070", 4, L"PCI\\VEN_10DE&DEV_2786"),
       host::Dxgi::Works, {Adapter(0x10DE, 12 * GiB)}, 5, 1},
      {"no DXGI", Device(L"NVIDIA GeForce RTX 4070", 4, L""), host::Dxgi::Missing,
       {Adapter(0x10DE, 12 * GiB)}, 50, 1},
      {"no adapters", Device(L"Card", 4, L""), host::Dxgi::Works, {}, 50, 1},
      {"only an unreadable adapter", Device(L"Card", 4, L""), host::Dxgi::Works, {unreadable}, 50, 1},
      {"a virtual machine's adapter", Device(L"Card", 4, L""), host::Dxgi::Works,
       {Adapter(0x15AD, 128 * MiB)}, 50, 1},
  };
  for (const Case& c : cases) {
    host::SetDisplayDevices({c.device});
    host::SetGraphicsAdapters(c.dxgi, c.adapters);
    const int before = host::GraphicsAdapterListings();
    host::QueueBoxAnswer();
    EXPECT_EQ(RecognizeGraphicsCard(), c.tier) << c.what;
    EXPECT_EQ(host::GraphicsAdapterListings() - before, c.listings) << c.what;
  }
}

TEST_F(Recognition, AQuitRequestAbandonsBeforeDxgiIsAsked) {
  host::SetDisplayDevices({Device(L"Card", 4, L"")});
  host::SetGraphicsAdapters(host::Dxgi::Works, {Adapter(0x1002, 16 * GiB)});
  platform::PostQuit(0);
  EXPECT_EQ(RecognizeGraphicsCard(), 0);
  EXPECT_EQ(host::GraphicsAdapterListings(), 0);
}

class Detection : public Recognition {
 protected:
  void SetUp() override {
    Recognition::SetUp();
    // An empty Low.ini: the preset brings no size or window mode, so only the size rule
    // shows.
    RegisterInstall();
    host::WriteFile(L"C:\\Games\\Q4\\Low.ini", "");
    // A card without an id or a known name gets tier 50 and so the empty Low.ini.
    host::SetDisplayDevices({Device(L"Card", 4, L"")});
  }
};

TEST_F(Detection, ChoosesTheSizeFromTheDesktop) {
  struct Case {
    int desktopWidth, desktopHeight;
    std::int32_t width, height;
    bool fullScreen;
    AspectClass aspect;
  } cases[] = {
      {2560, 1440, 1920, 1080, true, Aspect16x9},
      {2560, 1600, 1920, 1200, true, Aspect16x10},
      {1920, 1080, 1920, 1080, true, Aspect16x9},
      {1280, 1024, 1280, 720, false, AspectOther},
      {1680, 1050, 1680, 1050, true, Aspect16x10},
      {1366, 768, 1366, 768, true, Aspect16x9},
      {1024, 768, 1024, 576, false, AspectOther},
      // A window larger than its desktop becomes the largest 16:9 one it holds; one that
      // fits stays as the rule gives it.
      {2560, 1080, 1920, 1080, false, AspectOther},  // 21:9
      {3440, 1440, 1920, 1200, false, AspectOther},  // 21:9
      {3840, 1080, 1920, 1080, false, AspectOther},  // 32:9
      {5120, 1440, 1920, 1200, false, AspectOther},  // 32:9
      {1920, 800, 1422, 799, false, AspectOther},
      {1600, 600, 1066, 599, false, AspectOther},
  };
  for (const Case& c : cases) {
    DisplaySettings = {};
    DisplaySettings.borderless = true;
    host::SetDesktopSize(c.desktopWidth, c.desktopHeight);
    DetectHardwareDefaults();
    const std::string name = std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight);
    EXPECT_EQ(DisplaySettings.width, c.width) << name;
    EXPECT_EQ(DisplaySettings.height, c.height) << name;
    EXPECT_EQ(DisplaySettings.fullScreen, c.fullScreen) << name;
    EXPECT_EQ(DisplaySettings.aspect, c.aspect) << name;
    EXPECT_TRUE(DisplaySettings.borderless) << name << ": only the size and window mode change";
    if (!DisplaySettings.fullScreen) {
      EXPECT_LE(DisplaySettings.width, c.desktopWidth) << name;
      EXPECT_LE(DisplaySettings.height, c.desktopHeight) << name;
    }
  }
}

TEST_F(Detection, WindowedStaysWindowed) {
  DisplaySettings.fullScreen = false;
  host::SetDesktopSize(1920, 1080);
  DetectHardwareDefaults();
  EXPECT_FALSE(DisplaySettings.fullScreen);
  // A windowed player's 16:10 desktop as large as the window chosen: it fits.
  host::SetDesktopSize(1920, 1200);
  DetectHardwareDefaults();
  EXPECT_EQ(DisplaySettings.width, 1920);
  EXPECT_EQ(DisplaySettings.height, 1200);
}

}  // namespace
