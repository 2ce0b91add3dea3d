#include "platform/file_io.h"

#include <windows.h>

#include <algorithm>

namespace platform {
namespace {

void Fill(const WIN32_FIND_DATAW& data, FolderEntry& entry) {
  entry.name = data.cFileName;
  entry.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  // Keeps each size within a DWORD: 2,500,000 bytes go out as 1,048,576, 1,048,576 and 402,848.
  constexpr std::size_t kChunk = 1 << 20;
  for (std::size_t done = 0; done < bytes.size();) {
    const DWORD size = static_cast<DWORD>(std::min(kChunk, bytes.size() - done));
    DWORD written = 0;
    // A short write continues from done; a successful write of zero bytes would otherwise loop
    // forever.
    if (!WriteFile(file, bytes.data() + done, size, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

ListingHandle OpenListing(const std::wstring& pattern, FolderEntry& first) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  // Null covers both no match and an error.
  if (find == INVALID_HANDLE_VALUE) return nullptr;
  Fill(data, first);
  return find;
}

bool NextListingEntry(ListingHandle listing, FolderEntry& entry) {
  WIN32_FIND_DATAW data;
  if (!FindNextFileW(static_cast<HANDLE>(listing), &data)) return false;
  Fill(data, entry);
  return true;
}

void CloseListing(ListingHandle listing) { FindClose(static_cast<HANDLE>(listing)); }

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  // Sharing for writing lets the file be read while another program has it open to write.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[1 << 16];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return true;
}

bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
  // A read-only file is the player's wish to keep it; Wine's move would not refuse.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::wstring temporary = ReplacementPath(path);
  // One a process ended half way left, or none.
  DeleteFileW(temporary.c_str());
  // A new file only, never shared: a second writer at the same moment (two launchers
  // started at once) fails here and leaves the first one's file alone.
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The bytes must be on the disk before the name points at them.
  bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
  written = CloseHandle(file) && written;
  if (written && MoveFileExW(temporary.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD error = GetLastError();
  DeleteFileW(temporary.c_str());
  SetLastError(error);
  return false;
}

}  // namespace platform
