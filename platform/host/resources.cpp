// String resources come from a table that the test fills.
#include "platform/resources.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/host/control.h"

namespace {
std::map<unsigned, std::wstring>& Strings() {
  static std::map<unsigned, std::wstring> strings;
  return strings;
}
}  // namespace

namespace host {
void SetStringResource(unsigned id, const std::wstring& text) { Strings()[id] = text; }
void ClearStringResources() { Strings().clear(); }
}  // namespace host

namespace platform {

int LoadStringResource(ModuleHandle module, unsigned id, wchar_t* buffer, int bufferChars) {
  (void)module;
  // A buffer without room is left untouched, whereas a missing id writes an empty string.
  if (bufferChars <= 0) return 0;
  auto found = Strings().find(id);
  if (found == Strings().end()) {
    buffer[0] = L'\0';
    return 0;
  }
  // One place is kept for the terminator, which the result leaves out: ten characters into a
  // buffer of 5 give 4.
  const int count = std::min<int>(static_cast<int>(found->second.size()), bufferChars - 1);
  // This copy adds no terminator, so the next line must.
  found->second.copy(buffer, count);
  buffer[count] = L'\0';
  return count;
}

}  // namespace platform
