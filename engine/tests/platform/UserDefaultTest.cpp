/*
 * Checks that stored settings outlive the UserDefault object that holds them. Each test starts
 * with no instance and a fresh writable folder; where survival matters, restart() drops the
 * instance and a new one reads the file back. References taken before a restart are dead after it,
 * so the tests go on with the one it returns.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserDefault::destroyInstance();
    FileUtils::getInstance().setWritablePath(dir.path());
  }
  void TearDown() override {
    // Goes before the path is reset: pending values are written as the instance goes, and they
    // belong in this test's folder.
    UserDefault::destroyInstance();
    FileUtils::getInstance().setWritablePath("");
  }
  // As after the game is started again.
  UserDefault& restart() {
    UserDefault::destroyInstance();
    return UserDefault::getInstance();
  }
  TempDir dir;
};

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
  auto& ud = UserDefault::getInstance();
  EXPECT_EQ(ud.getIntegerForKey("keybgm", 1), 1);
  EXPECT_EQ(ud.getIntegerForKey("keybgm"), 0);
  EXPECT_TRUE(ud.getBoolForKey("b", true));
  EXPECT_FLOAT_EQ(ud.getFloatForKey("f", 0.5f), 0.5f);
  EXPECT_EQ(ud.getStringForKey("s", "dflt"), "dflt");
  // Asking with a default must not store it.
  EXPECT_FALSE(ud.hasKey("keybgm"));
}

TEST_F(UserDefaultTest, ValuesSurviveARestartAfterFlush) {
  auto& ud = UserDefault::getInstance();
  ud.setIntegerForKey("keybgm", 0);
  ud.setIntegerForKey("keyse", 1);
  ud.setBoolForKey("b", true);
  ud.setFloatForKey("f", 0.25f);
  ud.setDoubleForKey("d", 1.0 / 3.0);
  ud.setStringForKey("s", "text & <more>");
  ASSERT_TRUE(ud.flush());
  EXPECT_EQ(ud.getFilePath(), dir / "UserDefault.plist");

  auto& again = restart();
  // A stored 0 must win over the default 1, so zero is not taken for a missing key.
  EXPECT_EQ(again.getIntegerForKey("keybgm", 1), 0);
  EXPECT_EQ(again.getIntegerForKey("keyse", 0), 1);
  EXPECT_TRUE(again.getBoolForKey("b", false));
  EXPECT_FLOAT_EQ(again.getFloatForKey("f"), 0.25f);
  EXPECT_DOUBLE_EQ(again.getDoubleForKey("d"), 1.0 / 3.0);
  EXPECT_EQ(again.getStringForKey("s"), "text & <more>");
}

TEST_F(UserDefaultTest, UnflushedChangesAreWrittenWhenTheInstanceGoes) {
  UserDefault::getInstance().setIntegerForKey("keypig", 0);
  EXPECT_EQ(restart().getIntegerForKey("keypig", 1), 0);
}

TEST_F(UserDefaultTest, DeletedKeysStayDeleted) {
  auto& ud = UserDefault::getInstance();
  ud.setIntegerForKey("k", 5);
  ud.flush();
  // The key is already in the file, so the second flush has to take it out; getting the default 9
  // proves it is gone.
  ud.deleteValueForKey("k");
  ud.flush();
  EXPECT_EQ(restart().getIntegerForKey("k", 9), 9);
}

TEST_F(UserDefaultTest, ADamagedFileStartsEmptyAndIsReplacedByTheNextFlush) {
  std::ofstream(dir / "UserDefault.plist") << "<plist><dict><key>keyse";
  auto& ud = restart();
  EXPECT_EQ(ud.getIntegerForKey("keyse", 1), 1);
  ud.setIntegerForKey("keyse", 0);
  ASSERT_TRUE(ud.flush());
  EXPECT_EQ(restart().getIntegerForKey("keyse", 1), 0);
}

}  // namespace
}  // namespace engine
