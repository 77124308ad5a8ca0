// The game's shared library as its hosts use it. This executable links no
// copy of the game: it opens the library, or has a Java VM load it by name.
//
// - The phone's way: a VM made here, the activity's System.loadLibrary
//   (java.library.path is the build tree's lib/), the load hook, and every
//   native method called from Java through its exported name; nothing binds
//   them by hand.
// - The desktop launcher's way: the library's desktop door starts the VM
//   itself, whose activity loads the library by name, or runs without one.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ActivityClass.h"
#include "DesktopHost.h"

// The VM takes SIGSEGV for its own null and safepoint checks: tells the
// sanitizer defaults (cmake/KambriSanitizerOptions.cpp) to let it.
extern "C" const bool kambri_hosts_java_vm = true;

namespace {

namespace fs = std::filesystem;

// Everything written to standard error (the game's log, the VM's and the
// activity's lines) while it lives goes to a file.
class StderrCapture {
 public:
  explicit StderrCapture(const fs::path& file) : file_(file) {
    std::fflush(stderr);
    saved_ = dup(2);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::fputs(text().c_str(), stderr);  // for the test's own report
  }
  std::string text() const {
    std::ifstream in(file_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  fs::path file_;
  int saved_ = -1;
};

size_t count(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
  return n;
}

// The desktop door, looked up in the loaded library as a dynamic linker would.
struct Door {
  decltype(&kambri_desktop_launch) launch = nullptr;
  decltype(&kambri_desktop_frame) frame = nullptr;
  decltype(&kambri_desktop_stop) stop = nullptr;

  explicit Door(void* library) {
    launch = reinterpret_cast<decltype(launch)>(dlsym(library, "kambri_desktop_launch"));
    frame = reinterpret_cast<decltype(frame)>(dlsym(library, "kambri_desktop_frame"));
    stop = reinterpret_cast<decltype(stop)>(dlsym(library, "kambri_desktop_stop"));
  }
  explicit operator bool() const { return launch && frame && stop; }

  int launchWith(std::vector<std::string> args) {
    args.insert(args.begin(), "kambri");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return launch(static_cast<int>(args.size()), argv.data(), 1);
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) frame(1.0 / 60);
  }
};

class LibraryJvmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "kambri-library-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    home_ = dir;
    data_ = (home_ / "data/").string();
    capture_.emplace(home_ / "stderr.txt");
  }
  void TearDown() override {
    capture_.reset();
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  std::string log() const { return capture_->text(); }

  // Arguments for a headless game in the scratch folder that never reaches
  // a real app server.
  std::vector<std::string> gameArgs(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--data-dir", data_, "--server-url", "http://127.0.0.1:9"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // A VM made by this process, as the phone's app process has one before the
  // activity loads the game. Its classes are the activity and the test's callers.
  JNIEnv* makeVm() {
    void* jvm = dlopen(KAMBRI_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) return nullptr;
    auto create = reinterpret_cast<jint (*)(JavaVM**, void**, void*)>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (!create) return nullptr;
    std::vector<std::string> strings = {"-Djava.class.path=" KAMBRI_TEST_CLASS_PATH,
                                        "-Djava.library.path=" KAMBRI_LIBRARY_DIR,
                                        "-Xrs",
                                        "-Djava.awt.headless=true",
                                        "-Dkambri.delay.ms=5",
                                        "-Dkambri.home=" + (home_ / "activity").string()};
    std::vector<JavaVMOption> options(strings.size());
    for (size_t i = 0; i < strings.size(); ++i) options[i] = {strings[i].data(), nullptr};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
  }

  // The VM the library started, if any (its JVM library is global once open).
  static JNIEnv* runningVm() {
    auto created =
        reinterpret_cast<jint (*)(JavaVM**, jsize, jsize*)>(dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs"));
    if (!created) return nullptr;
    JavaVM* vm = nullptr;
    jsize n = 0;
    if (created(&vm, 1, &n) != JNI_OK || n == 0) return nullptr;
    JNIEnv* env = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
  }

  // A static method's call from C++; the Java exception, if one is thrown,
  // is described on standard error and fails the test.
  static std::optional<std::string> callStatic(JNIEnv* env, const char* cls, const char* name,
                                               const char* signature, std::optional<std::string> arg = {}) {
    jclass c = env->FindClass(cls);
    jmethodID m = c ? env->GetStaticMethodID(c, name, signature) : nullptr;
    std::optional<std::string> result;
    if (m) {
      jstring text = arg ? env->NewStringUTF(arg->c_str()) : nullptr;
      const bool returnsString = std::string(signature).ends_with(")Ljava/lang/String;");
      jobject out = nullptr;
      if (returnsString)
        out = text ? env->CallStaticObjectMethod(c, m, text) : env->CallStaticObjectMethod(c, m);
      else if (text)
        env->CallStaticVoidMethod(c, m, text);
      else
        env->CallStaticVoidMethod(c, m);
      if (!env->ExceptionCheck()) {
        result = "";
        if (out) {
          const char* chars = env->GetStringUTFChars(static_cast<jstring>(out), nullptr);
          result = chars;
          env->ReleaseStringUTFChars(static_cast<jstring>(out), chars);
        }
      }
      if (out) env->DeleteLocalRef(out);
      if (text) env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      env->ExceptionClear();
    }
    if (c) env->DeleteLocalRef(c);
    EXPECT_TRUE(result) << cls << "." << name << " could not be called";
    return result;
  }

  fs::path home_;
  std::string data_;
  std::optional<StderrCapture> capture_;
};

TEST_F(LibraryJvmTest, TheActivityLoadsTheLibraryByNameAndEveryNativeMethodReachesTheGame) {
  JNIEnv* env = makeVm();
  ASSERT_NE(env, nullptr) << "no Java VM";
  ASSERT_EQ(dlopen(KAMBRI_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the activity did";

  ASSERT_TRUE(callStatic(env, KAMBRI_ACTIVITY_CLASS, "loadNativeLibrary", "(Ljava/lang/String;)V",
                         KAMBRI_LIBRARY_NAME));
  void* library = dlopen(KAMBRI_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "the VM loaded the library from elsewhere";
  EXPECT_EQ(count(log(), "[main] application init"), 1u) << "the load hook runs the init hook";

  // The game starts on the VM that loaded it, without starting another or
  // running the init hook again.
  Door door(library);
  ASSERT_TRUE(door);
  ASSERT_EQ(door.launchWith(gameArgs({})), 0) << log();
  EXPECT_EQ(count(log(), "[main] application init"), 1u);
  EXPECT_NE(log().find("[launcher] the game's library was loaded by a Java VM; using its activity"),
            std::string::npos)
      << log();

  // From a Java thread, as the phone's services call back.
  EXPECT_EQ(callStatic(env, KAMBRI_ACTIVITY_PACKAGE_PATH "/EntryPointCalls", "unlinked",
                       "(Ljava/lang/String;)Ljava/lang/String;", "cGF5bG9hZA=="),
            "")
      << "native methods the VM found no exported code for";
  // These two say so on the calling thread; the rest wait for the engine thread.
  EXPECT_NE(log().find("[main] didCompleteInterstitial"), std::string::npos) << log();
  EXPECT_NE(log().find("[main] didCompleteShowMovie"), std::string::npos) << log();
  EXPECT_EQ(log().find("playgame cloudsave"), std::string::npos) << "ran before the engine thread's tick";

  door.ticks(2);
  // Carried out in arrival order, with the arguments Java passed: the cloud
  // time, the save's status and the decoded payload ("payload", 7 bytes).
  const std::string text = log();
  size_t saveTime = text.find("playgame cloudsave xxxxxxxxxxxxxxxx 1111");
  size_t save = text.find("playgame dataset NativeCodeLauncher::callbackCloudSave 0");
  size_t load = text.find("playgame dataset NativeCodeLauncher::callbackCloudLoad");
  size_t payload = text.find("cloud data of 7 bytes is not a readable save database");
  ASSERT_NE(payload, std::string::npos) << text;
  EXPECT_LT(saveTime, save) << text;
  EXPECT_LT(save, load) << text;
  EXPECT_LT(load, payload) << text;

  door.stop(2);
}

TEST_F(LibraryJvmTest, TheLaunchersDoorStartsTheVmWhoseActivityLoadsTheLibraryByName) {
  void* library = dlopen(KAMBRI_LIBRARY_PATH, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  Door door(library);
  ASSERT_TRUE(door);

  ASSERT_EQ(door.launchWith(gameArgs({"--java-option=-Dkambri.network=false"})), 0) << log();
  EXPECT_NE(log().find("[launcher] Java activity started from"), std::string::npos) << log();
  EXPECT_EQ(count(log(), "[main] application init"), 1u) << "once, from the load hook" << log();

  JNIEnv* env = runningVm();
  ASSERT_NE(env, nullptr) << "the library started no VM";
  auto property = [&](const char* key) {
    jclass system = env->FindClass("java/lang/System");
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring name = env->NewStringUTF(key);
    auto value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, name));
    std::string out;
    if (value) {
      const char* chars = env->GetStringUTFChars(value, nullptr);
      out = chars;
      env->ReleaseStringUTFChars(value, chars);
      env->DeleteLocalRef(value);
    }
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(system);
    return out;
  };
  EXPECT_EQ(property("kambri.network"), "false") << "the --java-option reached the VM";
  EXPECT_EQ(property("kambri.home"), data_ + "activity");
  EXPECT_EQ(fs::canonical(property("java.library.path")), fs::canonical(KAMBRI_LIBRARY_DIR));

  // The activity finishing the app reaches the launcher through
  // DesktopHost.finish, found by its exported name too.
  EXPECT_EQ(door.frame(1.0 / 60), 1);
  ASSERT_TRUE(callStatic(env, KAMBRI_ACTIVITY_CLASS, "applicationFinish", "()V"));
  door.ticks(2);  // the queued end, then the director's own
  EXPECT_EQ(door.frame(1.0 / 60), 0) << "the game has ended";

  door.stop(3);
}

TEST_F(LibraryJvmTest, TheLaunchersDoorRunsTheGameWithoutJava) {
  void* library = dlopen(KAMBRI_LIBRARY_PATH, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  Door door(library);
  ASSERT_TRUE(door);

  ASSERT_EQ(door.launchWith(gameArgs({"--no-java"})), 0) << log();
  EXPECT_NE(log().find("[launcher] running without Java (--no-java)"), std::string::npos) << log();
  EXPECT_EQ(count(log(), "[main] application init"), 1u) << "the launcher's door ran the init hook" << log();
  EXPECT_EQ(runningVm(), nullptr);
  door.ticks(100);  // past the launch image
  door.stop(100);
  EXPECT_NE(log().find("stopped after 100 ticks on scene \"Opening\""), std::string::npos) << log();
}

TEST_F(LibraryJvmTest, TheLaunchersDoorRefusesOptionsItDoesNotKnow) {
  void* library = dlopen(KAMBRI_LIBRARY_PATH, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  Door door(library);
  ASSERT_TRUE(door);
  EXPECT_EQ(door.launchWith(gameArgs({"--no-java", "--frobnicate"})), 2);
  EXPECT_NE(log().find("[launcher] unknown option \"--frobnicate\""), std::string::npos) << log();
  EXPECT_EQ(door.launchWith({"--data-dir"}), 2);
}

}  // namespace
