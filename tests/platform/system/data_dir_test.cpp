/*
 * Tests how the data folder is chosen and then made ready. DataDir::choose picks a path from the
 * sources it is given, and the cases use paths that need not exist. DataDir::init takes the same
 * sources, creates the folder and records it as current, so its tests work inside a temporary
 * folder.
 */
#include "platform/system/data_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tw {
namespace {

struct ChoiceCase {
  std::string name;
  DataDirSources sources;
  std::filesystem::path expected;
};

TEST(DataDir, TheFirstGivenSourceWins) {
  // Sources are listed in order of precedence, and an empty string counts as not given. The first
  // two are used as the folder itself, while XDG_DATA_HOME and HOME have a subfolder appended.
  const std::vector<ChoiceCase> cases = {
      {"command line first", {"/cli", "/env", "/xdg", "/home/u"}, "/cli"},
      {"then TARNWICK_DATA_DIR", {"", "/env", "/xdg", "/home/u"}, "/env"},
      {"then XDG_DATA_HOME", {"", "", "/xdg", "/home/u"}, "/xdg/tarnwick"},
      {"then HOME", {"", "", "", "/home/u"}, "/home/u/.local/share/tarnwick"},
      {"a relative XDG_DATA_HOME is ignored",
       {"", "", "xdg", "/home/u"},
       "/home/u/.local/share/tarnwick"},
      {"a relative command line is made absolute",
       {"saves", "/env", "", ""},
       std::filesystem::current_path() / "saves"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DataDir::choose(c.sources), c.expected);
  }
}

TEST(DataDir, NoSourceAtAllIsAnError) {
  EXPECT_THROW(DataDir::choose(DataDirSources{}), DataDirError);
}

TEST(DataDir, InitCreatesTheFolderWithItsParentsAndMakesItCurrent) {
  test::TempFolder temp;
  const auto folder = temp / "a/b/tarnwick";
  DataDirSources sources;
  sources.commandLine = folder.string();
  EXPECT_EQ(DataDir::init(sources), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(DataDir::current(), folder);
  EXPECT_EQ(DataDir::init(sources), folder) << "an existing folder is fine";
}

TEST(DataDir, AFolderThatCannotBeCreatedIsAnErrorNamingIt) {
  test::TempFolder temp;
  std::ofstream(temp / "file") << "x";
  // The first path is itself a plain file; the second needs that file as its parent folder.
  const std::vector<std::filesystem::path> paths = {temp / "file", temp / "file/tarnwick"};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.string());
    // The current folder is whatever an earlier test left, so it is compared with itself: a failed
    // init must not change it.
    const auto before = DataDir::current();
    DataDirSources sources;
    sources.commandLine = path.string();
    try {
      DataDir::init(sources);
      ADD_FAILURE() << "accepted";
    } catch (const DataDirError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(DataDir::current(), before);
  }
}

}  // namespace
}  // namespace tw
