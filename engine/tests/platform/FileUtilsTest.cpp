/*
 * Checks file lookup, reading, writing, copying and listing against real folders on disk.
 * FileUtils is one shared object per process, so search paths, the writable path and the rename
 * hook outlast a test unless they are put back. The fixture does this for the tests built on it;
 * the two defaults tests run without it and reset what they use by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;

// The unnamed stream is destroyed at the end of the statement, so the file is closed before the
// caller reads it. The text goes out by its length, so embedded zero bytes are kept.
void writeRaw(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.setSearchPaths({assetsA.path(), assetsB.path()});
    files.setWritablePath(data.path());
  }
  void TearDown() override {
    // The interrupted-write test's hook holds references to that test's locals, so it must be gone
    // before a later write could call it.
    files.setBeforeRenameHookForTests(nullptr);
    files.resetSearchPaths();
    files.setWritablePath("");
  }

  FileUtils& files = FileUtils::getInstance();
  TempDir assetsA, assetsB, data;
};

TEST_F(FileUtilsTest, ResolvesNamesThroughSearchPathsInOrder) {
  files.createDirectory(assetsA / "plists");
  files.createDirectory(assetsB / "plists");
  writeRaw(assetsA / "plists/both.plist", "A");
  writeRaw(assetsB / "plists/both.plist", "B");
  writeRaw(assetsB / "plists/only_b.plist", "b");

  // Both folders hold this name, and assetsA was listed first, so its copy wins; only_b.plist
  // falls through to the second folder.
  EXPECT_EQ(files.fullPathForFilename("plists/both.plist"), assetsA / "plists/both.plist");
  EXPECT_EQ(files.fullPathForFilename("plists/only_b.plist"), assetsB / "plists/only_b.plist");
  EXPECT_EQ(files.fullPathForFilename("plists/missing.plist"), "");
  EXPECT_EQ(files.getStringFromFile("plists/both.plist"), "A");
  EXPECT_TRUE(files.isFileExist("plists/only_b.plist"));
  EXPECT_FALSE(files.isFileExist("plists"));  // a folder is not a file
  EXPECT_TRUE(files.isDirectoryExist("plists"));
}

TEST_F(FileUtilsTest, AddedSearchPathGoesLastAndMayRepeat) {
  TempDir extra;
  writeRaw(extra / "x.txt", "extra");
  files.addSearchPath(extra.path());
  files.addSearchPath(extra.path());
  auto paths = files.getSearchPaths();
  // SetUp gave two paths, so the two additions land at indexes 2 and 3; the duplicate is kept.
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[2], extra.path());
  EXPECT_EQ(paths[3], extra.path());
  EXPECT_EQ(files.getStringFromFile("x.txt"), "extra");
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyStand) {
  writeRaw(data / "abs.bin", "abc");
  EXPECT_EQ(files.fullPathForFilename(data / "abs.bin"), data / "abs.bin");
  EXPECT_EQ(files.getFileSize(data / "abs.bin"), 3);
  // -1 marks a missing file, since 0 is the size of an empty one.
  EXPECT_EQ(files.getFileSize(data / "nothing"), -1);
}

TEST_F(FileUtilsTest, WritablePathEndsInSlashAndIsCreated) {
  // No trailing slash is given and neither folder exists yet; the getter must return the slash,
  // and both levels must be on disk by then.
  files.setWritablePath(data / "nested/deeper");
  std::string w = files.getWritablePath();
  EXPECT_EQ(w, data / "nested/deeper/");
  EXPECT_TRUE(files.isDirectoryExist(w));
}

TEST_F(FileUtilsTest, WritesAndReadsBinaryBytes) {
  // The zeros would cut short a C-string copy, and 10 and 13 could be altered by newline
  // translation.
  Bytes bytes{0, 1, 2, 0, 255, 10, 13};
  ASSERT_TRUE(files.writeDataToFile(bytes, data / "b.bin"));
  EXPECT_EQ(files.getDataFromFile(data / "b.bin"), bytes);
  ASSERT_TRUE(files.writeStringToFile("replaced", data / "b.bin"));
  EXPECT_EQ(files.getStringFromFile(data / "b.bin"), "replaced");
}

TEST_F(FileUtilsTest, AWriteInterruptedBeforeItsRenameLeavesTheOldFile) {
  ASSERT_TRUE(files.writeStringToFile("old contents", data / "data.sqlite"));
  std::string seenTemp;
  // Returning false from the hook stands for an interruption: the write gives up before the rename
  // and reports failure.
  files.setBeforeRenameHookForTests([&](const std::string& temp) {
    seenTemp = temp;
    // The new bytes are complete in the temporary file, the target is untouched.
    std::ifstream in(temp, std::ios::binary);
    std::string tempText((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(tempText, "new contents");
    EXPECT_EQ(files.getStringFromFile(data / "data.sqlite"), "old contents");
    return false;
  });
  EXPECT_FALSE(files.writeStringToFile("new contents", data / "data.sqlite"));
  EXPECT_EQ(files.getStringFromFile(data / "data.sqlite"), "old contents");
  // Shows that the hook ran; otherwise its checks would have been skipped unnoticed.
  EXPECT_FALSE(seenTemp.empty());
  EXPECT_NE(seenTemp, data / "data.sqlite");
  // Nothing but the target remains in the folder.
  auto names = files.listDirectory(data.path());
  EXPECT_EQ(std::count(names.begin(), names.end(), "data.sqlite"), 1);
  EXPECT_EQ(names.size(), 3u);  // ".", "..", "data.sqlite"
}

TEST_F(FileUtilsTest, FailedWritesReportFailure) {
  EXPECT_FALSE(files.writeStringToFile("x", data / "no/such/folder/f.txt"));
  EXPECT_FALSE(files.writeStringToFile("x", data.path()));
  EXPECT_FALSE(files.writeStringToFile("x", ""));
}

TEST_F(FileUtilsTest, ReadsOfMissingFilesAreEmpty) {
  EXPECT_TRUE(files.getDataFromFile("none.bin").empty());
  EXPECT_TRUE(files.getStringFromFile(data / "none.bin").empty());
  EXPECT_TRUE(files.getStringFromFile("").empty());
}

TEST_F(FileUtilsTest, RemoveCopyAndRename) {
  // The explicit length 7 keeps the embedded zero; without it the string would end at "lv".
  writeRaw(assetsB / "s0001.dat", std::string("lv\0data", 7));
  ASSERT_TRUE(files.copyFile("s0001.dat", data / "s0001.dat"));
  EXPECT_EQ(files.getStringFromFile(data / "s0001.dat"), std::string("lv\0data", 7));
  EXPECT_FALSE(files.copyFile("missing.dat", data / "m.dat"));

  writeRaw(assetsB / "empty.dat", "");
  // An empty source must still give a file, though reading it yields the same empty result as a
  // missing one.
  ASSERT_TRUE(files.copyFile("empty.dat", data / "empty.dat"));
  EXPECT_TRUE(files.isFileExist(data / "empty.dat"));

  ASSERT_TRUE(files.renameFile(data / "s0001.dat", data / "s0002.dat"));
  EXPECT_FALSE(files.isFileExist(data / "s0001.dat"));
  ASSERT_TRUE(files.removeFile(data / "s0002.dat"));
  EXPECT_FALSE(files.isFileExist(data / "s0002.dat"));
  EXPECT_FALSE(files.removeFile(data / "s0002.dat"));
}

TEST_F(FileUtilsTest, ListsDirectoryEntriesIncludingDots) {
  writeRaw(data / "_story_a.plist", "");
  writeRaw(data / "_story_b.plist", "");
  auto names = files.listDirectory(data.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "_story_a.plist", "_story_b.plist"}));
  EXPECT_TRUE(files.listDirectory(data / "missing").empty());

  // Relative folders come from the search paths only.
  files.createDirectory(assetsB / "data");
  writeRaw(assetsB / "data/s0001.dat", "");
  auto packaged = files.listDirectory("data");
  EXPECT_EQ(std::count(packaged.begin(), packaged.end(), "s0001.dat"), 1);
  EXPECT_TRUE(files.listDirectory("engine").empty()) << "not looked up under the current folder";
}

TEST_F(FileUtilsTest, Utf8NamesWork) {
  std::string name = "special_50_\xEF\xBD\x97.mp3";  // U+FF57
  writeRaw(assetsA / name, "w");
  EXPECT_TRUE(files.isFileExist(name));
  EXPECT_EQ(files.getStringFromFile(name), "w");
}

TEST(FileUtilsDefaultsTest, DefaultSearchPathsEndWithGeneratedThenAuthoredResources) {
  auto& files = FileUtils::getInstance();
  files.resetSearchPaths();
  auto paths = files.getSearchPaths();
  // Guards the index arithmetic below: size() is unsigned, so size() - 2 would wrap round on a
  // shorter list.
  ASSERT_GE(paths.size(), 2u);
  const char* source = std::getenv("KAMBRI_SOURCE_DIR");
  const char* binary = std::getenv("KAMBRI_BINARY_DIR");
  // getenv gives null for an unset variable, and a std::string must not be built from null; the
  // exact paths are checked when both are set.
  if (source && binary) {
    EXPECT_EQ(paths[paths.size() - 2], std::string(binary) + "/Resources/");
    EXPECT_EQ(paths[paths.size() - 1], std::string(source) + "/Resources/");
  }
}

TEST(FileUtilsDefaultsTest, EnvironmentAddsAssetPathsFirstAndSetsDataDir) {
  auto& files = FileUtils::getInstance();
  ::setenv("KAMBRI_ASSET_PATHS", "/opt/one:/opt/two/", 1);
  ::setenv("KAMBRI_DATA_DIR", "/tmp/kambri-env-data", 1);
  files.resetSearchPaths();
  files.setWritablePath("");
  auto paths = files.getSearchPaths();
  ::unsetenv("KAMBRI_ASSET_PATHS");
  ::unsetenv("KAMBRI_DATA_DIR");
  // The variables are already unset here, so this shows that the data folder was taken up by the
  // calls above and not looked up again.
  std::string writable = files.getWritablePath();
  // Restoring comes before the assertions, since a failed ASSERT returns at once and would leave
  // these settings to later tests.
  files.resetSearchPaths();
  files.setWritablePath("");
  std::error_code ec;
  std::filesystem::remove_all("/tmp/kambri-env-data", ec);

  ASSERT_GE(paths.size(), 2u);
  // The colon separates entries; the first gains a slash and the second keeps the single one it
  // has.
  EXPECT_EQ(paths[0], "/opt/one/");
  EXPECT_EQ(paths[1], "/opt/two/");
  EXPECT_EQ(writable, "/tmp/kambri-env-data/");
}

}  // namespace
}  // namespace engine
