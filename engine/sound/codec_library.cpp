/*
 * Loads libsndfile and libmpg123 at run time with dlopen and resolves every function named in the
 * header's lists through dlsym. A library is kept only if all of its functions resolved; otherwise
 * an empty struct with null pointers is returned and one error is logged. Function-local statics
 * make each load happen once, on the first call.
 */
#include "engine/sound/codec_library.h"

#include <dlfcn.h>

#include "engine/core/log_message.h"

namespace vosk::snd {

namespace {

// A name given through a macro is expanded first, as the header may rename a function.
#define VOSK_CODEC_NAME(name) #name
#define VOSK_CODEC_SYMBOL(name) VOSK_CODEC_NAME(name)

template <typename Library>
Library open(const char* file, Library (*fill)(void*)) {
    // Never closed: players may hold its decoders until the program ends.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    const Library library = handle ? fill(handle) : Library();
    if (!library.loaded()) {
        // A handle with an empty result means a lookup failed; without a handle, dlerror explains
        // the failed dlopen.
        const char* why = handle ? "a function is missing" : dlerror();
        LogMessage(LOG_ERROR) << "Cannot load " << file << " (" << (why ? why : "") << ")";
    }
    return library;
}

// Each expansion stores one pointer into l and clears complete on any miss; it relies on l, handle
// and complete being in scope.
#define VOSK_CODEC_LOOKUP(name)                                                           \
    l.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, VOSK_CODEC_SYMBOL(name))); \
    complete = complete && l.name != nullptr;

SndfileLibrary fillSndfile(void* handle) {
    SndfileLibrary l;
    bool complete = true;
    VOSK_SNDFILE_FUNCTIONS(VOSK_CODEC_LOOKUP)
    return complete ? l : SndfileLibrary();
}

Mpg123Library fillMpg123(void* handle) {
    Mpg123Library l;
    bool complete = true;
    VOSK_MPG123_FUNCTIONS(VOSK_CODEC_LOOKUP)
    return complete ? l : Mpg123Library();
}

}  // namespace

const SndfileLibrary& sndfile() {
    static const SndfileLibrary library = open<SndfileLibrary>("libsndfile.so.1", &fillSndfile);
    return library;
}

const Mpg123Library& mpg123() {
    static const Mpg123Library library = [] {
        Mpg123Library l = open<Mpg123Library>("libmpg123.so.0", &fillMpg123);
        // Runs inside the static's initializer, so mpg123_init runs once and before any caller
        // receives the library.
        if (l.loaded())
            l.mpg123_init();
        return l;
    }();
    return library;
}

}  // namespace vosk::snd
