// JniHelper against a Java VM started in the test, with the JDK's classes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/platform/jni/JavaVm.h"
#include "engine/platform/jni/JniHelper.h"

// The VM takes SIGSEGV for its own null and safepoint checks: tells the
// sanitizer defaults (cmake/KambriSanitizerOptions.cpp) to let it.
extern "C" const bool kambri_hosts_java_vm = true;

namespace {

// Gives the tests one Java VM for the whole process. The static is filled on the first SetUp and
// reused afterwards, null included, so a failed start is not retried and fails each test at the
// assertion.
class JniHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static JavaVM* vm = [] {
      engine::JavaVmOptions options;
      // -Xrs reduces the VM's use of operating system signals, leaving ones such as SIGINT and
      // SIGTERM to the test process.
      options.options = {"-Xrs"};
      options.knownLibjvm = KAMBRI_JVM_LIBRARY;
      JavaVM* started = engine::JavaVm::start(options);
      // A class of the boot loader: lookups then go through FindClass.
      if (started) engine::JniHelper::init(started, "java/lang/Object");
      return started;
    }();
    ASSERT_NE(vm, nullptr) << "no Java VM";
  }
};

// Sends text into Java and back: String.valueOf on a string returns that same text. The fallback
// keeps a failed call distinct from an empty answer.
std::string echo(const std::string& text) {
  return engine::JniHelper::callStaticString("java/lang/String", "valueOf",
                                             "(Ljava/lang/Object;)Ljava/lang/String;", text)
      .value_or("<unavailable>");
}

}  // namespace

TEST_F(JniHelperTest, StaticCallsPassIntsBoolsAndStrings) {
  using engine::JniHelper;
  // 255 in radix 16 is "ff", so both ints must arrive, and in this order.
  EXPECT_EQ(JniHelper::callStaticString("java/lang/Integer", "toString", "(II)Ljava/lang/String;", 255, 16),
            "ff");
  EXPECT_EQ(JniHelper::callStaticBool("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", "TRUE"),
            true);
  EXPECT_EQ(JniHelper::callStaticBool("java/lang/Boolean", "logicalXor", "(ZZ)Z", true, false), true);
  EXPECT_EQ(JniHelper::callStaticVoid("java/lang/System", "gc", "()V"), true);
  EXPECT_EQ(JniHelper::callStaticString("java/lang/System", "getProperty",
                                        "(Ljava/lang/String;)Ljava/lang/String;", "no.such.property"),
            "")
      << "a null string reads as empty";
}

TEST_F(JniHelperTest, FailedLookupsAndThrowingMethodsAnswerNothingAndLeaveNoException) {
  struct Lookup {
    const char* what;
    const char* cls;
    const char* method;
    const char* signature;
  };
  // Each row fails at a different point: the class, the method name, the parameter types, and a
  // method that exists but is not static.
  const std::vector<Lookup> lookups = {
      {"no such class", "no/such/Activity", "isReady", "()Z"},
      {"no such method", "java/lang/Boolean", "isReady", "()Z"},
      {"wrong signature", "java/lang/Boolean", "parseBoolean", "(I)Z"},
      {"instance method", "java/lang/String", "isEmpty", "()Z"},
  };
  // A JNIEnv belongs to one thread. The calls below run on this same thread, so an exception they
  // left behind would show up here.
  JNIEnv* env = engine::JniHelper::getEnv();
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.what);
    EXPECT_EQ(engine::JniHelper::callStaticBool(l.cls, l.method, l.signature), std::nullopt);
    // Most JNI functions may not be called while an exception is pending, so a leftover one would
    // also spoil the next row.
    EXPECT_FALSE(env->ExceptionCheck());
  }
  // Throws IllegalArgumentException for an empty key.
  EXPECT_EQ(engine::JniHelper::callStaticString("java/lang/System", "getProperty",
                                                "(Ljava/lang/String;)Ljava/lang/String;", ""),
            std::nullopt);
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHelperTest, TextCrossesAsUtf8AndMalformedBytesBecomeReplacementCharacters) {
  struct Text {
    std::string sent;
    std::string received;
  };
  // EF BF BD is U+FFFD in UTF-8. A malformed sequence yields one of them per byte here: the cut E3
  // 83 gives two, the encoded surrogate ED A0 80 gives three. The explicit length of 10 keeps the
  // text after the embedded NUL, and the rabbit needs a surrogate pair in Java's UTF-16.
  const std::vector<Text> texts = {
      {"plain", "plain"},
      {"", ""},
      {"ライフ満タン", "ライフ満タン"},
      {"rabbit 🐰 outside the BMP", "rabbit 🐰 outside the BMP"},
      {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"cut \xE3\x83", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Text& t : texts) EXPECT_EQ(echo(t.sent), t.received) << t.sent;
}

TEST_F(JniHelperTest, NativeThreadsAreAttachedForTheirCallsAndDetachedWhenTheyEnd) {
  std::vector<std::string> answers(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([i, &answers] {
      // Each thread writes only its own element and the vector never grows, so no lock is needed;
      // the main thread reads after the joins.
      for (int k = 0; k < 2000; ++k) answers[i] = echo("thread " + std::to_string(i));
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(answers[i], "thread " + std::to_string(i));

  // A thread that has ended is no longer attached: a new one attaches anew.
  JavaVM* vm = engine::JniHelper::getJavaVM();
  // Starts as JNI_OK so that the check passes only if GetEnv itself reported the new thread as
  // detached. GetEnv merely asks and attaches nothing.
  jint before = JNI_OK;
  std::thread([&] {
    JNIEnv* env = nullptr;
    before = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  }).join();
  EXPECT_EQ(before, JNI_EDETACHED);
}

TEST_F(JniHelperTest, StartingTheVmAgainReturnsTheRunningOne) {
  engine::JavaVmOptions other;
  other.options = {"-Dkambri.other=1"};
  // SetUp has already started the VM, so different options must still give the same pointer.
  EXPECT_EQ(engine::JavaVm::start(other), engine::JniHelper::getJavaVM());
  EXPECT_EQ(engine::JavaVm::running(), engine::JniHelper::getJavaVM());
}
