// Started programs are recorded, not run. A plain start succeeds when the file exists
// (web addresses always do); the extended start follows the scripted elevation outcome
// for "runas".
#include "platform/shell.h"

#include <cwchar>
#include <cwctype>

#include "platform/host/file_store.h"
#include "platform/host/state.h"

namespace {
using namespace host::detail;

std::wstring Text(const wchar_t* text) { return text ? text : L""; }

void Record(bool extended, platform::WindowHandle owner, const wchar_t* verb,
            const std::wstring& file, const wchar_t* parameters, const wchar_t* folder, int show) {
  S().started.push_back(
      {extended, owner, Text(verb), file, Text(parameters), Text(folder), show, S().currentFolder,
       S().mutexOpen});
}

// Web addresses: every machine has a handler for them. A path that holds "://" further
// on, or a scheme nothing handles, is no address.
bool IsAddress(const std::wstring& file) {
  const std::wstring lower = host::detail::Lower(file.substr(0, 8));
  return lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
}
}  // namespace

namespace platform {

std::intptr_t ShellStart(WindowHandle owner, const wchar_t* verb, const std::wstring& file,
                         const wchar_t* parameters, const wchar_t* folder, int show) {
  if (!IsAddress(file) && host::detail::Files().Kind(file) != host::detail::EntryKind::File) {
    S().lastError = 2;
    return 2;  // SE_ERR_FNF
  }
  std::intptr_t result = 42;
  if (!S().shellResults.empty()) {
    result = S().shellResults.front();
    S().shellResults.pop_front();
  }
  if (result > 32) Record(false, owner, verb, file, parameters, folder, show);
  return result;
}

bool ShellStartEx(WindowHandle owner, const wchar_t* verb, const std::wstring& file,
                  const wchar_t* parameters, int show) {
  if (verb && std::wstring(verb) == L"runas") {
    ++S().elevationPrompts;
    if (S().elevation == host::Elevation::Decline) {
      S().lastError = kErrorCancelled;
      return false;
    }
    if (S().elevation == host::Elevation::Fail) {
      S().lastError = S().elevationFailure;
      return false;
    }
  } else if (S().shellExFailure) {
    S().lastError = S().shellExFailure;
    return false;
  }
  Record(true, owner, verb, file, parameters, nullptr, show);
  return true;
}

std::wstring KnownFolderPath(KnownFolder folder) {
  return folder == KnownFolder::Documents ? S().documents : S().localAppData;
}

}  // namespace platform
