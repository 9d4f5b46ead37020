#pragma once

#include "engine/scene/ustring.h"

namespace vosk {

class GLCanvas;

// The platform's text entry. Its contract names the canvas and the engine's text, so it lives
// here, above both, rather than beside the engine's other platform hooks.
struct TextEntryParams {
    GLCanvas* canvas = nullptr;
    int limit = 0;
    int autocapitalization = 0;
    bool autocorrection = false;
    bool noReturnOnEmpty = false;
    int keyboard = 0;
    int returnKey = 0;
    bool password = false;
};

class TextEntry {
  public:
    virtual ~TextEntry() = default;
    virtual float top() = 0;
    virtual UString text() = 0;
    virtual bool didFinish() = 0;
    virtual void reset() = 0;
};

// The hook, filled by the platform from a static initialiser as the others in PlatformFactory;
// constant-initialised to null, so a registration in any order is never overwritten.
struct TextEntryFactory {
    static TextEntry* (*createTextEntry)(const TextEntryParams& params);
};

}  // namespace vosk
