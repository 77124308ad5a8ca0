#pragma once
// A Java VM inside the test process, with the desktop activity on its class
// path and the activity's native methods bound to the game's entry points.
// The test's own thread plays the engine thread: it drains the engine queue.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ActivityClass.h"
#include "EventLog.h"
#include "engine/base/Log.h"
#include "engine/testing/HeadlessDriver.h"

#define KAMBRI_TEST_CALLS_CLASS KAMBRI_ACTIVITY_PACKAGE_PATH "/EntryPointCalls"

// Log lines with the thread that wrote them.
class LogCapture {
 public:
  struct Line {
    std::string tag;
    std::string text;
    std::thread::id thread;
  };
  LogCapture();
  ~LogCapture();
  std::vector<Line> take();
  // Untagged lines (the debug log) only, texts only.
  std::vector<std::string> debugLines();

 private:
  std::vector<Line> lines_;
  std::mutex mutex_;
  engine::LogSink previous_;
};

namespace jvmtest {

// Starts the VM once per process and binds the natives (fatal failure otherwise).
void startVm();
// Drops the stand-in's pending answers, journal and state; its files go to
// `home`, and its services answer after a few milliseconds.
void resetStandIn(const std::filesystem::path& home);
// Settings and journal of the activity stand-in.
void standInSet(const std::string& key, const std::string& value);
std::vector<std::string> journal();
// Waits until the engine queue holds at least `count` functions (the
// stand-in answers from its own thread); false after a generous time-out.
bool waitForQueued(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20));
// One director tick: the engine thread runs what the queue holds. Returns
// how many queued functions ran.
size_t drain();

}  // namespace jvmtest

class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void standInSet(const std::string& key, const std::string& value) {
    jvmtest::standInSet(key, value);
  }
  static std::vector<std::string> journal() { return jvmtest::journal(); }
  static bool waitForQueued(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return jvmtest::waitForQueued(count, limit);
  }
  static size_t drain() { return jvmtest::drain(); }

  std::filesystem::path home_;
  std::optional<engine::HeadlessDriver> driver_;
  std::optional<EventLog> events_;
};
