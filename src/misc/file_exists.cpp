#include "misc/file_exists.h"

#include "misc/regular_file.h"

namespace ks {

bool FileExists(const std::string& path) noexcept { return RegularFileReader(path).IsOpen(); }

}  // namespace ks
