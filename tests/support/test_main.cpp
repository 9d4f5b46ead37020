#include <gtest/gtest.h>

#include <cstdlib>

// AddressSanitizer's tracking of dynamic TLS blocks misreads the block list of this C library
// once a GL driver thread-local is in use, and the leak checker's stop-the-world then crashes at
// exit for some memory layouts. Options given at run time still come after these.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Every test binary draws with Mesa's headless platform and plays sound on OpenAL Soft's null
// device unless the caller chose otherwise. Set here rather than in the ctest properties so that
// a binary run by hand behaves the same.
int main(int argc, char** argv) {
    setenv("EGL_PLATFORM", "surfaceless", 0);
    // Mesa's software rasteriser draws on the calling thread: no worker threads come and go
    // while LeakSanitizer stops the world at exit, and the pixels are the same.
    setenv("LP_NUM_THREADS", "0", 0);
    // A test that hands a child its own OpenAL configuration picks the driver there.
    if (!std::getenv("ALSOFT_CONF")) {
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
