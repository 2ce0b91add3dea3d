// The display devices' names and hardware ids (any text, of any length, a NUL in it;
// names and ids of the recognition tables, alone or inside other text) through the card
// recognition. Checks, besides no read past the end of a text:
// - the primary device decides, or the first device when none is primary;
// - the answer is what the tables say for the name and the id's four device digits: the
//   first known card whose name is the name or whose id is the id, else the first
//   family whose text is in the name, else an unrecognised card;
// - only those four characters of the id count;
// - a quit request waiting after the message abandons the detection and stays queued.
#include <string>
#include <vector>

#include "display/recognition.h"
#include "platform/host/control.h"
#include "platform/ui.h"
#include "tests/card_rows.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

PresetTier Expected(const std::wstring& name, const std::wstring& digits) {
  for (const KnownCardRow& row : kKnownCardRows)
    if ((row.name && name == row.name) || digits == row.deviceId) return row.tier;
  for (const CardFamilyRow& row : kCardFamilyRows)
    if (name.find(row.text) != std::wstring::npos) return row.tier;
  return 50;
}

// Bytes from 0x80 up: characters the tables hold, a NUL, and ones beyond them.
constexpr wchar_t kCharacters[8] = {L' ', L'\0', L'&', L'_', L'\\', 0x00AE, 0x4E2D, L'X'};

std::wstring TextFrom(const std::string& bytes) { return fuzz::TextFrom(bytes, kCharacters); }

std::wstring MakeName(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const KnownCardRow& row = kKnownCardRows[input.ConsumeIntegralInRange(0, 1)];
      return row.name;
    }
    case 1: {
      const CardFamilyRow& row =
          kCardFamilyRows[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCardFamilyRows) - 1)];
      return TextFrom(input.ConsumeRandomLengthString(20)) + row.text +
             TextFrom(input.ConsumeRandomLengthString(20));
    }
    default:
      return TextFrom(input.ConsumeRandomLengthString(140));
  }
}

std::wstring MakeId(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 3) == 0) return TextFrom(input.ConsumeRandomLengthString(30));
  std::wstring digits = input.ConsumeBool()
                            ? kKnownCardRows[input.ConsumeIntegralInRange(0, 6)].deviceId
                            : TextFrom(input.ConsumeBytesAsString(4));
  return L"PCI\\VEN_" + TextFrom(input.ConsumeBytesAsString(4)) + L"&DEV_" + digits +
         TextFrom(input.ConsumeRandomLengthString(40));
}

// What the platform gives of a text: up to a NUL, at most 128 characters.
std::wstring AsListed(const std::wstring& text) {
  return text.substr(0, std::min<std::size_t>(text.find(L'\0'), 128));
}

std::wstring DigitsOf(const std::wstring& id) {
  const std::wstring listed = AsListed(id);
  return listed.size() >= 21 ? listed.substr(17, 4) : L"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  std::vector<platform::DisplayDevice> devices(input.ConsumeIntegralInRange(0, 4));
  for (auto& device : devices) {
    device.deviceString = MakeName(input);
    device.deviceId = MakeId(input);
    device.stateFlags = input.ConsumeIntegral<std::uint32_t>() & (platform::kDisplayDevicePrimary | 0x3);
  }
  host::SetDisplayDevices(devices);
  const bool quit = input.ConsumeIntegralInRange(0, 15) == 0;
  if (quit) platform::PostQuit(0);

  const PresetTier tier = RecognizeGraphicsCard();
  FUZZ_CHECK(host::ShownMessages().size() == 1);
  if (quit) {
    FUZZ_CHECK(tier == 0 && platform::PeekPendingMessage() == platform::PendingMessage::Quit);
    return 0;
  }
  const platform::DisplayDevice* decides = devices.empty() ? nullptr : &devices[0];
  for (const auto& device : devices)
    if (device.stateFlags & platform::kDisplayDevicePrimary) {
      decides = &device;
      break;
    }
  const std::wstring name = decides ? AsListed(decides->deviceString) : L"";
  const std::wstring digits = decides ? DigitsOf(decides->deviceId) : L"";
  if (tier != Expected(name, digits)) {
    std::fprintf(stderr, "\"%s\" with \"%s\": %d\n", fuzz::Printable(name).c_str(),
                 fuzz::Printable(digits).c_str(), tier);
    FUZZ_CHECK(!"the tables' answer");
  }

  // The rest of the id, before and after the digits, plays no part.
  if (decides && decides->deviceId.size() >= 21 && DigitsOf(decides->deviceId).size() == 4) {
    std::wstring id = AsListed(decides->deviceId);
    const std::wstring before = TextFrom(input.ConsumeBytesAsString(17));
    if (before.size() == 17 && before.find(L'\0') == std::wstring::npos) id.replace(0, 17, before);
    id = id.substr(0, 21) + TextFrom(input.ConsumeRandomLengthString(40));
    auto changed = devices;
    changed[static_cast<std::size_t>(decides - devices.data())].deviceId = id;
    host::SetDisplayDevices(changed);
    FUZZ_CHECK(RecognizeGraphicsCard() == tier);
  }
  return 0;
}
