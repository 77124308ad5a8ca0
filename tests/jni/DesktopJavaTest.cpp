// The launcher's Java VM: --no-java, the activity's folder and options, and
// the activity finishing the app.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ActivityClass.h"
#include "DesktopJava.h"
#include "core/NativeCodeLauncher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

// Takes the arguments by value because argv needs writable buffers. The program name goes in
// before any pointer is collected, since inserting later could move the strings and leave argv
// dangling.
bool start(std::vector<std::string> args) {
  args.insert(args.begin(), "kambri");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return startDesktopJava(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(DesktopJavaTest, StartsUnlessToldNotToAndTheActivityFinishesTheGame) {
  std::string dir = (std::filesystem::temp_directory_path() / "kambri-desktop-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  engine::FileUtils::getInstance().setWritablePath(dir);

  // The run without Java comes first: getJavaVM() can be expected to be null only while no VM has
  // been started in this process.
  EXPECT_FALSE(start({"--headless", "--no-java"}));
  EXPECT_EQ(engine::JniHelper::getJavaVM(), nullptr);
  EXPECT_EQ(NativeCodeLauncher::getStoreVersionNo(), "");

  ASSERT_TRUE(start({"--headless", "--java-option=-Dkambri.network=false"}));
  EXPECT_EQ(NativeCodeLauncher::getStoreVersionNo(), KAMBRI_VERSION_NAME);
  EXPECT_FALSE(NativeCodeLauncher::isNetworkConnected()) << "the VM option reached the activity";
  EXPECT_EQ(NativeCodeLauncher::getExternalPath(),
            engine::FileUtils::getInstance().getWritablePath() + "activity/external");

  engine::HeadlessDriver driver;
  NativeCodeLauncher::applicationFinish();
  // One tick runs the queued end, the next lets the director finish it.
  driver.tick(2);
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());

  stopDesktopJava();
  // The repeated stop checks that stopping twice is allowed.
  stopDesktopJava();
  engine::FileUtils::getInstance().setWritablePath("");
  std::error_code ignored;
  // The error_code overload keeps a failed clean-up from throwing out of the test.
  std::filesystem::remove_all(dir, ignored);
}
