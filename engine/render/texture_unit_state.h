#pragma once

#include <GLES/gl.h>

#include <memory>

namespace vosk::vre {

class Texture;
struct TextureSampling;
class TexEnvMode;

// What one texture unit must hold for a draw. Render contexts keep two, order themselves by
// them and switch them by difference.
class TextureUnitState {
  public:
    static constexpr GLenum kNoUnit = 0x0500;

    TextureUnitState() = default;
    // Unit n, enabled, with the texture, environment and sampling given.
    TextureUnitState(int n, const std::shared_ptr<Texture>& texture, const TexEnvMode* env,
                     const TextureSampling* sampling);
    // The same with the texture's own current sampling.
    TextureUnitState(int n, const std::shared_ptr<Texture>& texture, const TexEnvMode* env);

    void setUnit(int n) { unit = GL_TEXTURE0 + static_cast<GLenum>(n); }
    int unitIndex() const { return static_cast<int>(unit - GL_TEXTURE0); }
    // glActiveTexture with this state's unit; apply and applyAfter work on the active unit.
    void activate() const;

    const TextureSampling* getSampling() const { return sampling; }
    void setSampling(const TextureSampling* s) { sampling = s; }
    void setTexture(std::weak_ptr<Texture> t) { texture = std::move(t); }

    // The full state, when nothing is known of the unit. An enabled state whose texture has
    // expired binds nothing.
    void apply();
    // The changes from previous, the state the unit has. A disabled state takes over the
    // texture and environment the unit still holds.
    void applyAfter(const TextureUnitState& previous);

    // Enabled without a live texture.
    bool isTextureGone() const { return enabled && texture.expired(); }

    // Disabled states are equal and sort first; enabled ones compare by texture owner, then
    // sampling address, then environment address. The unit is not compared.
    bool operator<(const TextureUnitState& o) const;

    GLenum unit = kNoUnit;
    bool enabled = false;
    std::weak_ptr<Texture> texture;
    const TextureSampling* sampling = nullptr;
    const TexEnvMode* env = nullptr;
};

}  // namespace vosk::vre
