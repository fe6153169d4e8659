#pragma once
// A folder that refuses writes even to root, for as long as this lives: chattr +i, which permission
// bits cannot give a root test. Where the file system or the machine has no such flag, ok() is false
// and the test skips with NotImmutableHere.

#include <cstdlib>
#include <string>
#include <utility>

namespace ks::test {

inline constexpr const char* NotImmutableHere = "chattr +i does not work on this file system";

class Immutable {
 public:
  explicit Immutable(std::string path) : path_(std::move(path)) {
    ok_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~Immutable() { release(); }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;

  // Accepts writes again before the end of the test.
  void release() {
    if (ok_) (void)std::system(("chattr -i '" + path_ + "'").c_str());
    ok_ = false;
  }
  bool ok() const { return ok_; }

 private:
  std::string path_;
  bool ok_ = false;
};

}  // namespace ks::test
