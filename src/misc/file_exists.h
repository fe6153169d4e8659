#pragma once

#include <string>

namespace ks {

// True when the path names a regular file that can be opened for reading. A folder, a missing
// file, no access, an invalid name, a pipe or a device give false, at once. Never throws.
bool FileExists(const std::string& path) noexcept;

// True when a new file can be created in the folder. Tries it with a file of its own name that is
// gone again before the answer returns, so the folder is left as it was. Never throws.
bool CanCreateFileIn(const std::string& folder) noexcept;

}  // namespace ks
