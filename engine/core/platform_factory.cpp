/*
 * Holds the null platform hooks, the stop taken when one is missing, and Thread::startFunction.
 * startFunction creates Data on first use, overwrites its stored function on each call, and passes
 * start that copy's address together with runFunction.
 */
#include "engine/core/platform_factory.h"

#include <cstdio>
#include <cstdlib>

namespace vosk {

// Constant initialisation: these are null before any static constructor runs, and the
// engine never writes them.
Thread* (*PlatformFactory::createThread)() = nullptr;
Mutex* (*PlatformFactory::createMutex)() = nullptr;
Condition* (*PlatformFactory::createCondition)() = nullptr;
Timer* (*PlatformFactory::createTimer)(float) = nullptr;
FileSystem* (*PlatformFactory::fileSystem)() = nullptr;
MoviePlayer* (*PlatformFactory::createMoviePlayer)() = nullptr;
System* (*PlatformFactory::createSystem)() = nullptr;
FtpGet* (*PlatformFactory::createFtpGet)() = nullptr;
FtpPut* (*PlatformFactory::createFtpPut)() = nullptr;

void missingPlatformHook(const char* name) {
    std::fprintf(stderr, "The platform hook %s is not set: link the platform library\n", name);
    // Aborting matches the noreturn declaration, so requireHook never returns a null hook.
    std::abort();
}

struct Thread::Data {
    Function<void()> function;
};

Thread::~Thread() {
    delete data_;
}

void Thread::startFunction(const Function<void()>& function) {
    if (!data_)
        data_ = new Data;
    data_->function = function;
    start(&runFunction, &data_->function);
}

}  // namespace vosk
