// The floor of startup_bench: a program of its own, linked only with EGL and GL ES, that opens
// the game's headless GL context, draws one cleared frame and reads it back. Prints the marks
// line startup_bench reads: process CPU (user + system, every thread) and the monotonic clock.
#include <GLES/gl.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>

#include "tests/support/gl_context.h"

namespace {

double ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
}

}  // namespace

int main() {
    vosk::test::GlContext gl(480, 320);
    if (!gl.ok())
        return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.pixel(0, 0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    const double at =
        static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
    std::printf("\nmarks %.3f %.3f %.3f %.3f\n", cpu, at, cpu, at);
    return 0;
}
