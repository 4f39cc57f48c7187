// The kept-file calls of the platform layer: a new file made beside another,
// whether a file may be replaced, and the replacement itself.
#include "plat/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class PlatFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "platFiles.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text, mode_t mode) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
    return path;
  }
  static mode_t modeOf(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
  static std::string slurp(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  std::string dir_;
};

// The new file is empty, beside the target, of a name of its own, with the
// target's mode (0644 when there is no target yet).
TEST_F(PlatFiles, ANewFileBesideTakesTheModeOfTheFileItWillReplace) {
  struct Case {
    const char* name;
    bool existing;
    mode_t mode;
    mode_t expected;
  };
  for (const Case& c : {Case{"private", true, 0600, 0600}, Case{"group", true, 0640, 0640},
                        Case{"shared", true, 0664, 0664}, Case{"absent", false, 0, 0644}}) {
    const std::string target = dir_ + "/" + c.name;
    if (c.existing) write(c.name, "old", c.mode);
    const std::string fresh = plat::createFileBeside(target);
    ASSERT_FALSE(fresh.empty()) << c.name;
    EXPECT_EQ(fs::path(fresh).parent_path(), fs::path(target).parent_path()) << c.name;
    EXPECT_EQ(fresh.rfind(target + ".", 0), 0u) << fresh;
    EXPECT_EQ(fs::file_size(fresh), 0u) << c.name;
    EXPECT_EQ(modeOf(fresh), c.expected) << c.name;
    EXPECT_NE(plat::createFileBeside(target), fresh) << c.name;
  }
}

TEST_F(PlatFiles, NoFileBesideAPathInAMissingFolder) {
  EXPECT_EQ(plat::createFileBeside(dir_ + "/missing/teams.xml"), "");
}

TEST_F(PlatFiles, AFileExistsOnlyWhereSomethingStands) {
  EXPECT_FALSE(plat::fileExists(dir_ + "/absent"));
  EXPECT_TRUE(plat::fileExists(write("present", "", 0000)));  // whatever its mode
  EXPECT_TRUE(plat::fileExists(dir_));
  EXPECT_FALSE(plat::fileExists(dir_ + "/absent/below"));
}

TEST_F(PlatFiles, AFileMayBeReplacedWhenAbsentOrWritable) {
  EXPECT_TRUE(plat::mayReplaceFile(dir_ + "/absent"));
  EXPECT_TRUE(plat::mayReplaceFile(write("writable", "x", 0644)));
}

TEST_F(PlatFiles, AReadOnlyFileMayNotBeReplaced) {
  const std::string readOnly = write("readonly", "x", 0444);
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  EXPECT_FALSE(plat::mayReplaceFile(readOnly));
}

// The file made beside, filled and put in place: the target has its contents
// and mode, and nothing is left under the new file's name.
TEST_F(PlatFiles, TheFileMadeBesideReplacesTheTargetWithItsMode) {
  const std::string target = write("teams.xml", "old contents", 0640);
  const std::string fresh = plat::createFileBeside(target);
  ASSERT_FALSE(fresh.empty());
  std::ofstream(fresh) << "new contents";
  ASSERT_TRUE(plat::replaceFile(fresh, target));
  EXPECT_EQ(slurp(target), "new contents");
  EXPECT_EQ(modeOf(target), mode_t{0640});
  EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
