// An in-memory local-machine hive, as a 64-bit program sees it: the 32-bit view's keys
// live under Software\Wow6432Node, which the 32-bit view's flag leads a plain Software
// path into; the 64-bit view is the hive as it is. Failures are scripted.
#include "platform/registry.h"

#include <cstring>

#include "platform/host/state.h"

namespace {
using namespace host::detail;

constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorMoreData = 234;

// Handles are the address of a heap copy of the key path.
std::wstring* KeyPath(platform::KeyHandle key) { return static_cast<std::wstring*>(key); }

// The map holds keys in lower case without trailing backslashes, so "Software\Foo\" and
// "software\foo" reach the same entry.
std::wstring Normalise(const std::wstring& subKey) {
  std::wstring key = Lower(subKey);
  while (!key.empty() && key.back() == L'\\') key.pop_back();
  return key;
}

// With the 32-bit flag "Software\Foo" becomes "software\wow6432node\foo", while a path already
// under wow6432node is not led there twice. The bare key "software" stays as it is, because the
// prefix compared ends in a backslash.
std::wstring InView(const std::wstring& subKey, std::uint32_t access) {
  std::wstring key = Normalise(subKey);
  const std::wstring software = L"software\\", wow = L"software\\wow6432node";
  if ((access & platform::kKeyView32) && key.compare(0, software.size(), software) == 0 &&
      key.compare(0, wow.size(), wow) != 0)
    key.insert(software.size(), L"wow6432node\\");
  return key;
}

bool HasSubkeys(const std::wstring& key) {
  // The backslash keeps siblings out: for "software\foo" the key "software\foo\bar" counts,
  // "software\foobar" does not.
  const std::wstring prefix = key + L"\\";
  for (const auto& [name, unused] : S().registry)
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// The write is counted before the lookup, so a scripted write failure can be spent on a key that
// is not there. A missing key is reported ahead of missing rights.
long Delete(const std::wstring& subKey, std::uint32_t view) {
  ++S().registryKeyCalls;
  if (!WriteGoesThrough()) return kErrorAccessDenied;
  const std::wstring key = InView(subKey, view);
  if (!S().registry.count(key)) return kErrorFileNotFound;
  if (!S().administrator) return kErrorAccessDenied;
  // Subkeys block the deletion, values do not: they go with the erased entry.
  if (HasSubkeys(key)) return kErrorAccessDenied;
  S().registry.erase(key);
  return kErrorSuccess;
}
}  // namespace

namespace platform {

// On success the caller owns the handle and must give it to RegistryClose once; after a failure it
// is null.
long RegistryOpen(const std::wstring& subKey, std::uint32_t access, KeyHandle* key) {
  *key = nullptr;
  ++S().registryKeyCalls;
  // A scripted failure matches the whole access mask, so one set for the 32-bit view leaves an
  // open with other flags alone. It comes before the lookup and applies whether or not the key
  // exists.
  auto failure = S().openFailures.find(access);
  if (failure != S().openFailures.end()) return failure->second;
  const std::wstring path = InView(subKey, access);
  if (!S().registry.count(path)) return kErrorFileNotFound;
  // Without administrator rights an open may ask for querying values and a view; one further
  // access bit is enough for a refusal.
  if ((access & ~(kKeyQueryValue | kKeyView32 | kKeyView64)) != 0 && !S().administrator)
    return kErrorAccessDenied;
  *key = new std::wstring(path);
  return kErrorSuccess;
}

long RegistryCreate(const std::wstring& subKey, std::uint32_t access, KeyHandle* key) {
  *key = nullptr;
  ++S().registryKeyCalls;
  // The test stops at missing rights, so a call refused for them uses up no counted write, unlike
  // in Delete.
  if (!S().administrator || !WriteGoesThrough()) return kErrorAccessDenied;
  const std::wstring path = InView(subKey, access);
  // Creating a key creates its missing parents, as the real call does.
  for (std::size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    S().registry[path.substr(0, at)];
  // The subscript adds an empty key only where there is none, so creating an existing key keeps
  // its values.
  S().registry[path];
  *key = new std::wstring(path);
  return kErrorSuccess;
}

long RegistryValueExists(KeyHandle key, const std::wstring& name) {
  if (!key) return kErrorInvalidHandle;
  auto found = S().registry.find(*KeyPath(key));
  // A handle holds just a path, so a key deleted while its handle is open is reported here as not
  // found.
  if (found == S().registry.end()) return kErrorFileNotFound;
  return found->second.values.count(Lower(name)) ? kErrorSuccess : kErrorFileNotFound;
}

long RegistryReadString(KeyHandle key, const std::wstring& name, wchar_t* buffer,
                        std::uint32_t bufferChars) {
  if (!key) return kErrorInvalidHandle;
  // The scripted failure hits reads of every value, before any lookup; RegistryValueExists does
  // not heed it.
  if (S().readFailure) return S().readFailure;
  auto found = S().registry.find(*KeyPath(key));
  if (found == S().registry.end()) return kErrorFileNotFound;
  auto value = found->second.values.find(Lower(name));
  if (value == found->second.values.end()) return kErrorFileNotFound;
  const std::wstring& text = value->second.text;
  // The terminator needs room too: "abc" takes 4 characters, and with 3 the buffer is left
  // untouched.
  if (text.size() + 1 > bufferChars) return kErrorMoreData;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return kErrorSuccess;
}

long RegistrySetString(KeyHandle key, const std::wstring& name, const wchar_t* data,
                       std::uint32_t sizeBytes) {
  if (!key) return kErrorInvalidHandle;
  if (!S().administrator || !WriteGoesThrough()) return kErrorAccessDenied;
  // The stored text runs to the terminator within the given size, as Windows reads it.
  std::wstring text;
  // Sizes count two bytes a character, whatever the width of wchar_t here. For "abc", 8 bytes stop
  // at the terminator and 6 bytes stop at the limit; both store "abc".
  const std::uint32_t units = sizeBytes / 2;
  for (std::uint32_t i = 0; i < units && data[i]; ++i) text += data[i];
  // The size is kept as the caller gave it, so RegistryStringSize can tell those two calls apart.
  S().registry[*KeyPath(key)].values[Lower(name)] = {text, sizeBytes};
  return kErrorSuccess;
}

void RegistryClose(KeyHandle key) { delete KeyPath(key); }

bool RegistryHasDeleteKeyEx() { return S().hasDeleteKeyEx; }

long RegistryDeleteKeyEx(const std::wstring& subKey, std::uint32_t view) {
  return Delete(subKey, view);
}

// With no view flag the path is taken as it stands, as in the 64-bit view.
long RegistryDeleteKey(const std::wstring& subKey) { return Delete(subKey, 0); }

}  // namespace platform

namespace host {

// Set-up goes past rights, counted writes and views: a value meant for the 32-bit view must be
// given its Wow6432Node path.
void SetRegistryString(const std::wstring& subKey, const std::wstring& name,
                       const std::wstring& value) {
  AddRegistryKey(subKey);
  // The size includes the terminator at two bytes a character, so "abc" is stored with 8.
  S().registry[Normalise(subKey)].values[Lower(name)] = {
      value, static_cast<std::uint32_t>((value.size() + 1) * 2)};
}

void AddRegistryKey(const std::wstring& subKey) {
  const std::wstring path = Normalise(subKey);
  for (std::size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    S().registry[path.substr(0, at)];
  S().registry[path];
}

bool RegistryKeyExists(const std::wstring& subKey) {
  return S().registry.count(Normalise(subKey)) != 0;
}

std::optional<std::wstring> RegistryString(const std::wstring& subKey, const std::wstring& name) {
  auto key = S().registry.find(Normalise(subKey));
  if (key == S().registry.end()) return std::nullopt;
  auto value = key->second.values.find(Lower(name));
  if (value == key->second.values.end()) return std::nullopt;
  return value->second.text;
}

std::uint32_t RegistryStringSize(const std::wstring& subKey, const std::wstring& name) {
  auto key = S().registry.find(Normalise(subKey));
  if (key == S().registry.end()) return 0;
  auto value = key->second.values.find(Lower(name));
  return value == key->second.values.end() ? 0 : value->second.sizeBytes;
}

void SetRegistryOpenFailure(std::uint32_t access, long error) {
  if (error)
    S().openFailures[access] = error;
  else
    S().openFailures.erase(access);
}
void SetRegistryReadFailure(long error) { S().readFailure = error; }
void SetHasDeleteKeyEx(bool present) { S().hasDeleteKeyEx = present; }
int RegistryKeyCalls() { return S().registryKeyCalls; }

}  // namespace host
