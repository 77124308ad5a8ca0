// Linked into every test executable: makes KAMBRI_SOURCE_DIR and
// KAMBRI_BINARY_DIR available to the test's code whether CTest or a developer
// starts it, and keeps tests silent (values already in the environment win).
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("KAMBRI_SOURCE_DIR", KAMBRI_TEST_SOURCE_DIR, 0);
    setenv("KAMBRI_BINARY_DIR", KAMBRI_TEST_BINARY_DIR, 0);
    // Tests never open the sound card; the audio engine falls back to its
    // silent headless backend (a test may still build a device backend).
    setenv("KAMBRI_AUDIO", "headless", 0);
    // The GL driver's shader cache in the build tree, and few rasteriser
    // threads (see KambriTesting.cmake).
    setenv("MESA_SHADER_CACHE_DIR", KAMBRI_TEST_SHADER_CACHE_DIR, 0);
    setenv("LP_NUM_THREADS", KAMBRI_TEST_RASTER_THREADS, 0);
  }
} const kTestEnvironment;
}  // namespace
