#include "DesktopJava.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#if KAMBRI_HAVE_DESKTOP_JAVA
#include "ActivityClass.h"
#include "AppActivityNatives.h"
#include "engine/platform/jni/JavaVm.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/scene/Director.h"
#endif

#if KAMBRI_HAVE_DESKTOP_JAVA && defined(__SANITIZE_ADDRESS__)
// The VM takes SIGSEGV for its own null and safepoint checks: let it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
#endif

namespace {

#if KAMBRI_HAVE_DESKTOP_JAVA

bool gStarted = false;

// DesktopHost.finish(): the activity finishing the app ends the game's loop.
void JNICALL finishDesktopGame(JNIEnv*, jclass) {
  engine::runOnEngineThread([] { engine::Director::getInstance()->end(); });
}

std::string findActivityJar() {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("KAMBRI_ACTIVITY_JAR"); env && *env) candidates.emplace_back(env);
  candidates.emplace_back(KAMBRI_ACTIVITY_JAR_PATH);
  // Beside an installed or copied build tree: <build>/proj.linux/kambri -> <build>/java/.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(self.parent_path().parent_path() / "java" / "kambri-activity.jar");
  for (const auto& path : candidates)
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  return {};
}

bool bindNatives(JNIEnv* env) {
  jclass activity = engine::JniHelper::findClass(env, KAMBRI_ACTIVITY_CLASS);
  bool bound = registerAppActivityNatives(env, activity);
  if (activity) env->DeleteLocalRef(activity);

  jclass host = engine::JniHelper::findClass(env, KAMBRI_DESKTOP_HOST_CLASS);
  if (host) {
    JNINativeMethod finish = {const_cast<char*>("finish"), const_cast<char*>("()V"),
                              reinterpret_cast<void*>(&finishDesktopGame)};
    if (env->RegisterNatives(host, &finish, 1) != JNI_OK) env->ExceptionClear();
    env->DeleteLocalRef(host);
  }
  return bound;
}

#endif  // KAMBRI_HAVE_DESKTOP_JAVA

}  // namespace

bool startDesktopJava(int argc, char** argv) {
  std::vector<std::string> extraOptions;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--no-java") {
      engine::logTag("launcher",
                     "running without Java (--no-java): the activity's services take their defaults");
      return false;
    }
    const std::string prefix = "--java-option=";
    if (arg.rfind(prefix, 0) == 0) extraOptions.push_back(arg.substr(prefix.size()));
  }
#if KAMBRI_HAVE_DESKTOP_JAVA
  if (gStarted) return true;
  const std::string jar = findActivityJar();
  if (jar.empty()) {
    engine::logTag("launcher", "no activity jar found; running without Java");
    return false;
  }
  engine::JavaVmOptions options;
  options.classPath = {jar};
  // -Xrs: Ctrl+C and the window manager reach the game's loop, not the VM.
  options.options = {"-Xrs", "-Djava.awt.headless=true",
                     "-Dkambri.home=" + engine::FileUtils::getInstance().getWritablePath() + "activity"};
  options.options.insert(options.options.end(), extraOptions.begin(), extraOptions.end());
  JavaVM* vm = engine::JavaVm::start(options);
  if (!vm) return false;  // JavaVm has said why
  if (!engine::JniHelper::init(vm, KAMBRI_ACTIVITY_CLASS) || !bindNatives(engine::JniHelper::getEnv())) {
    engine::logTag("launcher", "the activity classes in %s do not load; running without Java", jar.c_str());
    engine::JniHelper::shutdown();
    return false;
  }
  // The queue must outlive the handler that silences the activity at exit.
  engine::EngineQueue::shared();
  std::atexit(stopDesktopJava);
  gStarted = true;
  engine::logTag("launcher", "Java activity started from %s", jar.c_str());
  return true;
#else
  engine::logTag("launcher", "built without Java; the activity's services take their defaults");
  return false;
#endif
}

void stopDesktopJava() {
#if KAMBRI_HAVE_DESKTOP_JAVA
  if (!gStarted) return;
  gStarted = false;
  engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "reset", "()V");
#endif
}
