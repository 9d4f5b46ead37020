#pragma once

#include <mpg123.h>
#include <sndfile.h>

namespace vosk::snd {

// The decoders' functions in libsndfile and libmpg123.
#define VOSK_SNDFILE_FUNCTIONS(X) \
    X(sf_open_virtual)            \
    X(sf_close)                   \
    X(sf_get_string)              \
    X(sf_readf_short)             \
    X(sf_seek)
#define VOSK_MPG123_FUNCTIONS(X)    \
    X(mpg123_init)                  \
    X(mpg123_new)                   \
    X(mpg123_delete)                \
    X(mpg123_param)                 \
    X(mpg123_format_none)           \
    X(mpg123_format)                \
    X(mpg123_rates)                 \
    X(mpg123_getformat)             \
    X(mpg123_close)                 \
    X(mpg123_decode_frame)          \
    X(mpg123_replace_reader_handle) \
    X(mpg123_open_handle)           \
    X(mpg123_open_feed)             \
    X(mpg123_feed)                  \
    X(mpg123_read)                  \
    X(mpg123_scan)                  \
    X(mpg123_length)                \
    X(mpg123_seek)                  \
    X(mpg123_meta_check)            \
    X(mpg123_id3)

#define VOSK_CODEC_POINTER(name) decltype(&::name) name = nullptr;

// The two libraries, with the codec libraries they pull in, are opened on first use rather
// than with the program: its first frame plays no sound. Without one, loaded() is false, its
// functions are null and the log says why, once.
struct SndfileLibrary {
    VOSK_SNDFILE_FUNCTIONS(VOSK_CODEC_POINTER)
    bool loaded() const { return sf_open_virtual != nullptr; }
};

struct Mpg123Library {
    VOSK_MPG123_FUNCTIONS(VOSK_CODEC_POINTER)
    bool loaded() const { return mpg123_init != nullptr; }
};

#undef VOSK_CODEC_POINTER

// Opened on the first call from any thread; mpg123_init has run once it returns.
const SndfileLibrary& sndfile();
const Mpg123Library& mpg123();

}  // namespace vosk::snd
