#pragma once
// What each level of an advanced setting means to the game: a fixed group of INI keys
// and their values. WriteAdvancedSettings writes them; ReadAdvancedSettings maps the same
// keys back to levels, and the tests hold the two directions against these tables.
#include <cstddef>
#include <cstdint>

#include "advanced/advanced_record.h"

// The typed write that stores a key (settings/typed_ini.h).
enum class IniWriter { Int, UInt, Bool, Float };

struct LevelKey {
  const wchar_t* section;
  const wchar_t* key;
  IniWriter writer;
};

constexpr std::size_t kMaxGroupKeys = 7;

struct LevelRow {
  std::int32_t level;
  double values[kMaxGroupKeys];  // one per key of the group, left to right
};

struct LevelTable {
  const wchar_t* name;  // the field's name, for messages
  std::int32_t AdvancedSettingsRecord::*field;
  const LevelKey* keys;
  std::size_t keyCount;
  const LevelRow* rows;
  std::size_t rowCount;
  // The row for a value that has none of its own; null: such a value writes nothing.
  const LevelRow* otherwise;
};

// The row a value writes, or null when it writes none of the table's keys.
const LevelRow* FindLevelRow(const LevelTable& table, std::int32_t value);

// A key read and written straight from a field (the KEYED fields of ADVANCED_FIELDS): a
// boolean, a fade float, or grassFade, which is kept in thousands and stored as the
// distance.
struct FieldKey {
  const wchar_t* section;
  const wchar_t* key;
  IniWriter writer;
  double (*value)(const AdvancedSettingsRecord&);       // what the key is given
  void (*set)(AdvancedSettingsRecord&, double stored);  // the field from what it holds
};

// Whether each field of ADVANCED_FIELDS is keyed, in the list's order.
#define ADVANCED_NOT_KEYED(...) false,
#define ADVANCED_KEYED(...) true,
constexpr bool kAdvancedFieldIsKeyed[] = {ADVANCED_FIELDS(ADVANCED_NOT_KEYED, ADVANCED_KEYED)};
#undef ADVANCED_NOT_KEYED
#undef ADVANCED_KEYED
constexpr std::size_t CountAdvancedFields(bool keyed) {
  std::size_t count = 0;
  for (bool each : kAdvancedFieldIsKeyed) count += each == keyed ? 1 : 0;
  return count;
}
constexpr std::size_t kAdvancedLevelTableCount = CountAdvancedFields(false);
constexpr std::size_t kAdvancedFieldKeyCount = CountAdvancedFields(true);

// In the order they are written: the texture table, then the field keys, then the other
// tables. One table for each CHOICE field, one key for each KEYED field.
extern const LevelTable AdvancedLevelTables[kAdvancedLevelTableCount];
extern const FieldKey AdvancedFieldKeys[kAdvancedFieldKeyCount];
