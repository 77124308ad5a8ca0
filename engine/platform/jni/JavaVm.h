#pragma once
// Starting the process's one Java VM from native code (desktop launcher,
// tests). The JVM library is opened at run time, so a machine without a JDK
// still runs the game: `start` then logs one line and returns null.

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

struct JavaVmOptions {
  std::vector<std::string> classPath;  // jars and class folders
  std::vector<std::string> options;    // further VM options, e.g. "-Dkey=value", "-Xrs"
  // Where libjvm.so is looked for: `libjvm` first, then $JAVA_HOME, then
  // `knownLibjvm` (say the JDK the app was built with), then the loader's path.
  std::string libjvm;
  std::string knownLibjvm;
};

class JavaVm {
 public:
  // Starts the VM on the calling thread (which stays attached) or returns the
  // one already running; a VM cannot be started twice in one process, so
  // later options are ignored. Null when no JVM library loads or the VM
  // refuses the options.
  static JavaVM* start(const JavaVmOptions& options);

  // The VM started by `start`, or null.
  static JavaVM* running();
};

}  // namespace engine
