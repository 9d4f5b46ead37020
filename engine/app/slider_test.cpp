/*
 * Drives a 200-wide slider with a per-mille mapping through touches and setFraction, and checks
 * its value and the order of the dragStarted and valueChanged notes it records.
 */
#include "engine/app/slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/widget_test_fixture.h"

namespace vosk {
namespace {

// Per mille of the width.
class PerMille : public SliderMapping {
  public:
    std::unique_ptr<SliderMapping> clone() const override {
        return std::make_unique<PerMille>(*this);
    }
    // Rounds half up for the fractions the slider passes: 0.25 gives 250.5, which the cast cuts to
    // 250.
    int map(float fraction) const override { return static_cast<int>(fraction * 1000 + 0.5f); }
};

class NotingSlider : public Slider {
  public:
    NotingSlider(std::vector<std::string>& lines, float width = 200)
        : Slider(Rect<float>(50, 10, width, 20), PerMille(), -1, nullptr), lines_(lines) {}
    void dragStarted() override { lines_.push_back("started at " + std::to_string(value())); }
    void valueChanged() override { lines_.push_back(std::to_string(value())); }

  private:
    std::vector<std::string>& lines_;
};

TEST(SliderTest, TouchPositionMapsToTheValue) {
    struct Case {
        float x;
        int value;
    } cases[] = {{-20, 0}, {0, 0}, {50, 250}, {100, 500}, {200, 1000}, {250, 1000}};
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        NotingSlider slider(lines);
        slider.touchBegan(0, c.x, 5);
        EXPECT_EQ(slider.value(), c.value) << c.x;
        // The drag is announced before the value follows the finger.
        EXPECT_EQ(test::joined(lines), "started at -1 " + std::to_string(c.value)) << c.x;
    }
}

TEST(SliderTest, FollowsOneTouchAndKeepsTheValueWhenItEnds) {
    std::vector<std::string> lines;
    NotingSlider slider(lines);
    slider.touchBegan(2, 20, 5);
    slider.touchBegan(3, 180, 5);  // a second finger is ignored
    slider.touchMoved(3, 180, 5);
    slider.touchMoved(2, 40, 5);
    slider.touchEnded(2, 40, 5);
    slider.touchMoved(2, 100, 5);  // no longer tracked
    EXPECT_EQ(slider.value(), 200);
    // Touch 2 gives 20/200 = 0.1, so 100, and then 40/200, so 200. Touch 3 and the late move add
    // nothing.
    EXPECT_EQ(test::joined(lines), "started at -1 100 200");
    EXPECT_EQ(slider.trackedTouch(), -1);

    slider.touchBegan(3, 60, 5);
    slider.touchCancelled(3, 0, 0);
    // 60/200 = 0.3 gives 300. The cancel keeps that value and frees the touch.
    EXPECT_EQ(slider.value(), 300);
    EXPECT_EQ(slider.trackedTouch(), -1);

    lines.clear();
    slider.setFraction(2);
    slider.setFraction(-1);
    slider.setFraction(0.75f);
    EXPECT_EQ(test::joined(lines), "1000 0 750");
}

TEST(SliderTest, SliderWithoutWidthStaysInRange) {
    std::vector<std::string> lines;
    // With width 0, x = 0 gives 0/0, which is NaN and clamps to 0. x = 1 gives infinity, which
    // clamps to 1, so 1000.
    NotingSlider slider(lines, 0);
    slider.touchBegan(0, 0, 5);
    EXPECT_EQ(slider.value(), 0);
    slider.touchMoved(0, 1, 5);
    EXPECT_EQ(slider.value(), 1000);
}

}  // namespace
}  // namespace vosk
