// Direct3D 9, the display devices and the one-message peek: the same cases on the
// stand-in and on Windows (Wine's own d3d9 there). Shapes and invariants, not values.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/direct3d.h"
#include "platform/display_devices.h"
#include "platform/graphics_adapters.h"
#include "platform/testenv.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace {

// Loads the library, finds its entry point and creates the Direct3D object, each step needing the
// one before. The cases work on the object, and TearDown gives everything back in reverse order.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    testenv::UseMachineGraphics();
    module = platform::LoadDirect3DLibrary();
    ASSERT_NE(module, nullptr);
    entry = platform::FindDirect3DCreate(module);
    ASSERT_NE(entry, nullptr);
    object = platform::CreateDirect3D(entry, platform::kDirect3DSdkVersion);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp failed, so the object may be null. It goes before
    // the library, because its code lives there.
    if (object) platform::ReleaseDirect3D(object);
    platform::FreeDirect3DLibrary(module);
  }
  platform::ModuleHandle module = nullptr;
  platform::Direct3DEntry entry = nullptr;
  platform::Direct3DHandle object = nullptr;
};

TEST_F(Graphics, TheDefaultAdapterHasADescriptionAndAVendor) {
  std::string description = "stale";
  // A marker value: a call that reports success without writing the vendor is caught below.
  std::uint32_t vendor = 0xFFFFFFFF;
  ASSERT_TRUE(platform::AdapterIdentifier(object, description, vendor));
  EXPECT_FALSE(description.empty());
  EXPECT_LE(description.size(), 512u);
  // The text has to end at its terminator; a fixed-size buffer copied whole would bring NULs
  // along.
  EXPECT_EQ(description.find('\0'), std::string::npos);
  EXPECT_NE(vendor, 0xFFFFFFFFu);
  // Asked twice, the same answer: the stored device depends on it.
  std::string again;
  std::uint32_t vendorAgain = 0;
  ASSERT_TRUE(platform::AdapterIdentifier(object, again, vendorAgain));
  EXPECT_EQ(again, description);
  EXPECT_EQ(vendorAgain, vendor);
}

TEST_F(Graphics, ModesOfX8R8G8B8ComeBackInFormatWithOneRunPerSize) {
  const std::uint32_t count = platform::AdapterModeCount(object, platform::kFormatX8R8G8B8);
  ASSERT_GE(count, 1u);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // sizes, one per run
  for (std::uint32_t index = 0; index < count; ++index) {
    platform::AdapterMode mode;
    // Negative results are failures, as with an HRESULT. ASSERT stops here, so the fields of a
    // mode that was not filled in are never compared.
    ASSERT_GE(platform::EnumAdapterMode(object, platform::kFormatX8R8G8B8, index, mode), 0)
        << index;
    EXPECT_EQ(mode.format, platform::kFormatX8R8G8B8) << index;
    EXPECT_GT(mode.width, 0u) << index;
    EXPECT_GT(mode.height, 0u) << index;
    // A run starts whenever the size differs from the one before: 800x600, 800x600, 1024x768 gives
    // two runs.
    if (runs.empty() || runs.back() != std::make_pair(mode.width, mode.height))
      runs.emplace_back(mode.width, mode.height);
  }
  // The refresh rates of one size stand next to each other: no size starts a second run.
  std::set<std::pair<std::uint32_t, std::uint32_t>> distinct(runs.begin(), runs.end());
  // If 800x600 came back after 1024x768 there would be three runs but only two distinct sizes.
  EXPECT_EQ(distinct.size(), runs.size());

  // The index equal to count is the first one past the end. The ones filled in beforehand show
  // that the failed call clears the mode.
  platform::AdapterMode past{1, 1, 1, 1};
  EXPECT_LT(platform::EnumAdapterMode(object, platform::kFormatX8R8G8B8, count, past), 0);
  EXPECT_EQ(past.width, 0u);
}

TEST_F(Graphics, TheHardwareDeviceReportsAnAnisotropy) {
  std::uint32_t maxAnisotropy = 0;
  ASSERT_TRUE(platform::AdapterMaxAnisotropy(object, maxAnisotropy));
  EXPECT_GE(maxAnisotropy, 1u);
}

TEST_F(Graphics, TheRuntimeLoadsAgainAfterItWasFreed) {
  platform::ReleaseDirect3D(object);
  // Cleared at once, because a failed ASSERT below leaves the case early and TearDown would
  // release the same object a second time.
  object = nullptr;
  platform::FreeDirect3DLibrary(module);
  module = platform::LoadDirect3DLibrary();
  ASSERT_NE(module, nullptr);
  entry = platform::FindDirect3DCreate(module);
  ASSERT_NE(entry, nullptr);
  object = platform::CreateDirect3D(entry, platform::kDirect3DSdkVersion);
  EXPECT_NE(object, nullptr);
}

TEST(DisplayDevices, AListEndingInOnePrimaryDeviceWithAName) {
  testenv::Fresh();
  testenv::UseMachineGraphics();
  int primaries = 0;
  std::uint32_t index = 0;
  platform::DisplayDevice device;
  // The loop ends at the first index without a device, so index is then the number of devices; the
  // limit of 64 keeps a list without an end from hanging the test.
  for (; index < 64 && platform::EnumDisplayDevice(index, device); ++index) {
    if (device.stateFlags & platform::kDisplayDevicePrimary) {
      ++primaries;
      EXPECT_FALSE(device.deviceString.empty());
    }
  }
  EXPECT_GE(index, 1u);
  EXPECT_LT(index, 64u) << "the list never ends";
  EXPECT_EQ(primaries, 1);
  device.deviceString = L"stale";
  // Asks again for the index that ended the loop: the failure has to repeat, and it has to clear
  // the old text.
  EXPECT_FALSE(platform::EnumDisplayDevice(index, device));
  EXPECT_TRUE(device.deviceString.empty());
}

// Windows lists its basic renderer at least; Wine the one card its settings describe.
TEST(GraphicsAdapters, EveryListedAdapterIsDescribedAndTheListIsTheSameTwice) {
  testenv::Fresh();
  testenv::UseMachineGraphics();
  std::vector<platform::GraphicsAdapter> adapters{platform::GraphicsAdapter{}};
  ASSERT_TRUE(platform::ListGraphicsAdapters(adapters));
  ASSERT_FALSE(adapters.empty());
  for (const platform::GraphicsAdapter& adapter : adapters) {
    EXPECT_TRUE(adapter.readable);
    EXPECT_FALSE(adapter.description.empty());
    EXPECT_LE(adapter.description.size(), 128u);
    EXPECT_EQ(adapter.description.find(L'\0'), std::wstring::npos);
    EXPECT_NE(adapter.vendorId, 0u);
  }
  std::vector<platform::GraphicsAdapter> again;
  ASSERT_TRUE(platform::ListGraphicsAdapters(again));
  ASSERT_EQ(again.size(), adapters.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].description, adapters[i].description) << i;
    EXPECT_EQ(again[i].vendorId, adapters[i].vendorId) << i;
    EXPECT_EQ(again[i].dedicatedVideoMemory, adapters[i].dedicatedVideoMemory) << i;
  }
}

// Under Wine the card comes from its Direct3D settings, read again at each listing.
TEST(GraphicsAdapters, TheCardTheSettingsDescribe) {
  testenv::Fresh();
  struct Card {
    std::uint32_t vendor, device, megabytes;
  };
  for (const Card& card : {Card{0x1002, 0x73BF, 16384}, Card{0x10DE, 0x1C82, 2048}}) {
    if (!testenv::DescribeCard(card.vendor, card.device, card.megabytes))
      GTEST_SKIP() << "Windows lists the machine's own cards";
    std::vector<platform::GraphicsAdapter> adapters;
    ASSERT_TRUE(platform::ListGraphicsAdapters(adapters));
    int hardware = 0;
    for (const platform::GraphicsAdapter& adapter : adapters) {
      if (adapter.software || adapter.vendorId == 0x1414) continue;
      ++hardware;
      EXPECT_EQ(adapter.vendorId, card.vendor);
      EXPECT_EQ(adapter.deviceId, card.device);
      EXPECT_EQ(adapter.dedicatedVideoMemory, std::uint64_t{card.megabytes} << 20);
    }
    EXPECT_EQ(hardware, 1) << std::hex << card.vendor;
  }
}

TEST(ScreenMetrics, ThePrimaryScreenIsTheDesktop) {
  testenv::Fresh();
  platform::Rect desktop;
  ASSERT_TRUE(platform::DesktopRect(desktop));
  // Right and bottom lie just outside the rectangle, so the plain difference is the size: 0 to
  // 1920 is 1920 pixels.
  EXPECT_EQ(platform::PrimaryScreenWidth(), desktop.right - desktop.left);
  EXPECT_EQ(platform::PrimaryScreenHeight(), desktop.bottom - desktop.top);
}

// Global because the dialog procedure is a plain function that cannot reach the fixture. Peek's
// SetUp sets it back to zero for each case.
int Delivered = 0;
std::intptr_t Count(platform::WindowHandle, unsigned message, std::uintptr_t, std::intptr_t) {
  // Counts only the message the cases post themselves, so whatever the system sends to the window
  // does not disturb the numbers.
  if (message == platform::kMessageUser + 7) ++Delivered;
  return 0;
}

// Gives each case a window and a queue with nothing waiting. Peeking, dispatching and the quit
// request all work on this thread's queue, so leftovers from one case would change the next.
class Peek : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    window = platform::CreateModelessDialog(testenv::TestModule(), 900, nullptr, Count);
    ASSERT_NE(window, nullptr);
    // Whatever creating the window queued on this thread goes first.
    while (platform::PeekPendingMessage() == platform::PendingMessage::Other)
      platform::DispatchOneMessage();
    Delivered = 0;
  }
  void TearDown() override {
    platform::DestroyWindowNow(window);
    // Ends the quit request where a case left one, so the next case starts without it.
    platform::QueuedMessage message;
    // Looking leaves the quit request in the queue; fetching it is what takes it out.
    if (platform::PeekPendingMessage() == platform::PendingMessage::Quit)
      platform::FetchMessage(message);
  }
  platform::WindowHandle window = nullptr;
};

TEST_F(Peek, NothingWaiting) {
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::None);
  EXPECT_FALSE(platform::DispatchOneMessage());
}

TEST_F(Peek, AQuitRequestIsSeenAndStaysQueued) {
  platform::PostQuit(0);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Quit);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Quit);
  platform::QueuedMessage message;
  // FetchMessage answers false for the quit request, which is how a message loop learns that it
  // should end.
  EXPECT_FALSE(platform::FetchMessage(message));
}

// With two messages and a quit queued, each dispatch must take exactly one: Delivered goes 0, 1,
// 2, and the quit shows only once both messages are gone.
TEST_F(Peek, OneMessageIsDispatchedAndTheQuitComesAfterIt) {
  ASSERT_TRUE(platform::PostWindowMessage(window, platform::kMessageUser + 7, 0, 0));
  ASSERT_TRUE(platform::PostWindowMessage(window, platform::kMessageUser + 7, 0, 0));
  platform::PostQuit(0);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Other);
  EXPECT_EQ(Delivered, 0) << "looking removes nothing";
  EXPECT_TRUE(platform::DispatchOneMessage());
  EXPECT_EQ(Delivered, 1);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Other);
  EXPECT_TRUE(platform::DispatchOneMessage());
  EXPECT_EQ(Delivered, 2);
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Quit);
}

}  // namespace
