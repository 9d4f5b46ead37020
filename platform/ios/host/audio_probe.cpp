#include "platform/ios/host/audio_probe.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

extern "C" void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

namespace vosk {

void quietAudioDeviceProbe() {
    // OpenAL reads its log level when the first device is opened.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL loads ALSA itself when it probes; loading it first here lets the handler be set on
    // the same library. The handle stays open for the process's life.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(&silentAlsaError);
}

}  // namespace vosk
