#pragma once
// The running process: folders, own path, file versions, the named mutex,
// errors, debug output and the end of the process.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

constexpr std::uint32_t kErrorAlreadyExists = 183;

// Empty when the folder does not fit into bufferChars (terminator included).
std::wstring CurrentFolder(std::uint32_t bufferChars);
bool ChangeCurrentFolder(const std::wstring& path);
// The running executable, at most 260 characters.
bool ExecutablePath(std::wstring& path);

std::uint32_t FileVersionInfoSize(const std::wstring& path);
bool FileVersionInfo(const std::wstring& path, std::vector<unsigned char>& data);
// The fixed block at the root of version information: the file version words.
bool FileVersionRoot(const std::vector<unsigned char>& data, std::uint32_t& mostSignificant,
                     std::uint32_t& leastSignificant);

// Not initially owned, default security. Null on failure; LastError() is
// kErrorAlreadyExists when a mutex of that name existed.
MutexHandle CreateNamedMutex(const std::wstring& name);
void CloseMutex(MutexHandle mutex);

std::uint32_t LastError();
void DebugOutput(const std::wstring& text);
[[noreturn]] void EndProcess(unsigned exitCode);

}  // namespace platform
