#pragma once
// The advanced record as text, every field by name: what the tests compare and print.
#include <sstream>
#include <string>

#include "advanced/advanced_record.h"

inline std::string Describe(const AdvancedSettingsRecord& record) {
  std::ostringstream out;
  const char* separator = "";
  ForEachAdvancedField(record, [&](const char* name, const auto& value) {
    out << separator << name << " " << +value;
    separator = ", ";
  });
  return out.str();
}
