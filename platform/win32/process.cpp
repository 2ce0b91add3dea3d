/*
 * Asks Windows for the current folder, the program's own path, file version data, a named mutex
 * and the last error. Version data is read in three steps: FileVersionInfoSize gives the size for
 * the vector, FileVersionInfo fills it, and FileVersionRoot picks out the two version words.
 * Failures come back as an empty string, false, zero or null, and LastError has to be asked before
 * another call replaces the code.
 */
#include "platform/process.h"

#include <windows.h>

namespace platform {

std::wstring CurrentFolder(std::uint32_t bufferChars) {
  std::wstring buffer(bufferChars, L'\0');
  const DWORD length = GetCurrentDirectoryW(bufferChars, buffer.data());
  // Success leaves the terminator out of the count; a short buffer answers the size needed with
  // it. A path of 10 characters in a buffer of 10 answers 11 and gives an empty string.
  if (length == 0 || length >= bufferChars) return L"";
  buffer.resize(length);
  return buffer;
}

bool ChangeCurrentFolder(const std::wstring& path) {
  return SetCurrentDirectoryW(path.c_str()) != 0;
}

bool ExecutablePath(std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  // A path that was cut off answers MAX_PATH itself, so that counts as failure and path keeps its
  // old value.
  if (length == 0 || length >= MAX_PATH) return false;
  path.assign(buffer, length);
  return true;
}

std::uint32_t FileVersionInfoSize(const std::wstring& path) {
  DWORD ignored = 0;
  return GetFileVersionInfoSizeW(path.c_str(), &ignored);
}

bool FileVersionInfo(const std::wstring& path, std::vector<unsigned char>& data) {
  return GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) != 0;
}

bool FileVersionRoot(const std::vector<unsigned char>& data, std::uint32_t& mostSignificant,
                     std::uint32_t& leastSignificant) {
  void* block = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", &block, &length) || !block ||
      length < sizeof(VS_FIXEDFILEINFO))
    return false;
  // The block points into data, so the words are copied out and nothing is freed.
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
  mostSignificant = info->dwFileVersionMS;
  leastSignificant = info->dwFileVersionLS;
  return true;
}

MutexHandle CreateNamedMutex(const std::wstring& name) {
  return CreateMutexW(nullptr, FALSE, name.c_str());
}

void CloseMutex(MutexHandle mutex) {
  if (mutex) CloseHandle(mutex);
}

std::uint32_t LastError() { return GetLastError(); }

void DebugOutput(const std::wstring& text) { OutputDebugStringW(text.c_str()); }

void EndProcess(unsigned exitCode) { ExitProcess(exitCode); }

}  // namespace platform
