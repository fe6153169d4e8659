/*
 * Tests which folder the exchange file dialog opens in, through ExchangeStartFolder and the
 * initialFolder that ImportExchangeFile hands to the platform's pick request. The fixture points
 * the fake platform's tool and documents folders at temporary folders, and afterChoosing runs one
 * import to choose and a second, cancelled one to see where it opens. With a tool folder set, the
 * choice is remembered in ExchangeFolderFileName there. With none set, the dialog opens in the
 * program folder and nothing is written.
 */
#include "store/exchange_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "misc/paths.h"
#include "store/exchange.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

class ExchangeFolderTest : public ::testing::Test {
 protected:
  ExchangeFolderTest() {
    platform_.tool = user_.path();
    platform_.documents = documents_.path();
  }
  std::string remembered() const { return user_.file(ExchangeFolderFileName); }
  // The folder the next dialog asks in, after the player chose `file` in this one.
  std::string afterChoosing(const std::string& file) {
    // The first import takes `file` and the second is cancelled with "", so the second only
    // records its request, and back() is that request.
    platform_.pickAnswers = {file, ""};
    AppState state;
    (void)ImportExchangeFile(state, platform_);
    (void)ImportExchangeFile(state, platform_);
    const std::string next = platform_.pickRequests.back().initialFolder;
    // Cleared so the next call's back() is its own second request and not a leftover.
    platform_.pickRequests.clear();
    return next;
  }

  test::TempDir program_, user_, documents_, trades_;
  test::FakePlatform platform_{program_.path()};
};

TEST_F(ExchangeFolderTest, AnInstalledCopyOpensInTheDocumentsThenWhereThePlayerLastChose) {
  const std::string sep(1, NativeSeparator);
  EXPECT_EQ(ExchangeStartFolder(platform_), documents_.path());
  EXPECT_EQ(afterChoosing(trades_.file("mine.kjz")), trades_.path() + sep);
  // A cancel remembers nothing.
  EXPECT_EQ(afterChoosing(""), trades_.path() + sep);

  // Gone since, or hidden: the documents again.
  const std::string gone = trades_.file("gone");
  // The folder must exist when chosen for it to be remembered; removing it afterwards shows the
  // fallback.
  std::filesystem::create_directories(ToFsPath(gone));
  EXPECT_EQ(afterChoosing(JoinFile(gone, "a.kjz")), gone + sep);
  std::filesystem::remove(ToFsPath(gone));
  EXPECT_EQ(ExchangeStartFolder(platform_), documents_.path());
#ifndef _WIN32
  const std::string hidden = trades_.file(".secret");
  std::filesystem::create_directories(ToFsPath(hidden));
  // Written by hand with a CRLF ending, naming a folder whose name starts with a dot.
  test::WriteAll(remembered(), hidden + "\r\n");
  EXPECT_EQ(ExchangeStartFolder(platform_), documents_.path());
#endif
  // A damaged file or no documents folder at all: never worse than the tool's folder.
  test::WriteAll(remembered(), std::string(200, '\0'));
  // The damaged file and the empty documents folder together leave only the tool's folder.
  platform_.documents = "";
  EXPECT_EQ(ExchangeStartFolder(platform_), user_.path());
}

TEST_F(ExchangeFolderTest, APortableCopyOpensInItsOwnFolderAndWritesNothing) {
  platform_.tool = "";
  EXPECT_EQ(ExchangeStartFolder(platform_), program_.path());
  EXPECT_EQ(afterChoosing(trades_.file("mine.kjz")), program_.path() + std::string(1, NativeSeparator));
  // Nothing is remembered in the program folder of a portable copy.
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(program_.path())));
}

}  // namespace
}  // namespace ks
