/*
 * Checks that a LogCapture records plain and tagged lines from the test thread and a worker, and
 * that a nested capture takes the lines until its scope ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/LogCapture.h"

namespace engine {
namespace {

TEST(LogTest, CaptureSeesTaggedAndUntaggedLinesFromAnyThread) {
  LogCapture outer;
  {
    LogCapture log;
    engine::log("loaded %d frames", 3);
    logTag("main", "init %s", "hook");
    // Joined at once, so the worker's line is in before the count.
    std::thread([] { logTag("http", "from a worker"); }).join();
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].tag, "");
    EXPECT_EQ(lines[0].text, "loaded 3 frames");
    EXPECT_TRUE(log.contains("init hook", "main"));
    EXPECT_FALSE(log.contains("init hook", "http"));
    EXPECT_TRUE(log.contains("from a worker", "http"));
  }
  // The inner capture handed the sink back.
  engine::log("after");
  EXPECT_EQ(outer.size(), 1u);
  EXPECT_TRUE(outer.contains("after"));
}

}  // namespace
}  // namespace engine
