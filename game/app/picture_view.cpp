/*
 * Draws one image from the resource manager as a single opaque textured quad that covers the
 * view's rectangle, then runs the base view's drawing.
 */
#include "game/app/picture_view.h"

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"
#include "engine/render/tex_env_mode.h"
#include "engine/render/texture_sampling.h"

namespace vosk {

PictureView::PictureView(const Rect<float>& rect, res::Id picture)
    : View(rect, nullptr, true, true),
      image_(res::Manager::instance().loadImageSource(picture, true)) {}

void PictureView::draw(Rect<float> clip, Transform& t) {
    vre::Engine* engine = vre::Engine::current();
    // Without a texture or a current engine no quad is queued, but the base draw below still runs.
    if (image_.texture && engine) {
        vre::ContextDesc desc(GL_TRIANGLES);
        desc.setBuffer(engine->buffers().quadsBuffer<vre::TexturedVertex>())
            .setBlend(vre::BlendMode::opaque())
            .setUnit(vre::TextureUnitState(0, image_.texture, &vre::texEnvModulate,
                                           vre::TextureSampling::get(1, 1, 1, 1)));
        const Rect<float>& r = rect();
        // Maps a point given relative to the rect's origin through the affine transform. White,
        // fully opaque vertex colour under modulate leaves the texels as they are.
        auto corner = [&](float x, float y, int16_t s, int16_t tt) {
            const float px = r.origin.x + x, py = r.origin.y + y;
            return vre::TexturedVertex{
                t.a * px + t.b * py + t.tx, t.c * px + t.d * py + t.ty, 255, 255, 255, 255, s, tt};
        };
        // The texture coordinates are the image's sub-rectangle in integer texels, cut to int16_t.
        const int16_t s0 = static_cast<int16_t>(image_.x);
        const int16_t t0 = static_cast<int16_t>(image_.y);
        const int16_t s1 = static_cast<int16_t>(image_.x + image_.width);
        const int16_t t1 = static_cast<int16_t>(image_.y + image_.height);
        // The corners go in the order (0,0), (0,height), (width,0), (width,height), each paired
        // with the matching edge of the sub-rectangle.
        const vre::TexturedVertex quad[4] = {corner(0, 0, s0, t0), corner(0, r.size.y, s0, t1),
                                             corner(r.size.x, 0, s1, t0),
                                             corner(r.size.x, r.size.y, s1, t1)};
        engine->addElement(
            std::make_unique<vre::TexturedQuadElement>(engine->getContext(desc), quad));
    }
    View::draw(clip, t);
}

}  // namespace vosk
