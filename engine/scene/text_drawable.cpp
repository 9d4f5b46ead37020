#include "engine/scene/text_drawable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/blend_mode.h"
#include "engine/render/context.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"
#include "engine/render/tex_env_mode.h"
#include "engine/render/texture_sampling.h"
#include "engine/render/texture_unit_state.h"
#include "engine/scene/text_layout.h"

namespace vosk {

namespace {

// GL_TRIANGLES quads of textured vertices from one page, filtered linearly (filter 0) or by
// the nearest texel (filter 1).
vre::Context* pageContext(const std::shared_ptr<vre::Texture>& page, int filter,
                          const vre::BlendMode* blend) {
    vre::Engine* engine = vre::Engine::current();
    const int select = filter == 1 ? 1 : 0;
    vre::ContextDesc desc(GL_TRIANGLES);
    desc.setBuffer(engine->buffers().quadsBuffer<vre::TexturedVertex>()).setBlend(blend);
    // A font without its page (an unreadable pack entry) draws untextured, as sprites do: a
    // unit without a live texture would have its context dropped at the next flush.
    if (page) {
        desc.setUnit(vre::TextureUnitState(0, page, &vre::texEnvModulate,
                                           vre::TextureSampling::get(select, select, 0, 0)));
    }
    return engine->getContext(desc);
}

void setColor(vre::TexturedVertex& v, const Rgba& c) {
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
}

// The same grid rule as sprites: pixel centres land on texel centres under nearest filtering.
float snap(float v) {
    return std::floor(v + 0.5f) + 0.375f;
}

// Nearest sampling of a glyph drawn smaller than its picture skips whole rows and columns of
// texels: the dot of an "i" or the bar of a "t" can vanish. Such a text samples its pages
// linearly, each quad moved whole onto the pixel grid: at half size each pixel is then the
// mean of its 2 x 2 texels, and down to half size no texel is passed over.
bool drawnSmaller(const Transform& t) {
    constexpr float kFullSize = 0.999f;
    return std::hypot(t.a, t.c) < kFullSize || std::hypot(t.b, t.d) < kFullSize;
}

}  // namespace

RenderOptions::RenderOptions(int f) : blend(vre::BlendMode::alphaBlend()), filter(f) {}

TextDrawable::TextDrawable(std::shared_ptr<Font> font, const RenderOptions& options)
    : font_(std::move(font)), filter_(options.filter), blend_(options.blend) {
    const auto& bitmap = static_cast<const BitmapFont&>(*font_);
    context_ = pageContext(bitmap.page(), filter_, options.blend);
    if (font_->kind() == 1) {
        const auto& layered = static_cast<const LayeredFont&>(*font_);
        secondPageContext_ = pageContext(layered.secondPage(), filter_, options.blend);
    }
    for (int i = 0; i < 4; ++i) {
        quad_[i] = vre::TexturedVertex{0, 0, 0, 0, 0, 255, 0, 0};
        secondPageQuad_[i] = quad_[i];
    }
}

void TextDrawable::setText(const UString& text, unsigned anchor, unsigned lineAlign,
                           bool reverseLines) {
    place(text, std::numeric_limits<float>::infinity(), true, anchor, lineAlign, reverseLines);
}

void TextDrawable::setWrappedText(const UString& text, float maxWidth, unsigned anchor,
                                  unsigned lineAlign, bool reverseLines) {
    place(text, maxWidth, false, anchor, lineAlign, reverseLines);
}

void TextDrawable::place(const UString& text, float maxWidth, bool fitWidth, unsigned anchor,
                         unsigned lineAlign, bool reverseLines) {
    const TextLayout layout(font_, text, maxWidth, fitWidth);
    width_ = layout.width();
    height_ = layout.height();

    const unsigned horizontal = anchor >> 2 & 3;
    const unsigned vertical = anchor & 3;
    const float x0 = horizontal == 2 ? -width_ / 2 : horizontal == 3 ? -width_ : 0.0f;
    const float y0 = vertical == 1 ? -height_ : vertical == 2 ? -height_ / 2 : 0.0f;
    const unsigned align = lineAlign >> 2 & 3;

    placements_.clear();
    placements_.reserve(text.count());
    // Lines are stacked upwards from y0: the last one visited is the top line.
    const size_t n = layout.lines().size();
    float y = y0;
    for (size_t k = 0; k < n; ++k) {
        const size_t line = reverseLines ? k : n - 1 - k;
        const char* p = layout.lineBegin(line);
        const char* end = layout.lineEnd(line);
        const float lw = font_->textWidth(p, end);
        float x = align == 2 ? x0 + (width_ - lw) / 2 : align == 3 ? x0 + (width_ - lw) : x0;
        while (p < end) {
            const unsigned code = UString::next(p, end);
            placements_.push_back(GlyphPlacement{code, x, y});
            x += font_->glyph(code).advance;
        }
        y += font_->lineHeight();
    }
}

void TextDrawable::addQuad(vre::Context* context, vre::TexturedVertex (&quad)[4],
                           const Transform& t, bool smaller) const {
    vre::TexturedVertex mapped[4];
    for (int i = 0; i < 4; ++i) {
        mapped[i] = quad[i];
        const float x = quad[i].x;
        const float y = quad[i].y;
        mapped[i].x = t.a * x + t.b * y + t.tx;
        mapped[i].y = t.c * x + t.d * y + t.ty;
        if (filter_ == 1 && !smaller) {
            mapped[i].x = snap(mapped[i].x);
            mapped[i].y = snap(mapped[i].y);
        }
    }
    if (smaller) {
        // The whole quad moves onto the pixel grid, keeping its size.
        const float dx = std::floor(mapped[0].x + 0.5f) - mapped[0].x;
        const float dy = std::floor(mapped[0].y + 0.5f) - mapped[0].y;
        for (vre::TexturedVertex& v : mapped) {
            v.x += dx;
            v.y += dy;
        }
    }
    vre::Engine::current()->addElement(std::make_unique<vre::TexturedQuadElement>(context, mapped));
}

void TextDrawable::makeSmallerContexts() {
    if (smallerContext_)
        return;
    const auto& bitmap = static_cast<const BitmapFont&>(*font_);
    smallerContext_ = pageContext(bitmap.page(), 0, blend_);
    if (secondPageContext_) {
        const auto& layered = static_cast<const LayeredFont&>(*font_);
        smallerSecondPageContext_ = pageContext(layered.secondPage(), 0, blend_);
    }
}

void TextDrawable::emit(const Transform& t) {
    emitShaded(t, color);
}

void TextDrawable::emitShaded(const Transform& t, const Rgba& bottom) {
    for (int i = 0; i < 4; ++i) {
        setColor(quad_[i], i % 2 == 0 ? bottom : color);
    }
    const bool smaller = filter_ == 1 && !placements_.empty() && drawnSmaller(t);
    if (smaller)
        makeSmallerContexts();
    vre::Context* const first = smaller ? smallerContext_ : context_;
    vre::Context* const second = smaller ? smallerSecondPageContext_ : secondPageContext_;
    const auto& bitmap = static_cast<const BitmapFont&>(*font_);
    if (second) {
        const auto& layered = static_cast<const LayeredFont&>(*font_);
        for (vre::TexturedVertex& v : secondPageQuad_) {
            setColor(v, secondPageColor);
        }
        for (const GlyphPlacement& g : placements_) {
            layered.glyphQuads(g.code, g.x, g.y, quad_, secondPageQuad_);
            addQuad(second, secondPageQuad_, t, smaller);
        }
        for (const GlyphPlacement& g : placements_) {
            layered.glyphQuads(g.code, g.x, g.y, quad_, secondPageQuad_);
            addQuad(first, quad_, t, smaller);
        }
        return;
    }
    for (const GlyphPlacement& g : placements_) {
        bitmap.glyphQuad(g.code, g.x, g.y, quad_);
        addQuad(first, quad_, t, smaller);
    }
}

Polygon TextDrawable::outline(const Transform& t) const {
    if (placements_.empty()) {
        return Polygon();
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minX = kInf;
    float minY = kInf;
    float maxX = -kInf;
    float maxY = -kInf;
    for (const GlyphPlacement& p : placements_) {
        const Glyph& g = font_->glyph(p.code);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + g.width);
        maxY = std::max(maxY, p.y + g.height);
    }
    const Vec2<float> corners[4] = {{minX, minY}, {minX, maxY}, {maxX, maxY}, {maxX, minY}};
    return outlineOf(t, corners, 4);
}

}  // namespace vosk
