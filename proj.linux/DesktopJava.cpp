#include "DesktopJava.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#if KAMBRI_HAVE_DESKTOP_JAVA
#include "ActivityClass.h"
#include "engine/platform/jni/JavaVm.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/scene/Director.h"

// DesktopHost.finish(): the activity finishing the app ends the game's loop.
extern "C" JNIEXPORT void JNICALL KAMBRI_DESKTOP_HOST_JNI(finish)(JNIEnv*, jclass) {
  engine::runOnEngineThread([] { engine::Director::getInstance()->end(); });
}
#endif

namespace {

#if KAMBRI_HAVE_DESKTOP_JAVA

bool gStarted = false;

// The folder of the library this code is in: the VM looks for it there.
std::filesystem::path libraryFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&startDesktopJava), &info) || !info.dli_fname) return {};
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path() : path.parent_path();
}

std::string findActivityJar(const std::filesystem::path& libraries) {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("KAMBRI_ACTIVITY_JAR"); env && *env) candidates.emplace_back(env);
  candidates.emplace_back(KAMBRI_ACTIVITY_JAR_PATH);
  // Beside an installed or copied build tree: <build>/lib/libkambri.so -> <build>/java/.
  if (!libraries.empty()) candidates.push_back(libraries.parent_path() / "java" / "kambri-activity.jar");
  std::error_code ec;
  for (const auto& path : candidates)
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  return {};
}

#endif  // KAMBRI_HAVE_DESKTOP_JAVA

}  // namespace

std::string desktopJavaOptionsHelp() {
  return "  --no-java               without the Java VM hosting the desktop activity: its services\n"
         "                          (advertisements, videos, sharing, cloud save) take their defaults\n"
         "  --java-option=OPT       one more option for that VM, e.g. -Dkambri.movie=abandoned\n"
         "                          (repeatable)\n";
}

bool startDesktopJava(int argc, char** argv) {
#if KAMBRI_HAVE_DESKTOP_JAVA
  if (gStarted) return true;
  if (engine::JniHelper::getJavaVM()) {
    // A VM loaded this library (its load hook kept the VM): use its activity.
    engine::logTag("launcher", "the game's library was loaded by a Java VM; using its activity");
    return true;
  }
#endif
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
  const std::filesystem::path libraries = libraryFolder();
  const std::string jar = findActivityJar(libraries);
  if (jar.empty()) {
    engine::logTag("launcher", "no activity jar found; running without Java");
    return false;
  }
  engine::JavaVmOptions options;
  options.classPath = {jar};
  options.knownLibjvm = KAMBRI_JVM_LIBRARY;
  // -Xrs: Ctrl+C and the window manager reach the game's loop, not the VM.
  options.options = {"-Xrs", "-Djava.awt.headless=true", "-Djava.library.path=" + libraries.string(),
                     "-Dkambri.home=" + engine::FileUtils::getInstance().getWritablePath() + "activity"};
  options.options.insert(options.options.end(), extraOptions.begin(), extraOptions.end());
  JavaVM* vm = engine::JavaVm::start(options);
  if (!vm) return false;  // JavaVm has said why
  // The activity loads the library as on the phone; the already loaded copy
  // is the one it gets, and its load hook keeps the VM and the class loader.
  if (!engine::JniHelper::init(vm, KAMBRI_ACTIVITY_CLASS) ||
      !engine::JniHelper::callStaticVoid(KAMBRI_ACTIVITY_CLASS, "loadNativeLibrary", "(Ljava/lang/String;)V",
                                         KAMBRI_LIBRARY_NAME)) {
    engine::logTag("launcher",
                   "the activity in %s does not load the game's library from %s; running without Java",
                   jar.c_str(), libraries.c_str());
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
