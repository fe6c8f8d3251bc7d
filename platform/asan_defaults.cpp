// AddressSanitizer settings compiled into every program of the build.
//
// The leak check hangs at exit when i386 programs run under qemu-i386, and
// the runtime accounts for its own memory (allocator and live-object counts)
// anyway, so it is off by default; ASAN_OPTIONS can still override this.
// A failed malloc returns null, as the C library's does: the runtime's own
// allocator turns that into its out-of-memory exit, which tests check.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "detect_leaks=0:allocator_may_return_null=1";
}
#endif
