#include "JvmFixture.h"

#include <stdlib.h>

#include <utility>

#include "AppActivityNatives.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/EngineQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/jni/JavaVm.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/scene/Director.h"

// The VM takes SIGSEGV for its own null and safepoint checks: tells the
// sanitizer defaults (cmake/KambriSanitizerOptions.cpp) to let it.
extern "C" const bool kambri_hosts_java_vm = true;

namespace {

// JNINativeMethod has non-const char pointers, though registration only reads the strings.
JNINativeMethod native(const char* name, const char* signature, void* fn) {
  return {const_cast<char*>(name), const_cast<char*>(signature), fn};
}

// The game is linked into the test statically, so the VM cannot find the
// natives by name: bind them to this copy by hand.
bool registerAppActivityNatives(JNIEnv* env, jclass activityClass) {
  // startVm() passes the result of its class lookup unchecked, so a missing class ends here as
  // false.
  if (!env || !activityClass) return false;
  const JNINativeMethod methods[] = {
      native("didCompleteInterstitial", "(Z)V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(didCompleteInterstitial))),
      native("didCompleteShowMovie", "()V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(didCompleteShowMovie))),
      native("receivedVideo", "()V", reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(receivedVideo))),
      native("receivedInterstitial", "()V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(receivedInterstitial))),
      native("onConnectedPlayGame", "()V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(onConnectedPlayGame))),
      native("callbackCloudLoad", "(IILjava/lang/String;)V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(callbackCloudLoad))),
      native("callbackCloudSaveTime", "(II)V",
             reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(callbackCloudSaveTime))),
      native("callbackCloudSave", "(II)V", reinterpret_cast<void*>(&KAMBRI_ACTIVITY_JNI(callbackCloudSave))),
  };
  if (env->RegisterNatives(activityClass, methods, sizeof(methods) / sizeof(methods[0])) != JNI_OK) {
    // A failed registration leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared.
    env->ExceptionClear();
    return false;
  }
  return true;
}

}  // namespace

void jvmtest::startVm() {
  // The static initializer runs once per process and keeps its result, failure included. After a
  // failed start each later test fails at the assertion below without trying again.
  static bool started = [] {
    engine::JavaVmOptions options;
    options.classPath = {KAMBRI_TEST_CLASS_PATH};
    options.knownLibjvm = KAMBRI_JVM_LIBRARY;
    // -Xrs makes the VM use fewer operating system signals, leaving those to the test process.
    options.options = {"-Xrs", "-Djava.awt.headless=true"};
    JavaVM* vm = engine::JavaVm::start(options);
    if (!vm) return false;
    if (!engine::JniHelper::init(vm, KAMBRI_ACTIVITY_CLASS)) return false;
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass activity = engine::JniHelper::findClass(env, KAMBRI_ACTIVITY_CLASS);
    bool bound = registerAppActivityNatives(env, activity);
    if (activity) env->DeleteLocalRef(activity);
    return bound;
  }();
  ASSERT_TRUE(started) << "the Java VM with the desktop activity did not start";
}

void jvmtest::resetStandIn(const std::filesystem::path& home) {
  engine::EngineQueue::shared().clear();
  ASSERT_TRUE(engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "reset", "()V"));
  // Settings follow the reset, which would otherwise wipe them.
  standInSet("home", home.string());
  standInSet("delay.ms", "5");
  // Reads and discards the journal, so a test sees only entries made after this point.
  journal();
}

LogCapture::LogCapture() {
  // The sink runs on whichever thread logs, hence the lock. It holds a pointer to this object, so
  // the destructor must put the previous sink back; nested captures have to end in reverse order.
  previous_ = engine::setLogSink([this](const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({tag, text, std::this_thread::get_id()});
  });
}

LogCapture::~LogCapture() { engine::setLogSink(previous_); }

std::vector<LogCapture::Line> LogCapture::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Hands the lines over and leaves the list empty, so each line is returned once.
  return std::exchange(lines_, {});
}

std::vector<std::string> LogCapture::debugLines() {
  std::vector<std::string> out;
  // This goes through take(), so tagged lines are dropped from the capture too, not just left out
  // of the result.
  for (const Line& line : take())
    if (line.tag.empty()) out.push_back(line.text);
  return out;
}

void JvmTest::SetUp() {
  jvmtest::startVm();
  // A fatal assertion inside startVm() leaves only that function; this check stops the set-up as
  // well.
  if (HasFatalFailure()) return;
  std::string dir = (std::filesystem::temp_directory_path() / "kambri-jni-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  home_ = dir;
  jvmtest::resetStandIn(home_);
  // The save store, which the cloud answers reach, lives in the scratch folder too.
  engine::FileUtils::getInstance().setWritablePath((home_ / "data").string());
  DataManager::destroyInstance();
  // The driver comes before the event log, whose listeners register with the director. TearDown
  // releases them in the opposite order.
  driver_.emplace();
  events_.emplace();
  // Start from empty callback slots and cache.
  NativeCodeLauncher::didCompleteInterstitial(false);
  NativeCodeLauncher::didCompleteShowMovie();
  NativeCodeLauncher::clearInstalled();
}

void JvmTest::TearDown() {
  events_.reset();
  driver_.reset();
  DataManager::destroyInstance();
  engine::FileUtils::getInstance().setWritablePath("");
  engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "reset", "()V");
  engine::EngineQueue::shared().clear();
  std::error_code ignored;
  // home_ is still empty if set-up stopped before the folder was made.
  if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

void jvmtest::standInSet(const std::string& key, const std::string& value) {
  ASSERT_TRUE(engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "set",
                                                "(Ljava/lang/String;Ljava/lang/String;)V", key, value));
}

std::vector<std::string> jvmtest::journal() {
  auto text =
      engine::JniHelper::callStaticString(KAMBRI_STAND_IN_CLASS, "takeJournal", "()Ljava/lang/String;");
  EXPECT_TRUE(text.has_value());
  std::vector<std::string> lines;
  // An empty journal gives no lines, rather than one empty line.
  if (!text || text->empty()) return lines;
  size_t start = 0;
  while (true) {
    size_t end = text->find('\n', start);
    // For "a\nb" the first pass takes "a" and moves start to 2; the second finds no newline, and
    // substr cuts the oversized length down to "b".
    lines.push_back(text->substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool jvmtest::waitForQueued(size_t count, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  // Only watches the queue; nothing runs until drain().
  while (engine::EngineQueue::shared().pending() < count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

size_t jvmtest::drain() {
  const size_t before = engine::EngineQueue::shared().pending();
  engine::Director::getInstance()->mainLoop(1.0 / 60);
  // With 3 functions waiting before the tick and 0 after it, the result is 3. The difference
  // equals the number run only if nothing new is queued meanwhile.
  return before - engine::EngineQueue::shared().pending();
}
