#pragma once

#include <string>

namespace ks {

// True when the path names a regular file that can be opened for reading. A folder, a missing
// file, no access, an invalid name, a pipe or a device give false, at once. Never throws.
bool FileExists(const std::string& path) noexcept;

}  // namespace ks
