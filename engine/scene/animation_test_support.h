#pragma once

// Animations built in code for the animation tests: tracks of colour quads keyed by x.

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/color_value.h"

namespace vosk::test {

// A white colour quad at x.
inline std::unique_ptr<ColorValue> quadValue(float x, float r = 1) {
    auto v = std::make_unique<ColorValue>();
    v->x = x;
    v->r = r;
    return v;
}

// An animation of `tracks` equal tracks of quads keyed (time, x).
inline std::shared_ptr<Animation> quadAnimation(float length, bool loop, int smooth,
                                                const std::vector<std::pair<float, float>>& keys,
                                                int tracks = 1) {
    auto a = std::make_shared<Animation>(1, 1, length, loop);
    for (int i = 0; i < tracks; ++i) {
        a->tracks.emplace_back(length, loop);
        a->tracks.back().setSmooth(smooth);
        for (auto [time, x] : keys)
            a->tracks.back().addKey(time, quadValue(x));
    }
    return a;
}

}  // namespace vosk::test
