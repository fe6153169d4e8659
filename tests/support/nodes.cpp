/*
 * Turns each node into a line of text so a test can compare a folder before and after.
 * DescribeNode joins the node's file type, off Windows its lstat fields, a link's target text and
 * a regular file's bytes. DescribeTree walks a folder recursively and writes one such line per
 * node, prefixed by its path.
 */
#include "support/nodes.h"

#include <filesystem>
#include <stdexcept>

#include "misc/paths.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ks::test {
namespace fs = std::filesystem;

std::string DescribeNode(const std::string& path) {
  const fs::path p = ToFsPath(path);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(p, ec);
  // A failed symlink_status gives an unknown or not-found status, and both read as nothing.
  if (!fs::exists(status)) return "nothing";
  std::string d = "kind " + std::to_string(static_cast<int>(status.type()));
#ifndef _WIN32
  struct stat st {};
  if (::lstat(p.c_str(), &st) == 0) {
    d += " mode " + std::to_string(st.st_mode) + " inode " + std::to_string(st.st_ino) + " rdev " +
         std::to_string(st.st_rdev) + " size " + std::to_string(st.st_size) + " mtime " +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
#endif
  if (status.type() == fs::file_type::symlink) d += " -> " + FromFsPath(fs::read_symlink(p, ec));
  if (status.type() == fs::file_type::regular) {
    try {
      d += " bytes " + ReadAll(path);
    } catch (const std::exception&) {
      d += " unreadable";
    }
  }
  return d;
}

std::string DescribeTree(const std::string& folder) {
  std::string all;
  for (const auto& entry : fs::recursive_directory_iterator(ToFsPath(folder))) {
    const std::string path = FromFsPath(entry.path());
    all += path + ": " + DescribeNode(path) + "\n";
  }
  return all;
}

}  // namespace ks::test
