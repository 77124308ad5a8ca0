// Linked into every executable of a sanitizer build: the runtime's defaults,
// whoever starts the program (CTest, a script, a developer by hand).
// ASAN_OPTIONS in the environment still adds to them and wins.
//
// intercept_tls_get_addr=0: GCC 12's runtime misreads the thread-local block
// of a library loaded at run time (the GL driver's LLVM) whenever malloc
// returns an address 16 bytes into a page, and LeakSanitizer then scans a
// made-up range at exit and crashes. Leaks are still checked.
//
// A program that hosts a Java VM defines kambri_hosts_java_vm: the VM takes
// SIGSEGV for its own null and safepoint checks, so the runtime must let it.

extern "C" {

__attribute__((weak)) extern const bool kambri_hosts_java_vm;

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  if (&kambri_hosts_java_vm != nullptr)
    return "intercept_tls_get_addr=0:handle_segv=0:allow_user_segv_handler=1";
  return "intercept_tls_get_addr=0";
}

}  // extern "C"
