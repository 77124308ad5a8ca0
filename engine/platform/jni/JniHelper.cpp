/*
 * Keeps one Java VM and one class loader in process-wide state and bases class lookup, string
 * conversion and thread attachment on them. init fills that state and shutdown empties it; in
 * between, getEnv supplies the thread's environment, findClass turns a name into a local
 * reference, and StaticMethod chains both with a method lookup for the call templates. The VM
 * pointer is atomic and read without a lock, while the loader and its method id change together
 * under gLoaderMutex.
 */
#include "engine/platform/jni/JniHelper.h"

#include <atomic>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::atomic<JavaVM*> gVm{nullptr};

// The kept class loader and its loadClass method, both set by init.
std::mutex gLoaderMutex;
jobject gLoader = nullptr;  // global reference
jmethodID gLoadClass = nullptr;

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadDetacher {
  // Stays null on threads that getEnv did not attach, so a thread that already belonged to Java is
  // not detached here.
  JavaVM* vm = nullptr;
  ~ThreadDetacher() {
    // The pointer is used only while it is still the kept VM; after shutdown, or once another VM
    // is kept, it may be stale.
    if (vm && vm == gVm.load()) vm->DetachCurrentThread();
  }
};
thread_local ThreadDetacher tDetacher;

// Many JNI functions must not be called while an exception is pending, so failed lookups pass
// through here before going on.
void clearException(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// --- UTF-8 <-> UTF-16 -------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i], advancing i; malformed input yields U+FFFD
// and consumes one byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The leading bits of the first byte give the sequence length; 0 marks a stray continuation byte
  // or an invalid lead byte.
  int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  // A sequence cut off by the end of the text is rejected before its missing bytes are read.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  // The mask keeps the payload bits of the lead byte. For C3 A9, len is 2, the mask is 0x1F and cp
  // starts at 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point allowed for each length, indexed by len. It rejects overlong forms: C0 80
  // decodes to 0, below 0x80, so each of its two bytes becomes U+FFFD.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return cp;
}

// Expects a valid code point that is not a surrogate; toString replaces lone surrogates first.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool JniHelper::init(JavaVM* vm, const char* anchorClass) {
  // A repeated init must release the old global reference while the old VM is still the kept one.
  shutdown();
  // Stored before getEnv, which reads it, and before the checks, so a missing anchor class still
  // leaves the VM usable.
  gVm.store(vm);
  if (!vm || !anchorClass) return false;
  JNIEnv* env = getEnv();
  if (!env) return false;

  jclass anchor = env->FindClass(anchorClass);
  if (!anchor) {
    clearException(env);
    return false;
  }
  jclass classClass = env->FindClass("java/lang/Class");
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID getLoader =
      classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
  jmethodID loadClass =
      loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                  : nullptr;
  jobject loader = getLoader ? env->CallObjectMethod(anchor, getLoader) : nullptr;
  // Clears whatever the lookups or getClassLoader left pending, so the reference calls below run
  // without an exception.
  clearException(env);
  if (loader && loadClass) {
    std::lock_guard<std::mutex> lock(gLoaderMutex);
    // The local reference dies with this call or thread, so only a global one can serve other
    // threads later.
    gLoader = env->NewGlobalRef(loader);
    gLoadClass = loadClass;
  }
  for (jobject ref : {static_cast<jobject>(anchor), static_cast<jobject>(classClass),
                      static_cast<jobject>(loaderClass), loader}) {
    if (ref) env->DeleteLocalRef(ref);
  }
  return true;
}

void JniHelper::shutdown() {
  JavaVM* vm = gVm.load();
  std::lock_guard<std::mutex> lock(gLoaderMutex);
  if (gLoader && vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) env->DeleteGlobalRef(gLoader);
  }
  gLoader = nullptr;
  gLoadClass = nullptr;
  gVm.store(nullptr);
}

JavaVM* JniHelper::getJavaVM() { return gVm.load(); }

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = gVm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED) return nullptr;
  // Any status other than "detached", such as an unsupported version, has already returned null,
  // so only a detached thread gets here.
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  tDetacher.vm = vm;
  return env;
}

jclass JniHelper::findClass(JNIEnv* env, const char* className) {
  if (!env || !className) return nullptr;
  // An exception the caller left pending is dropped too, because the calls below could not run
  // with it.
  clearException(env);
  jobject loader = nullptr;
  jmethodID loadClass = nullptr;
  {
    std::lock_guard<std::mutex> lock(gLoaderMutex);
    if (gLoader) {
      // A local reference taken under the lock stays valid even if shutdown deletes the global one
      // meanwhile, and lets loadClass run Java code without holding the mutex.
      loader = env->NewLocalRef(gLoader);
      loadClass = gLoadClass;
    }
  }
  if (loader) {
    // ClassLoader.loadClass takes the binary name with dots.
    std::string dotted(className);
    for (char& c : dotted)
      if (c == '/') c = '.';
    jstring name = newString(env, dotted);
    jobject cls = name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(loader);
    // loadClass reports an unknown class by throwing, so the exception is the normal "not found"
    // answer here.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      if (cls) env->DeleteLocalRef(cls);
      return nullptr;
    }
    return static_cast<jclass>(cls);
  }
  jclass cls = env->FindClass(className);
  if (!cls) clearException(env);
  return cls;
}

std::string JniHelper::toString(JNIEnv* env, jstring text) {
  if (!env || !text) return {};
  jsize n = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) {
    clearException(env);
    return {};
  }
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra increment skips the second unit.
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = kReplacement;  // lone surrogate
    }
    appendUtf8(out, u);
  }
  env->ReleaseStringChars(text, units);
  return out;
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
  if (!env) return nullptr;
  std::u16string units;
  // Enough for any input: a code point never needs more UTF-16 units than it has UTF-8 bytes, and
  // a malformed byte gives one unit.
  units.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = decodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (!s) clearException(env);
  return s;
}

// Stops at the first step that fails, leaving id_ null, which is what the bool test reads. The
// environment belongs to the current thread, so the object must be used and destroyed on it.
JniHelper::StaticMethod::StaticMethod(const char* className, const char* name, const char* signature) {
  env_ = getEnv();
  if (!env_) return;
  cls_ = findClass(env_, className);
  if (!cls_) return;
  id_ = env_->GetStaticMethodID(cls_, name, signature);
  if (!id_) clearException(env_);
}

JniHelper::StaticMethod::~StaticMethod() {
  if (cls_) env_->DeleteLocalRef(cls_);
}

// Needs a non-null env_, so test the object first. Call it right after the Java call, before the
// result is used or another JNI function runs.
bool JniHelper::StaticMethod::threw(const char* name) const {
  if (!env_->ExceptionCheck()) return false;
  env_->ExceptionClear();
  log("JNI: %s threw; the call counts as unavailable", name);
  return true;
}

}  // namespace engine
