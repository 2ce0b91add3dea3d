// The adapter's display modes (sizes common and odd, in any order, repeated, some of
// another format or failing, and runs of many sizes of one shape) through the Options
// dialog's resolution list, full screen or windowed, on a desktop and with an aspect
// choice the input picks. Checks:
// - the entries come sorted by width, and no entry comes twice;
// - every entry fits the rules: at least 800 by 600, less than twice as wide as high;
//   a plain entry is a mode of the desktop's aspect class (of its ratio, on a desktop
//   that is neither 16:9 nor 16:10) and of the aspect chosen; a letterboxed entry is
//   such a mode of the desktop's class, as wide, cut to the chosen aspect exactly;
// - the entries are those of the first 127 such modes from the end of the adapter's
//   list (one for a run of a size's refresh rates), worked out here from the rules;
// - windowed, the entries are the sizes of the chosen aspect's table that fit on the
//   desktop, in the table's order, and none for an aspect that is neither.
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/direct3d.h"
#include "options/resolution_lists.h"
#include "platform/host/control.h"
#include "platform/windows_ui.h"
#include "resources/resource_ids.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kLetterbox = L" [letterbox]";
constexpr std::uint32_t kX8R8G8B8 = 22;

int ClassOf(std::uint32_t width, std::uint32_t height) {
  if (width / 16 == height / 10) return Aspect16x10;
  if (width / 16 == height / 9) return Aspect16x9;
  return AspectOther;
}

const std::pair<std::uint32_t, std::uint32_t> kSizes[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 1024},
    {1366, 768},  {1440, 900},  {1600, 900},  {1680, 1050}, {1920, 1080}, {1920, 1200},
    {1920, 1085}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3840, 2160}, {600, 375}};

struct Entry {
  std::uint32_t width, height;
  bool letterboxed;
};

bool ParseEntry(const std::wstring& text, Entry& entry) {
  std::wstring rest = text;
  entry.letterboxed = rest.size() > kLetterbox.size() &&
                      rest.compare(rest.size() - kLetterbox.size(), kLetterbox.size(), kLetterbox) == 0;
  if (entry.letterboxed) rest.resize(rest.size() - kLetterbox.size());
  const std::size_t x = rest.find(L'x');
  if (x == 0 || x == std::wstring::npos || x + 1 == rest.size()) return false;
  for (std::size_t i = 0; i < rest.size(); ++i)
    if (i != x && (rest[i] < L'0' || rest[i] > L'9')) return false;
  entry.width = static_cast<std::uint32_t>(std::stoul(rest.substr(0, x)));
  entry.height = static_cast<std::uint32_t>(std::stoul(rest.substr(x + 1)));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  host::SetStringResource(10000 + TEXT_LETTERBOX, kLetterbox);  // the resources outlive a Reset

  auto size16 = [&] { return input.ConsumeIntegralInRange<std::uint32_t>(1, 8192); };
  auto pick = [&](std::uint32_t& width, std::uint32_t& height) {
    if (input.ConsumeIntegralInRange(0, 3) != 0) {
      const auto& known = kSizes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kSizes) - 1)];
      width = known.first, height = known.second;
    } else {
      width = size16(), height = size16();
    }
  };
  std::uint32_t screenWidth, screenHeight;
  pick(screenWidth, screenHeight);
  host::SetDesktopSize(static_cast<int>(screenWidth), static_cast<int>(screenHeight));
  const int selected = input.ConsumeIntegralInRange(0, 2);

  host::ScriptedAdapter adapter;
  const int count = input.ConsumeIntegralInRange(0, 200);
  for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
    platform::AdapterMode mode;
    pick(mode.width, mode.height);
    mode.refreshRate = input.ConsumeIntegralInRange(0, 3) * 30 + 60;
    mode.format = input.ConsumeIntegralInRange(0, 15) == 0 ? 23 : kX8R8G8B8;
    // Now and then a run of many sizes of one shape, more than the list can take.
    if (input.ConsumeIntegralInRange(0, 31) == 0) {
      const int run = input.ConsumeIntegralInRange(1, 400);
      const std::uint32_t step = input.ConsumeIntegralInRange<std::uint32_t>(1, 4);
      const bool tenths = input.ConsumeBool();  // 16:10, else 16:9
      for (int j = 0; j < run; ++j) {
        const std::uint32_t k = 40 + step * static_cast<std::uint32_t>(j);
        adapter.modes.push_back({16 * k, (tenths ? 10 : 9) * k, mode.refreshRate, kX8R8G8B8});
      }
    }
    adapter.modes.push_back(mode);
    if (input.ConsumeIntegralInRange(0, 15) == 0)
      adapter.failingModes.push_back(static_cast<std::uint32_t>(adapter.modes.size() - 1));
  }
  const bool windowed = input.ConsumeIntegralInRange(0, 3) == 0;
  host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
  OpenDirect3D();

  const platform::WindowHandle dialog =
      platform::CreateModelessDialog(nullptr, IDD_OPTIONS, nullptr, nullptr, platform::ControlLook::Plain);
  FUZZ_CHECK(dialog);
  ResolutionList = platform::DialogItem(dialog, IDC_OPTIONS_RESOLUTION);
  DisplaySettings.fullScreen = !windowed;
  DisplaySettings.aspect = static_cast<AspectClass>(selected);
  FillResolutionList();

  std::vector<Entry> entries;
  std::set<std::wstring> texts;
  for (int i = 0; i < platform::ListCount(ResolutionList); ++i) {
    const std::wstring text = platform::ListItemText(ResolutionList, i);
    Entry entry{};
    FUZZ_CHECK(ParseEntry(text, entry));
    FUZZ_CHECK(texts.insert(text).second);  // no entry twice
    FUZZ_CHECK(entries.empty() || entries.back().width <= entry.width);
    entries.push_back(entry);
  }

  if (windowed) {
    // The tables of windowed sizes, and those that fit on the desktop.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> tables[] = {
        {},
        {{800, 450}, {1280, 720}, {1440, 810}, {1920, 1080}, {2560, 1440}, {3840, 2160}},
        {{800, 500}, {1024, 640}, {1280, 800}, {1440, 900}, {1680, 1050}, {1920, 1200}, {2560, 1600}}};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fitting;
    for (const auto& size : tables[selected])
      if (size.first <= screenWidth && size.second <= screenHeight) fitting.push_back(size);
    FUZZ_CHECK(entries.size() == fitting.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
      FUZZ_CHECK(!entries[i].letterboxed && entries[i].width == fitting[i].first &&
                 entries[i].height == fitting[i].second);
    CloseDirect3D();
    return 0;
  }

  // The desktop's class; the chosen one stands for it when it is neither.
  const int screenClass = ClassOf(screenWidth, screenHeight);
  const int chosen = selected == AspectOther ? screenClass : selected;
  const float screenRatio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  auto fitsDesktop = [&](const platform::AdapterMode& mode, std::size_t index) {
    const bool failing = std::find(adapter.failingModes.begin(), adapter.failingModes.end(), index) !=
                         adapter.failingModes.end();
    if (failing || mode.format != kX8R8G8B8 || mode.width < 640) return false;
    if (ClassOf(mode.width, mode.height) != screenClass) return false;
    return screenClass != AspectOther ||
           std::fabs(static_cast<float>(mode.width) / static_cast<float>(mode.height) - screenRatio) < 0.01f;
  };
  // The size a mode that fits the desktop is offered at; false when the chosen aspect
  // cannot cut it exactly.
  auto cut = [&](const platform::AdapterMode& mode, Entry& entry) {
    entry = {mode.width, mode.height, false};
    if (chosen == screenClass) return true;
    const std::uint32_t sixteenths = chosen == Aspect16x9 ? 9 : 10;  // of the width
    if ((mode.width * sixteenths) % 16 != 0 || mode.width * sixteenths / 16 > mode.height) return false;
    entry = {mode.width, mode.width * sixteenths / 16, true};
    return true;
  };
  auto listable = [](const Entry& entry) {
    return entry.width >= 800 && entry.height >= 600 && entry.width < 2 * entry.height;
  };

  if (chosen == AspectOther) FUZZ_CHECK(entries.empty());
  // The modes the list is made from: from the end of the adapter's list, each mode that
  // fits the desktop, not the size of the one taken last, and that the chosen aspect can
  // cut exactly, up to 127 of them; of those, the entries that fit the list's rules.
  std::set<std::pair<std::uint32_t, std::uint32_t>> expected, listed;
  int taken = 0;
  const platform::AdapterMode* last = nullptr;
  for (std::size_t i = adapter.modes.size(); chosen != AspectOther && i-- > 0 && taken < 127;) {
    const platform::AdapterMode& mode = adapter.modes[i];
    if (!fitsDesktop(mode, i)) continue;
    if (last && last->width == mode.width && last->height == mode.height) continue;
    Entry entry{};
    if (!cut(mode, entry)) continue;
    ++taken;
    last = &mode;
    if (listable(entry)) expected.insert({entry.width, entry.height});
  }
  for (const Entry& entry : entries) {
    FUZZ_CHECK(entry.width >= 800 && entry.height >= 600 && entry.width < 2 * entry.height);
    FUZZ_CHECK(entry.letterboxed == (chosen != screenClass));
    FUZZ_CHECK(expected.count({entry.width, entry.height}));
    listed.insert({entry.width, entry.height});
  }
  FUZZ_CHECK(listed == expected);
  CloseDirect3D();
  return 0;
}
