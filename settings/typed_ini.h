#pragma once
// Typed reads and writes of INI keys in the file that CurrentIniPath names at the call.
// Nothing is reported: a missing file, section or key reads as the default, a failed
// write changes nothing.
#include <cstdint>
#include <string>

std::int32_t ReadIniInt(const std::wstring& section, const std::wstring& key);
bool ReadIniBool(const std::wstring& section, const std::wstring& key);
// 0.0 for a missing or empty value.
float ReadIniFloat(const std::wstring& section, const std::wstring& key);
// At most 259 characters.
std::wstring ReadIniString(const std::wstring& section, const std::wstring& key);

// The platform's write of the text as it is, into CurrentIniPath, without a trace; the
// platform's result. An open batch hears of a failure, and after one the batch's writes
// are not made (settings/ini_batch).
int WriteIniText(const std::wstring& section, const std::wstring& key, const std::wstring& text);
// The integer writes are traced to the debug output.
void WriteIniInt(const std::wstring& section, const std::wstring& key, std::int32_t value);
void WriteIniUInt(const std::wstring& section, const std::wstring& key, std::uint32_t value);
void WriteIniBool(const std::wstring& section, const std::wstring& key, bool value);
void WriteIniFloat(const std::wstring& section, const std::wstring& key, float value);

// The text WriteIniFloat writes: printf's %g at precision 6, the exponent with a sign and
// at least three digits, the same on every build.
std::wstring FormatIniFloat(float value);
