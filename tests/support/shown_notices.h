#pragma once
// The notices the file layers' outcomes give, in order, as the window would show them: what the
// tests of those layers look at in place of a window.

#include <string>
#include <vector>

#include "app/settings.h"
#include "model/outcome.h"

namespace ks::test {

class ShownNotices {
 public:
  virtual ~ShownNotices() = default;
  std::vector<std::string> notices;
  bool lastOk = false;  // the last outcome taken

  // Notes the outcome's notice, if any, and hands the outcome on.
  template <class O>
  O take(O outcome) {
    if (!outcome.notice.empty()) show(outcome.notice);
    lastOk = outcome.ok;
    return outcome;
  }
  // For the steps that show their notices as they go.
  ShowNoticeFn shower() {
    return [this](const std::string& text) { show(text); };
  }
  virtual void show(const std::string& text) { notices.push_back(text); }
};

}  // namespace ks::test
