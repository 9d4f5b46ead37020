#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/core/event.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/node.h"

namespace vosk::test {

// An App over a 64 x 64 headless canvas of one logical unit per pixel, driven frame by frame
// on the test's thread, with touches queued as the platform would queue them.
class WidgetAppTest : public ::testing::Test {
  protected:
    WidgetAppTest() {
        App::setInstance(&app);
        canvas.setProjection();
    }

    // Queues one touch event in screen coordinates; it arrives with the next frame.
    void touch(int type, int id, float x, float y) { queue.touch(type, id, x, y); }
    void began(int id, float x, float y) { touch(Event::TOUCH_BEGAN, id, x, y); }
    void moved(int id, float x, float y) { touch(Event::TOUCH_MOVED, id, x, y); }
    void ended(int id, float x, float y) { touch(Event::TOUCH_ENDED, id, x, y); }
    void frame(float dt = 1.0f / 30) { app.frame(dt); }

    // Pushes a view on the stack and hands back a pointer to it.
    template <typename V>
    V* push(std::unique_ptr<V> view) {
        V* raw = view.get();
        app.viewStack_.push(std::move(view));
        return raw;
    }

    Rgba pixel(int x, int y) { return gl.pixel(x, y); }

    GlContext gl{64, 64};
    TestCanvas canvas{gl, 64, 64};
    TestQueue queue;
    TestApp app{&queue, &canvas};
};

// A node of one colour, scaled to w x h and centred on (x, y) of its parent.
inline std::unique_ptr<Node> colourNode(const Rgba& colour, float x, float y, float w, float h,
                                        int key = -1) {
    auto node = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, colour));
    node->key = key;
    node->x = x;
    node->y = y;
    node->scaleX = w;
    node->scaleY = h;
    return node;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : " ") + line;
    return out;
}

}  // namespace vosk::test
