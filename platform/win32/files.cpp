#include "platform/files.h"

#include <windows.h>

namespace platform {

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CreateFolder(const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != 0; }

bool CopyFileOver(const std::wstring& from, const std::wstring& to) {
  return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

bool MoveFileOver(const std::wstring& from, const std::wstring& to) {
  // Wine's move would replace a read-only file when run as root.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // A rename on the same volume moves no bytes, and write-through does not flush them.
  HANDLE file = CreateFileW(from.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return flushed && MoveFileExW(from.c_str(), to.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

std::uint32_t GetAttributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

namespace {
// Opened for no access at all, so that a file held open by the game or a read-only one
// still answers.
HANDLE OpenForQuery(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
}  // namespace

namespace {
// Where an open file or folder lives, links followed, in the plain (not long-path) form.
std::wstring FinalPathOf(const std::wstring& path) {
  HANDLE file = OpenForQuery(path);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::wstring final(MAX_PATH + 8, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(file);
  if (length == 0 || length >= final.size()) return {};
  final.resize(length);
  if (final.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + final.substr(7);
  if (final.compare(0, 4, L"\\\\?\\") == 0) return final.substr(4);
  return final;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}
}  // namespace

std::wstring LinkTarget(const std::wstring& path) {
  const std::wstring final = FinalPathOf(path);
  const std::size_t cut = path.find_last_of(L"\\/");
  if (final.empty() || cut == std::wstring::npos) return path;
  // No link: the file is where its folder is, under its own name (whatever short names
  // or case the path spells them in).
  const std::wstring folder = FinalPathOf(path.substr(0, cut + 1));
  const std::wstring name = path.substr(cut + 1);
  if (!folder.empty() && final.size() > name.size() &&
      SameText(final.substr(final.size() - name.size()), name) &&
      SameText(final.substr(0, final.size() - name.size()),
               folder.back() == L'\\' ? folder : folder + L"\\"))
    return path;
  return final;
}

std::uint32_t FileNameCount(const std::wstring& path) {
  HANDLE file = OpenForQuery(path);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known ? info.nNumberOfLinks : 0;
}

bool SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  return SetFileAttributesW(path.c_str(), attributes) != 0;
}

}  // namespace platform
