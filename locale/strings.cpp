/*
 * Loads texts from the string table of the language in LanguageIndex, which is read again at each
 * call.
 */
#include "locale/strings.h"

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

int LoadLocalStringInto(platform::ModuleHandle module, int number, wchar_t* buffer) {
  return platform::LoadStringResource(module, StringId(number), buffer, kTextChars);
}
