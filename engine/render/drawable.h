#pragma once

#include <utility>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

namespace vre {
class Context;
struct BlendMode;
}  // namespace vre

// The fixed type ids of the drawable family. Game code compares typeId() with these numbers
// (area markers are found as colour quads by the literal 7), so the values are part of the
// interface: never renumber them.
enum DrawableTypeId : int {
    DRAWABLE_TYPE_NONE = 0,
    DRAWABLE_TYPE_EMPTY = 1,
    DRAWABLE_TYPE_COLORED = 2,
    DRAWABLE_TYPE_CROPPED_SPRITE = 3,
    DRAWABLE_TYPE_SPRITE = 4,
    DRAWABLE_TYPE_POLYGON = 5,
    DRAWABLE_TYPE_DRAWABLE = 6,
    DRAWABLE_TYPE_COLOR_QUAD = 7,
    DRAWABLE_TYPE_TEXT = 8,
    DRAWABLE_TYPE_SECTOR_SPRITE = 9,
    DRAWABLE_TYPE_POLYGON_SPRITE = 10,
    DRAWABLE_TYPE_COUNT = 11,
};

// What a scene node shows. Each class has a class-wide classTypeId; typeId answers the most
// derived class's id and isKindOf walks up the class chain, so callers test a drawable with
// drawable->isKindOf(SpriteDrawable::classTypeId) and never need run-time type information.
class Drawable {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_DRAWABLE;

    Drawable() = default;
    virtual ~Drawable() = default;

    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;

    // Ids for drawable kinds beyond the fixed table, handed out in call order from
    // DRAWABLE_TYPE_COUNT on.
    static int nextTypeId();

    virtual int typeId() const = 0;
    virtual bool isKindOf(int id) const { return id == classTypeId; }
    // The drawable's outline on screen under t (normalised like every Polygon).
    virtual Polygon outline(const Transform& t) const = 0;
    // Adds this frame's draw elements, t holding every ancestor's placement.
    virtual void emit(const Transform& t) = 0;

    // Nodes emit the drawable only while set.
    bool visible = true;

  protected:
    // (x, y) through t.
    static Vec2<float> mapPoint(const Transform& t, float x, float y) {
        return Vec2<float>(t.a * x + t.b * y + t.tx, t.c * x + t.d * y + t.ty);
    }
    // The points through t, as a validated polygon.
    static Polygon outlineOf(const Transform& t, const Vec2<float>* points, size_t count);
};

// Gives a drawable class its typeId and the isKindOf step of its own level: Self answers for
// Self::classTypeId and asks Base for every other id.
template <typename Self, typename Base>
class DrawableKind : public Base {
  public:
    template <typename... Args>
    explicit DrawableKind(Args&&... args) : Base(std::forward<Args>(args)...) {}

    int typeId() const override { return Self::classTypeId; }
    bool isKindOf(int id) const override { return id == Self::classTypeId || Base::isKindOf(id); }
};

// What every node shows until it is given something else: nothing.
class EmptyDrawable : public DrawableKind<EmptyDrawable, Drawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_EMPTY;

    // A diamond with corners at distance 1 on the node's own axes.
    Polygon outline(const Transform& t) const override;
    void emit(const Transform&) override {}
};

// Base of every drawable with a colour and a render context. Contexts belong to the engine.
class ColoredDrawable : public DrawableKind<ColoredDrawable, Drawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_COLORED;

    ColoredDrawable(const Rgba& color, vre::Context* context) : color(color), context(context) {}

    // Moves to the context that differs from the present one only in its blend.
    virtual void setBlend(const vre::BlendMode* blend) = 0;
    virtual void setContext(vre::Context* c) { context = c; }

    // The blend state of the present context.
    const vre::BlendMode* blend() const;

    Rgba color;
    vre::Context* context;
};

}  // namespace vosk
