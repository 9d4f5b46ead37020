/*
 * Creates and uploads GL 2D textures, keeps a running byte count of their GL storage, and binds
 * them with as few GL calls as it can. create() checks the data length before constructing, and
 * the constructor hands everything to upload(). upload() makes the name once, uploads, records the
 * rounded size and passes sampling to sendSampling(). bind() and bindAfter() bind the name, load
 * the texel-to-unit texture matrix and send sampling, with bindAfter() skipping what the unit
 * already holds.
 */
#include "engine/render/tex_env_mode.h"

#include "engine/render/gl.h"
#include "engine/render/gl_state_check.h"

namespace vosk::vre {

const TexEnvCombine texEnvCombine;
const TexEnvModulate texEnvModulate;
const TexEnvReplace texEnvReplace;

namespace {

// Sent and read back in this order, with the mode entry first.
const TexEnvMode::Param kCombine[] = {
    {GL_TEXTURE_ENV_MODE, GL_COMBINE}, {GL_COMBINE_RGB, GL_REPLACE},
    {GL_SRC0_RGB, GL_PREVIOUS},        {GL_OPERAND0_RGB, GL_SRC_COLOR},
    {GL_COMBINE_ALPHA, GL_MODULATE},   {GL_SRC0_ALPHA, GL_TEXTURE},
    {GL_OPERAND0_ALPHA, GL_SRC_ALPHA}, {GL_SRC1_ALPHA, GL_PREVIOUS},
    {GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
};
// Modulate and replace set only the mode, so compare() for them reads one value and ignores
// combine settings left from earlier.
const TexEnvMode::Param kModulate[] = {{GL_TEXTURE_ENV_MODE, GL_MODULATE}};
const TexEnvMode::Param kReplace[] = {{GL_TEXTURE_ENV_MODE, GL_REPLACE}};

}  // namespace

void TexEnvMode::send(const Param* params, int count) {
    for (int i = 0; i < count; ++i) {
        gl::texEnvi(GL_TEXTURE_ENV, params[i].name, static_cast<GLint>(params[i].value));
    }
}

bool TexEnvMode::compare(const Param* params, int count) {
    // Every parameter is read, even after a difference.
    bool same = true;
    for (int i = 0; i < count; ++i) {
        if (gl::getTexEnv(params[i].name) != static_cast<GLint>(params[i].value))
            same = false;
    }
    if (!same)
        logInconsistency("texturing environment");
    return same;
}

void TexEnvCombine::apply() const {
    send(kCombine);
}
bool TexEnvCombine::check() const {
    return compare(kCombine);
}
void TexEnvModulate::apply() const {
    send(kModulate);
}
bool TexEnvModulate::check() const {
    return compare(kModulate);
}
void TexEnvReplace::apply() const {
    send(kReplace);
}
bool TexEnvReplace::check() const {
    return compare(kReplace);
}

}  // namespace vosk::vre
