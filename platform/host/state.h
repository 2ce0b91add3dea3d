#pragma once
// Inner state of the stand-in, shared by its service files.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/control.h"

namespace host::detail {

std::wstring Lower(const std::wstring& text);
std::string Narrow(const std::wstring& text);  // UTF-8
std::wstring Widen(const std::string& text);   // UTF-8
// A Windows path made absolute and normalised (backslashes, no "." or "..").
std::wstring AbsoluteWindowsPath(const std::wstring& path);

struct RegistryValue {
  std::wstring text;
  std::uint32_t sizeBytes = 0;
};
struct RegistryKey {
  std::map<std::wstring, RegistryValue> values;  // lower-case names
};

struct State {
  std::string root;
  bool administrator = true;
  Elevation elevation = Elevation::Accept;
  std::uint32_t elevationFailure = 5;
  std::uint32_t shellExFailure = 0;
  std::wstring documents = L"C:\\Users\\player\\Documents";
  std::wstring localAppData = L"C:\\Users\\player\\AppData\\Local";
  std::wstring executable = L"C:\\Launcher\\Quorvex4Launcher.exe";
  std::wstring currentFolder = L"C:\\Launcher";
  std::map<std::wstring, std::uint64_t> versions;  // lower-case absolute paths
  bool mutexExists = false;
  bool mutexCreated = false;
  bool mutexOpen = false;
  bool soundDevice = true;
  int comBalance = 0;
  std::map<std::wstring, RegistryKey> registry;  // lower-case key paths
  std::map<std::uint32_t, long> openFailures;
  long readFailure = 0;
  bool hasDeleteKeyEx = true;
  std::vector<StartedProgram> started;
  int elevationPrompts = 0;
  std::vector<ShownMessage> messages;
  std::vector<std::wstring> debug;
  std::uint32_t lastError = 0;
  bool quitPosted = false;
  bool loopIdled = false;
  bool listingReversed = false;
  std::optional<std::size_t> writeFailureAfter;
};

State& S();

}  // namespace host::detail
