// The simulated process: current folder, own path, file versions, mutex, exit.
#include "platform/process.h"

#include <cstring>

#include "platform/host/file_store.h"
#include "platform/host/state.h"

namespace {
using namespace host::detail;

// A bare name is found in the executable's folder first, as the version API does.
std::wstring Resolve(const std::wstring& path) {
  if (path.find(L'\\') == std::wstring::npos && path.find(L'/') == std::wstring::npos) {
    const std::wstring& exe = S().executable;
    // Keeps the last backslash: with C:\Game\app.exe the folder part is C:\Game\. If the path has
    // none, rfind gives npos, npos + 1 is 0 and the name stands alone.
    return AbsoluteWindowsPath(exe.substr(0, exe.rfind(L'\\') + 1) + path);
  }
  return AbsoluteWindowsPath(path);
}

// Version data here is just the two words; real data is larger and structured.
constexpr std::uint32_t kVersionBlockSize = 8;
}  // namespace

namespace platform {

std::wstring CurrentFolder(std::uint32_t bufferChars) {
  // The extra one is the ending null: a folder of 10 characters needs 11, and a smaller buffer
  // gives an empty string.
  if (S().currentFolder.size() + 1 > bufferChars) return L"";
  return S().currentFolder;
}

bool ChangeCurrentFolder(const std::wstring& path) {
  if (path.empty() || host::detail::Files().Kind(path) != host::detail::EntryKind::Folder) {
    S().lastError = 2;
    return false;
  }
  std::wstring folder = AbsoluteWindowsPath(path);
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  S().currentFolder = folder;
  return true;
}

bool ExecutablePath(std::wstring& path) {
  if (S().executable.empty()) return false;
  path = S().executable;
  return true;
}

std::uint32_t FileVersionInfoSize(const std::wstring& path) {
  return S().versions.count(Lower(Resolve(path))) ? kVersionBlockSize : 0;
}

bool FileVersionInfo(const std::wstring& path, std::vector<unsigned char>& data) {
  auto found = S().versions.find(Lower(Resolve(path)));
  if (found == S().versions.end() || data.size() < kVersionBlockSize) return false;
  std::memcpy(data.data(), &found->second, kVersionBlockSize);
  return true;
}

bool FileVersionRoot(const std::vector<unsigned char>& data, std::uint32_t& mostSignificant,
                     std::uint32_t& leastSignificant) {
  if (data.size() < kVersionBlockSize) return false;
  std::uint64_t version;
  std::memcpy(&version, data.data(), kVersionBlockSize);
  // The high half comes first: 0x0001000200030004 splits into 0x00010002 and 0x00030004.
  mostSignificant = static_cast<std::uint32_t>(version >> 32);
  leastSignificant = static_cast<std::uint32_t>(version);
  return true;
}

MutexHandle CreateNamedMutex(const std::wstring& name) {
  (void)name;
  S().mutexCreated = true;
  S().mutexOpen = true;
  // An existing mutex still gives a handle, so the caller must ask LastError to tell the cases
  // apart.
  S().lastError = S().mutexExists ? kErrorAlreadyExists : 0;
  // Its address serves as a handle that is not null, the same one at each call.
  static int marker;
  return &marker;
}

void CloseMutex(MutexHandle mutex) {
  if (mutex) S().mutexOpen = false;
}

std::uint32_t LastError() { return S().lastError; }

void DebugOutput(const std::wstring& text) {
  S().debug += text;
  // Taken after the append: "ab" then "cde" gives the ends 2 and 5.
  S().debugPieceEnds.push_back(S().debug.size());
}

// Leaves by an exception, so the real process is not ended here and a caller can catch the exit
// code.
void EndProcess(unsigned exitCode) { throw host::ProcessExit{exitCode}; }

}  // namespace platform
