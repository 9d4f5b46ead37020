#pragma once

namespace vosk {

// SDL2 is opened the first time one of its functions is called, not when the program starts:
// a start without a window (the headless program, most tests) never loads it and the fifty
// libraries it pulls in. The host calls SDL's functions as declared in its headers; this file's
// definitions of them open the library and forward. Without the library every call fails the
// way SDL reports failure (-1, a null pointer, no event), and SDL_GetError says why.

// Whether SDL2 has been opened (by any call so far).
bool sdlLoaded();

}  // namespace vosk
