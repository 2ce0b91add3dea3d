#include "locale/strings.h"

#include <string>

#include "app/shell_state.h"
#include "platform/resources.h"

int LanguageIndex = 0;

namespace {
constexpr int kTextChars = 260;
wchar_t SharedText[kTextChars];

// Blocks lie 1000 ids apart: number 25 in block 2 gives 12025.
unsigned StringId(int number) { return static_cast<unsigned>(10000 + number + 1000 * LanguageIndex); }
}  // namespace

const wchar_t* LoadLocalString(int number) {
  platform::LoadStringResource(ModuleInstance, StringId(number), SharedText, kTextChars);
  return SharedText;
}

const wchar_t* LoadLocalStringWithoutMnemonic(int number) {
  std::wstring text = LoadLocalString(number);
  const std::size_t bracket = text.size() >= 4 ? text.size() - 4 : std::wstring::npos;
  if (bracket != std::wstring::npos && text.compare(bracket, 2, L"(&") == 0 && text.back() == L')') {
    text.erase(bracket);
    while (!text.empty() && text.back() == L' ') text.pop_back();
  } else {
    std::wstring plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'&' && i + 1 < text.size()) ++i;
      plain += text[i];
    }
    text = plain;
  }
  text.copy(SharedText, text.size());
  SharedText[text.size()] = L'\0';
  return SharedText;
}

int LoadLocalStringInto(platform::ModuleHandle module, int number, wchar_t* buffer) {
  return platform::LoadStringResource(module, StringId(number), buffer, kTextChars);
}
