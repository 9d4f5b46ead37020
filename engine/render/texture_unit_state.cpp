#include "engine/render/texture_unit_state.h"

#include <functional>

#include "engine/render/gl.h"

namespace vosk::vre {

void TextureUnitState::activate() const { gl::activeTexture(unit); }

void TextureUnitState::apply() {
    // Binding the texture and sending the environment are added with textures.
    if (enabled) {
        gl::enable(GL_TEXTURE_2D);
    } else {
        gl::disable(GL_TEXTURE_2D);
    }
}

void TextureUnitState::applyAfter(const TextureUnitState& previous) {
    if (!enabled) {
        if (previous.enabled) gl::disable(GL_TEXTURE_2D);
        texture = previous.texture;
        env = previous.env;
        return;
    }
    if (!previous.enabled) gl::enable(GL_TEXTURE_2D);
}

bool TextureUnitState::operator<(const TextureUnitState& o) const {
    if (enabled != o.enabled) return !enabled;
    if (!enabled) return false;
    if (texture.owner_before(o.texture)) return true;
    if (o.texture.owner_before(texture)) return false;
    std::less<const void*> less;
    if (sampling != o.sampling) return less(sampling, o.sampling);
    return less(env, o.env);
}

}  // namespace vosk::vre
