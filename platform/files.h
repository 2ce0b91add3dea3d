#pragma once
// Files and folders.
#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFFu;
constexpr std::uint32_t kAttributeReadOnly = 0x01;
constexpr std::uint32_t kAttributeDirectory = 0x10;
constexpr std::uint32_t kAttributeArchive = 0x20;
constexpr std::uint32_t kAttributeNormal = 0x80;

bool PathExists(const std::wstring& path);
// One level, default security; the parent must exist.
bool CreateFolder(const std::wstring& path);
// Copies over an existing target.
bool CopyFileOver(const std::wstring& from, const std::wstring& to);
// Moves a writable file over another in one step, once its bytes are on the disk; it
// keeps its own attributes. A read-only target is not replaced, as on Windows.
bool MoveFileOver(const std::wstring& from, const std::wstring& to);
// A read-only file is not removed, as on Windows.
bool RemoveFile(const std::wstring& path);
std::uint32_t GetAttributes(const std::wstring& path);
// The file a path leads to once its symbolic links are followed (players link their INI
// files into synced folders); the path itself when it is no link or cannot be followed.
std::wstring LinkTarget(const std::wstring& path);
// How many names (hard links) a file has; 0 when that cannot be told.
std::uint32_t FileNameCount(const std::wstring& path);
bool SetAttributes(const std::wstring& path, std::uint32_t attributes);

}  // namespace platform
