/*
 * Drives one fixed-function texture unit: activate selects the unit, then apply sends the whole
 * state, or applyAfter sends only what differs from the state the unit already holds. The texture
 * is held weakly, so each method locks it, and a texture that has expired is not bound. operator<
 * orders states so that states sharing a texture, sampling and environment sort next to each
 * other.
 */
#include "engine/render/texture_unit_state.h"

#include <functional>

#include "engine/render/gl.h"
#include "engine/render/tex_env_mode.h"
#include "engine/render/texture.h"

namespace vosk::vre {

TextureUnitState::TextureUnitState(int n, const std::shared_ptr<Texture>& t, const TexEnvMode* e,
                                   const TextureSampling* s)
    : enabled(true), texture(t), sampling(s), env(e) {
    // The unit is stored as GL_TEXTURE0 + n, so n is the zero-based index that unitIndex gives
    // back.
    setUnit(n);
}

TextureUnitState::TextureUnitState(int n, const std::shared_ptr<Texture>& t, const TexEnvMode* e)
    : TextureUnitState(n, t, e, t ? t->sampling() : nullptr) {}

void TextureUnitState::activate() const {
    gl::activeTexture(unit);
}

void TextureUnitState::apply() {
    std::shared_ptr<Texture> t = texture.lock();
    if (enabled) {
        gl::enable(GL_TEXTURE_2D);
    } else {
        gl::disable(GL_TEXTURE_2D);
    }
    if (t) {
        t->bind();
        // bind sends the sampling the texture object last had; this state may want another.
        if (enabled && sampling)
            t->bindAfter(t.get(), sampling);
    }
    if (env)
        env->apply();
}

void TextureUnitState::applyAfter(const TextureUnitState& previous) {
    if (!enabled) {
        if (previous.enabled)
            gl::disable(GL_TEXTURE_2D);
        // Taking over the previous texture and environment keeps this state equal to what the unit
        // still holds, so a later applyAfter from this state compares against the real binding.
        texture = previous.texture;
        env = previous.env;
        return;
    }
    std::shared_ptr<Texture> t = texture.lock();
    std::shared_ptr<Texture> held = previous.texture.lock();
    if (!previous.enabled)
        gl::enable(GL_TEXTURE_2D);
    if (t)
        t->bindAfter(held.get(), sampling);
    if (env && env != previous.env)
        env->apply();
}

bool TextureUnitState::operator<(const TextureUnitState& o) const {
    if (enabled != o.enabled)
        return !enabled;
    if (!enabled)
        return false;
    // owner_before compares control blocks, so two weak pointers to one texture stay equivalent
    // even after it expires; testing both directions detects that equivalence.
    if (texture.owner_before(o.texture))
        return true;
    if (o.texture.owner_before(texture))
        return false;
    std::less<const void*> less;
    if (sampling != o.sampling)
        return less(sampling, o.sampling);
    return less(env, o.env);
}

}  // namespace vosk::vre
