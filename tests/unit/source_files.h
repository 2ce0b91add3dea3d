#pragma once
// Files of the source tree (the demo install, golden files) and the keys of INI texts.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

inline std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(LAUNCHER_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) ADD_FAILURE() << "cannot read " << relative;
  return bytes.str();
}

// {"section/key" in lower case: value} of an 8-bit INI text; names fold case and the
// first of duplicates counts, as the private-profile functions read them.
inline std::map<std::string, std::string> IniKeys(const std::string& text) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      section = lower(line.substr(1, line.find(']') - 1));
    } else if (const auto equals = line.find('='); equals != std::string::npos) {
      keys.emplace(section + "/" + lower(line.substr(0, equals)), line.substr(equals + 1));
    }
  }
  return keys;
}
