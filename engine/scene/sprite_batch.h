#pragma once

#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/draw_element.h"
#include "engine/render/transform.h"

namespace vosk {

class SpriteDrawable;

// Many quads of one sprite, each with its own corners and colour, as one draw element: what a
// particle list draws each frame. Its quads live in frame memory with it.
class SpriteQuadsElement : public vre::DrawElement {
  public:
    struct Quad {
        Vec2<float> corners[4];
        Rgba color;
    };

    SpriteQuadsElement(const SpriteDrawable* sprite, const Quad* quads, int count,
                       const Rect<float>& bounds);
    void fill(vre::VertexBufferBase* buffer) override;

    const Quad* quads() const { return quads_; }
    int count() const { return count_; }

  private:
    const SpriteDrawable* sprite_;
    const Quad* quads_;
    int count_;
};

// Gathers the quads of one sprite drawn under many transforms (the sprite's picture, each
// with a colour) and hands them to the render engine as one element. Quads wholly outside
// the engine's viewport are left out, as the engine culls single sprites.
class SpriteBatch {
  public:
    // Room for up to capacity quads, taken from frame memory at the first add.
    SpriteBatch(const SpriteDrawable& sprite, int capacity);

    // False when the batch is full (the quad is not drawn).
    bool add(const Transform& t, const Rgba& color);
    // Adds the element to the current engine when it holds any quad; the batch is then empty.
    void submit();

    int count() const { return count_; }

  private:
    const SpriteDrawable& sprite_;
    SpriteQuadsElement::Quad* quads_ = nullptr;
    int capacity_;
    int count_ = 0;
    Rect<float> viewport_;
    Vec2<float> lo_;
    Vec2<float> hi_;
};

}  // namespace vosk
