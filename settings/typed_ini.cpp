#include "settings/typed_ini.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/process.h"
#include "settings/current_ini.h"
#include "settings/ini_batch.h"

namespace {

constexpr std::uint32_t kValueChars = 260;

// All decimal digits of a finite, positive float's exact value, and the power of ten of
// the last one: value = digits x 10^lastPower. A float is m x 2^e with m below 2^24,
// which is m x 5^-e / 10^-e when e is negative.
std::string ExactDigits(float value, int& lastPower) {
  int exponent = 0;
  const float fraction = std::frexp(value, &exponent);
  auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  int power2 = exponent - 24;

  std::vector<std::uint32_t> limbs{mantissa};  // base 10^9, lowest first
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % 1000000000u);
      carry = product / 1000000000u;
    }
    if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  lastPower = 0;
  for (; power2 > 0; --power2) multiply(2);
  for (; power2 < 0; ++power2, --lastPower) multiply(5);

  std::string digits = std::to_string(limbs.back());
  for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    digits += std::string(9 - part.size(), '0') + part;
  }
  return digits;
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void DropTrailingZeros(std::string& fraction) {
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
}

// Grammar of the runtime's text-to-double, decimal only: blanks, a sign, digits with an
// optional full stop, an optional exponent. Returns the length of the number at the
// start of text, 0 when there is none. Hexadecimal and the names of infinity and NaN are
// left out, as not every runtime reads them.
std::size_t NumberLength(const wchar_t* text) {
  std::size_t i = 0;
  while (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r')) ++i;
  if (text[i] == L'+' || text[i] == L'-') ++i;
  std::size_t digits = 0;
  for (; text[i] >= L'0' && text[i] <= L'9'; ++i) ++digits;
  if (text[i] == L'.')
    for (++i; text[i] >= L'0' && text[i] <= L'9'; ++i) ++digits;
  if (digits == 0) return 0;
  if (text[i] == L'e' || text[i] == L'E') {
    std::size_t j = i + 1;
    if (text[j] == L'+' || text[j] == L'-') ++j;
    if (text[j] >= L'0' && text[j] <= L'9') {
      while (text[j] >= L'0' && text[j] <= L'9') ++j;
      i = j;
    }
  }
  return i;
}

void WriteTraced(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
  const int result = WriteIniText(section, key, text);
  for (const std::wstring& piece : {section, std::wstring(L"\n"), key, std::wstring(L"\n"), text,
                                    std::wstring(L"\n"), CurrentIniPath, std::wstring(L"\n"),
                                    std::wstring(result == 1 ? L"true" : L"false "),
                                    std::wstring(L"\n")})
    platform::DebugOutput(piece);
}

}  // namespace

std::wstring FormatIniFloat(float value) {
  const std::wstring sign = std::signbit(value) ? L"-" : L"";
  if (std::isnan(value)) return sign + L"nan";
  if (std::isinf(value)) return sign + L"inf";
  if (value == 0.0f) return sign + L"0";

  int lastPower = 0;
  const std::string digits = ExactDigits(std::fabs(value), lastPower);
  int exponent = static_cast<int>(digits.size()) - 1 + lastPower;  // of the first digit

  // Six significant digits; an exact tie rounds away from zero.
  std::string kept = digits.substr(0, 6);
  kept.resize(6, '0');
  if (digits.size() > 6 && digits[6] >= '5') {
    int i = 5;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept = "100000";
      ++exponent;
    }
  }

  if (exponent < -4 || exponent >= 6) {
    std::string fraction = kept.substr(1);
    DropTrailingZeros(fraction);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string power = std::to_string(magnitude);
    power.insert(0, power.size() < 3 ? 3 - power.size() : 0, '0');
    return sign + Widen(kept.substr(0, 1) + (fraction.empty() ? "" : "." + fraction) + "e" +
                        (exponent < 0 ? "-" : "+") + power);
  }
  std::string whole, fraction;
  if (exponent >= 0) {
    whole = kept.substr(0, exponent + 1);
    fraction = kept.substr(exponent + 1);
  } else {
    whole = "0";
    fraction = std::string(-exponent - 1, '0') + kept;
  }
  DropTrailingZeros(fraction);
  return sign + Widen(whole + (fraction.empty() ? "" : "." + fraction));
}

std::int32_t ReadIniInt(const std::wstring& section, const std::wstring& key) {
  // A negative value comes back as its two's complement.
  return static_cast<std::int32_t>(platform::IniReadInt(section, key, 0, CurrentIniPath));
}

bool ReadIniBool(const std::wstring& section, const std::wstring& key) {
  return ReadIniInt(section, key) != 0;
}

float ReadIniFloat(const std::wstring& section, const std::wstring& key) {
  wchar_t buffer[kValueChars];
  if (platform::IniReadString(section, key, L"", buffer, kValueChars, CurrentIniPath) == 0)
    return 0.0f;
  const std::size_t length = NumberLength(buffer);
  if (length == 0) return 0.0f;
  const std::wstring number(buffer, length);
  const double value = std::wcstod(number.c_str(), nullptr);
  // Narrowing a value beyond the float range is undefined; the infinity it gives would
  // be written as "inf", which reads back as 0. The largest float of the sign stays put.
  if (std::fabs(value) > std::numeric_limits<float>::max())
    return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

std::wstring ReadIniString(const std::wstring& section, const std::wstring& key) {
  wchar_t buffer[kValueChars];
  platform::IniReadString(section, key, L"", buffer, kValueChars, CurrentIniPath);
  return buffer;
}

void WriteIniInt(const std::wstring& section, const std::wstring& key, std::int32_t value) {
  WriteTraced(section, key, std::to_wstring(value));
}

void WriteIniUInt(const std::wstring& section, const std::wstring& key, std::uint32_t value) {
  WriteTraced(section, key, std::to_wstring(value));
}

int WriteIniText(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
  if (IniBatchSpoiled()) return 0;
  const int result = platform::IniWriteString(section, key, text, CurrentIniPath);
  NoteIniWrite(result != 0);
  return result;
}

void WriteIniBool(const std::wstring& section, const std::wstring& key, bool value) {
  WriteIniText(section, key, value ? L"1" : L"0");
}

void WriteIniFloat(const std::wstring& section, const std::wstring& key, float value) {
  WriteIniText(section, key, FormatIniFloat(value));
}
