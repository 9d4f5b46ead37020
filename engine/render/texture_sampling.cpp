/*
 * Holds one static TextureSampling for each of the sixteen filter and wrap combinations and sends
 * their parameters with glTexParameteri on the bound 2D texture. get() and defaults() return
 * records from this table, so applyAfter() can treat pointer equality as equal settings.
 */
#include "engine/render/texture_sampling.h"

#include "engine/render/gl.h"

namespace vosk::vre {

namespace {

constexpr GLenum filter(int sel) {
    return sel ? GL_NEAREST : GL_LINEAR;
}
constexpr GLenum wrap(int sel) {
    return sel ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}
constexpr TextureSampling at(int i) {
    // Bit 0 picks the min filter, bit 1 the mag filter, bit 2 wrap S and bit 3 wrap T: at(12) is
    // linear, linear, clamp, clamp.
    return {filter(i & 1), filter((i >> 1) & 1), wrap((i >> 2) & 1), wrap((i >> 3) & 1)};
}

const TextureSampling kSamplings[TextureSampling::kCount] = {
    at(0), at(1), at(2),  at(3),  at(4),  at(5),  at(6),  at(7),
    at(8), at(9), at(10), at(11), at(12), at(13), at(14), at(15),
};

void send(GLenum name, GLenum value) {
    gl::texParameteri(GL_TEXTURE_2D, name, static_cast<GLint>(value));
}

}  // namespace

const TextureSampling* TextureSampling::get(int minSel, int magSel, int clampS, int clampT) {
    // Uses the same bit layout as at(): get(1, 1, 0, 0) is index 3. The 0 to 15 range holds only
    // for selectors of 0 or 1.
    return &kSamplings[minSel + 2 * magSel + 4 * clampS + 8 * clampT];
}

const TextureSampling* TextureSampling::defaults() {
    return &kSamplings[0];
}

void TextureSampling::apply() const {
    send(GL_TEXTURE_MIN_FILTER, minFilter);
    send(GL_TEXTURE_MAG_FILTER, magFilter);
    send(GL_TEXTURE_WRAP_S, wrapS);
    send(GL_TEXTURE_WRAP_T, wrapT);
}

void TextureSampling::applyAfter(const TextureSampling* previous) const {
    if (previous == this)
        return;
    if (!previous) {
        apply();
        return;
    }
    if (minFilter != previous->minFilter)
        send(GL_TEXTURE_MIN_FILTER, minFilter);
    if (magFilter != previous->magFilter)
        send(GL_TEXTURE_MAG_FILTER, magFilter);
    if (wrapS != previous->wrapS)
        send(GL_TEXTURE_WRAP_S, wrapS);
    if (wrapT != previous->wrapT)
        send(GL_TEXTURE_WRAP_T, wrapT);
}

}  // namespace vosk::vre
