#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "tests/support/gl_context.h"

namespace vosk::vre::test {

// A headless GL context of 64 x 64 pixels with an engine whose viewport covers it.
class RenderTest : public ::testing::Test {
  protected:
    RenderTest() {
        FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
    }

    // A quad of colour c covering [x, x + w] x [y, y + h].
    static std::unique_ptr<DrawElement> quad(Context* context, float x, float y, float w, float h,
                                             Rgba c = Rgba(255, 255, 255, 255)) {
        return std::make_unique<ColorQuadElement>(context, c,
                                                  Transform{w, 0, x + w / 2, 0, h, y + h / 2});
    }

    Context* quads(const BlendMode* blend = BlendMode::opaque()) {
        return engine_.getContext(colorQuadsContextDesc(blend));
    }
    Context* lines(const BlendMode* blend = BlendMode::opaque()) {
        return engine_.getContext(linesContextDesc(blend));
    }

    vosk::test::GlContext gl_{64, 64};
    Engine engine_;
};

}  // namespace vosk::vre::test
