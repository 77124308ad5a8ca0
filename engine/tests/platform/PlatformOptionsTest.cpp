/*
 * Checks that applyPlatformOptions acts on the options it knows by changing process-wide settings,
 * which the first test must undo, and hands the others back in their order.
 */
#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformOptions.h"
#include "support/TempDir.h"

namespace engine {
namespace {

TEST(PlatformOptionsTest, AppliesOurOptionsAndLeavesTheRest) {
  testing::TempDir data, assets;
  // Values come both as a separate argument and after an equals sign; "600" stays behind --frames
  // because neither belongs here.
  auto result = applyPlatformOptions({"--headless", "--data-dir", data.path(), "--frames", "600",
                                      "--server-url=http://127.0.0.1:9/", "--asset-path", assets.path(),
                                      "--language", "ko_KR", "--allow-insecure-http", "--screenshot=x.png"});
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(result.remaining,
            (std::vector<std::string>{"--headless", "--frames", "600", "--screenshot=x.png"}));
  EXPECT_EQ(FileUtils::getInstance().getWritablePath(), data.path());
  EXPECT_EQ(FileUtils::getInstance().getSearchPaths().back(), assets.path());
  // The trailing slash of the given address is dropped.
  EXPECT_EQ(appServerUrl(), "http://127.0.0.1:9");
  EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::KOREAN);
  EXPECT_TRUE(HttpClient::getInstance().getAllowInsecureHttp());

  // Later tests in the process would otherwise inherit the insecure-HTTP permission, folders,
  // address and language.
  HttpClient::destroyInstance();
  FileUtils::getInstance().setWritablePath("");
  FileUtils::getInstance().resetSearchPaths();
  setAppServerUrl("");
  Device::setLanguageOverride(std::nullopt);
}

TEST(PlatformOptionsTest, AMissingValueIsAnError) {
  auto result = applyPlatformOptions({"--server-url"});
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0], "--server-url needs a value");
  EXPECT_TRUE(result.remaining.empty());
}

}  // namespace
}  // namespace engine
