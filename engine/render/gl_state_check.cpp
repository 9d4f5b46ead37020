/*
 * Reads client-array enablement back from GL and compares it with the engine's bit mask, writing
 * one error line for each array that disagrees. logInconsistency supplies the shared message
 * prefix that every report uses.
 */
#include "engine/render/gl_state_check.h"

#include "engine/core/log_message.h"
#include "engine/render/gl.h"
#include "engine/render/vertex_buffer_base.h"

namespace vosk::vre {

void logInconsistency(const char* what) {
    LogMessage(LOG_ERROR) << "GL context inconsistency: " << what;
}

bool checkClientArrays(unsigned mask) {
    bool ok = true;
    // Checks one array against its mask bit and keeps going after a mismatch, so every difference
    // in the mask is logged, not just the first.
    auto compare = [&](GLenum array, unsigned bit, const char* what) {
        if (gl::isEnabled(array) != ((mask & bit) != 0)) {
            logInconsistency(what);
            ok = false;
        }
    };
    compare(GL_VERTEX_ARRAY, ARRAY_VERTEX, "vertex array enablence");
    compare(GL_COLOR_ARRAY, ARRAY_COLOR, "color array enablence");
    compare(GL_POINT_SIZE_ARRAY_OES, ARRAY_POINT_SIZE, "point size array enablence");
    // Texture-coord enablement belongs to the client-active unit, so each unit is selected before
    // it is queried. Walking from 1 down to 0 leaves unit 0 active. The bit for unit k is
    // ARRAY_TEXCOORD0 shifted left by k.
    for (int unit = 1; unit >= 0; --unit) {
        gl::clientActiveTexture(GL_TEXTURE0 + unit);
        if (gl::isEnabled(GL_TEXTURE_COORD_ARRAY) != ((mask & (ARRAY_TEXCOORD0 << unit)) != 0)) {
            LogMessage(LOG_ERROR) << "GL context inconsistency: "
                                  << "texture coord array enablence on unit " << unit;
            ok = false;
        }
    }
    return ok;
}

}  // namespace vosk::vre
