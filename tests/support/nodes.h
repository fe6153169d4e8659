#pragma once
// Checks that a test left the nodes of a folder as they were: pipes, devices, links and files.

#include <string>

namespace ks::test {

// Everything that tells one node from another (kind, inode, device numbers, size, time, a link's
// text, a file's bytes), or "nothing" when nothing stands at the path.
std::string DescribeNode(const std::string& path);

// DescribeNode of every node below a folder, one per line, links not followed.
std::string DescribeTree(const std::string& folder);

}  // namespace ks::test
