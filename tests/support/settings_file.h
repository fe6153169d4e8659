#pragma once
// The settings file's bytes as the tool writes them, for tests that lay one out or check one.

#include <string>
#include <string_view>

#include "app/links.h"

namespace ks::test {

// The comment block above the keys.
inline std::string SettingsHeader() {
  return "// [QZW]-Kitsmith v1.0\r\n// " + std::string(CompanyUrl) +
         "\r\n//\r\n// Configfile\r\n//\r\n// Do not change anything at all :-)\r\n//\r\n";
}

inline std::string SettingsFileBytes(std::string_view lang, const std::string& folder) {
  return SettingsHeader() + "Lang=" + std::string(lang) + "\r\nTribes2=" + folder + "\r\n";
}

}  // namespace ks::test
