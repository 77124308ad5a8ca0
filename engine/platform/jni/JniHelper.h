#pragma once
// A small layer over JNI for calling static Java methods from the engine.
//
// The process has at most one Java VM. `init` keeps it together with the class
// loader of one of the app's classes: threads attached later from native code
// see only the system class loader, so classes are always looked up through
// the kept loader.
//
//   auto shown = engine::JniHelper::callStaticBool("app/Activity", "isReady", "()Z");
//   if (!shown) ...  // no VM, no class, no method, or the method threw
//
// Every local reference a call makes (the class, converted strings, a returned
// string) is released before the call returns, so calls can be made from a
// native loop that never returns to Java. A failed lookup leaves no Java
// exception pending and writes nothing to the log: callers take their default.
// Strings cross as UTF-8 on the C++ side and UTF-16 on the Java side; malformed
// UTF-8 becomes U+FFFD instead of reaching the VM.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JniHelper {
 public:
  // Keeps `vm` and the class loader of `anchorClass` (slash form, e.g.
  // "com/example/App"). Call on a thread that sees the app's classes (the
  // thread that created the VM, or JNI_OnLoad). Without the anchor class the
  // VM is still kept and lookups fall back to FindClass. Returns whether the
  // anchor class was found.
  static bool init(JavaVM* vm, const char* anchorClass);

  // Drops the kept loader and forgets the VM; lookups fail from then on.
  static void shutdown();

  static JavaVM* getJavaVM();

  // The calling thread's environment, attaching the thread when needed (it is
  // detached again when the thread ends). Null without a VM.
  static JNIEnv* getEnv();

  // Local reference to the class (slash form), or null with no exception pending.
  static jclass findClass(JNIEnv* env, const char* className);

  // UTF-8 copy of a Java string; "" for null.
  static std::string toString(JNIEnv* env, jstring text);

  // New local Java string from UTF-8 text; null only when the VM is out of memory.
  static jstring newString(JNIEnv* env, std::string_view utf8);

  // A static method found by class, name and signature. Owns the local class
  // reference and releases it when destroyed.
  class StaticMethod {
   public:
    StaticMethod(const char* className, const char* name, const char* signature);
    ~StaticMethod();
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

    // True (and the exception cleared, with a log line) when the last call threw.
    bool threw(const char* name) const;

   private:
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    jmethodID id_ = nullptr;
  };

  // Calls of static methods with int, bool and string arguments. Each returns
  // nullopt when the method cannot be found or throws.
  template <class... Args>
  static std::optional<bool> callStaticVoid(const char* cls, const char* name, const char* sig,
                                            const Args&... args);
  template <class... Args>
  static std::optional<bool> callStaticBool(const char* cls, const char* name, const char* sig,
                                            const Args&... args);
  template <class... Args>
  static std::optional<std::string> callStaticString(const char* cls, const char* name, const char* sig,
                                                     const Args&... args);

 private:
  // Local references made while converting one call's arguments.
  class LocalRefs {
   public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
      for (jobject ref : refs_) env_->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;

    jint arg(int v) { return static_cast<jint>(v); }
    jboolean arg(bool v) { return v ? JNI_TRUE : JNI_FALSE; }
    jstring arg(const std::string& s) { return keep(newString(env_, s)); }
    jstring arg(std::string_view s) { return keep(newString(env_, s)); }
    jstring arg(const char* s) { return keep(newString(env_, s ? s : "")); }

   private:
    jstring keep(jstring s) {
      if (s) refs_.push_back(s);
      return s;
    }
    JNIEnv* env_;
    std::vector<jobject> refs_;
  };
};

template <class... Args>
std::optional<bool> JniHelper::callStaticVoid(const char* cls, const char* name, const char* sig,
                                              const Args&... args) {
  StaticMethod m(cls, name, sig);
  if (!m) return std::nullopt;
  LocalRefs refs(m.env());
  m.env()->CallStaticVoidMethod(m.cls(), m.id(), refs.arg(args)...);
  if (m.threw(name)) return std::nullopt;
  return true;
}

template <class... Args>
std::optional<bool> JniHelper::callStaticBool(const char* cls, const char* name, const char* sig,
                                              const Args&... args) {
  StaticMethod m(cls, name, sig);
  if (!m) return std::nullopt;
  LocalRefs refs(m.env());
  jboolean result = m.env()->CallStaticBooleanMethod(m.cls(), m.id(), refs.arg(args)...);
  if (m.threw(name)) return std::nullopt;
  return result != JNI_FALSE;
}

template <class... Args>
std::optional<std::string> JniHelper::callStaticString(const char* cls, const char* name, const char* sig,
                                                       const Args&... args) {
  StaticMethod m(cls, name, sig);
  if (!m) return std::nullopt;
  LocalRefs refs(m.env());
  auto text = static_cast<jstring>(m.env()->CallStaticObjectMethod(m.cls(), m.id(), refs.arg(args)...));
  if (m.threw(name)) return std::nullopt;
  std::string result = toString(m.env(), text);
  if (text) m.env()->DeleteLocalRef(text);
  return result;
}

}  // namespace engine
