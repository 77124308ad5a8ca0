/*
 * Loads a JVM library at run time, creates the VM from the given options and remembers it for the
 * process. start holds the mutex from the check of gVm to its assignment, so threads that call it
 * together cannot both create a VM. A failed start stores nothing, and a later call begins again
 * with the library search.
 */
#include "engine/platform/jni/JavaVm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

using CreateJavaVmFn = jint (*)(JavaVM**, void**, void*);

std::mutex gStartMutex;
JavaVM* gVm = nullptr;

CreateJavaVmFn loadCreateFunction(const JavaVmOptions& options) {
  std::vector<std::string> candidates;
  if (!options.libjvm.empty()) candidates.push_back(options.libjvm);
  if (const char* home = std::getenv("JAVA_HOME"); home && *home)
    candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
  if (!options.knownLibjvm.empty()) candidates.push_back(options.knownLibjvm);
  candidates.push_back("libjvm.so");
  for (const std::string& path : candidates) {
    // The library stays loaded for the life of the process, as the VM does.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) continue;
    // A library that loads but lacks the symbol is passed over and the next candidate is tried.
    if (auto fn = reinterpret_cast<CreateJavaVmFn>(dlsym(handle, "JNI_CreateJavaVM"))) return fn;
  }
  return nullptr;
}

}  // namespace

JavaVM* JavaVm::start(const JavaVmOptions& options) {
  std::lock_guard<std::mutex> lock(gStartMutex);
  if (gVm) return gVm;

  CreateJavaVmFn create = loadCreateFunction(options);
  if (!create) {
    log("Java VM: no JVM library found; running without Java");
    return nullptr;
  }

  std::vector<std::string> strings;
  if (!options.classPath.empty()) {
    std::string path = "-Djava.class.path=";
    // a.jar and b.jar become -Djava.class.path=a.jar:b.jar.
    for (size_t i = 0; i < options.classPath.size(); ++i) path += (i ? ":" : "") + options.classPath[i];
    strings.push_back(path);
  }
  strings.insert(strings.end(), options.options.begin(), options.options.end());
  std::vector<JavaVMOption> vmOptions(strings.size());
  for (size_t i = 0; i < strings.size(); ++i) {
    // These pointers reach into strings, which must not grow or go away before create returns.
    vmOptions[i].optionString = strings[i].data();
    vmOptions[i].extraInfo = nullptr;
  }

  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  // An option the VM does not know makes creation fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK) {
    log("Java VM: start refused (status %d); running without Java", static_cast<int>(status));
    return nullptr;
  }
  gVm = vm;
  return vm;
}

JavaVM* JavaVm::running() {
  std::lock_guard<std::mutex> lock(gStartMutex);
  return gVm;
}

}  // namespace engine
