#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/hero/hero_test_support.h"
#include "game/ingame/story_event_view.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

constexpr float kFrame = 1.0f / 60;

// A straight stroke across the middle of the bar, as a mouse delivers it: the press, then
// `moves` motion events spread over `frames` frames at 60 Hz, then the release where the last
// motion left the pointer.
struct MouseStroke {
    const char* name;
    int moves;
    int frames;
    float reach;    // from the bar's middle to each end of the stroke, across the bar
    float along;    // how far along the bar from its middle the stroke crosses it
    float wait;     // seconds into the slashing before the press
    float stamina;  // the hero's stamina when the event opens (of 60)
    bool pays;
};

// The first forest level's bar, as the build drew it, over the real hero.
class StoryEventStrokeTest : public test::HeroTestOn<test::GameAppTest> {
  protected:
    StoryEventStrokeTest() {
        bundle.writeFile("86", "mp",
                         test::readFileBytes(std::string(INKBLADE_DATA_DIR) + "/86.mp"));
        profile().play.difficulty = 0;
        map.ground = 70;  // the bamboo forest's
    }

    // Plays the stroke; whether the event paid its award.
    bool play(const MouseStroke& s) {
        std::unique_ptr<Hero> hero = makeHero({300, 0});
        HeroTestAccess::vitals(*hero).stamina = s.stamina;
        StoryEventView view(*app, 0, 0, 480, 320, hero.get(), -10000, 0);
        for (int i = 0; i < 600 && view.state() == StoryEventState::Opening; ++i)
            view.update(kFrame, true);
        EXPECT_EQ(view.state(), StoryEventState::Slashing);
        const std::vector<HeroSegment>& guides = hero->guideSegments();
        EXPECT_EQ(guides.size(), 2u) << "the bar's two long edges";
        if (guides.size() != 2)
            return false;
        Vec2<float> middle;
        for (const HeroSegment& g : guides)
            middle = middle + (g.from + g.to) * 0.25f;
        Vec2<float> along = guides[0].to - guides[0].from;
        along = along * (1.0f / std::sqrt(along.x * along.x + along.y * along.y));
        const Vec2<float> across(-along.y, along.x);
        const Vec2<float> centre = middle + along * s.along;
        const Vec2<float> from = centre - across * s.reach, to = centre + across * s.reach;
        for (float t = 0; t < s.wait; t += kFrame)
            view.update(kFrame, true);
        view.touchBegan(1, from.x, from.y);
        Vec2<float> at = from;
        for (int f = 1, moved = 0; f <= s.frames; ++f) {
            // The motion events fall on evenly spread frames.
            if (moved < s.moves && f * s.moves >= (moved + 1) * s.frames) {
                ++moved;
                at = from + (to - from) * (static_cast<float>(moved) / s.moves);
                view.touchMoved(1, at.x, at.y);
            }
            view.update(kFrame, true);
        }
        view.touchEnded(1, at.x, at.y);
        for (int i = 0; i < 600 && (view.state() == StoryEventState::Slashing ||
                                    view.state() == StoryEventState::Slashed);
             ++i)
            view.update(kFrame, true);
        return view.state() == StoryEventState::Rewarding;
    }
};

// Strokes that a newcomer with a mouse draws across the bar: quick and slow, with many points
// or few, from near and far (the bottom of the screen lies below the map's ground), late in
// the time left, with a tired hero. A stroke that stops for longer than a tenth of a second
// ends there, as it does in a level.
TEST_F(StoryEventStrokeTest, StrokesAcrossTheBarAsAMouseDeliversThem) {
    const MouseStroke strokes[] = {
        {"quick, a point a frame", 8, 8, 60, 0, 0.5f, 60, true},
        {"quick, two points", 2, 2, 60, 0, 0.5f, 60, true},
        {"one motion and the release", 1, 3, 60, 0, 0.5f, 60, true},
        {"steady, a third of a second", 20, 20, 60, 0, 0.5f, 60, true},
        {"slow, half a second", 30, 30, 80, 0, 0.5f, 60, true},
        {"a pause between points", 4, 30, 80, 0, 0.5f, 60, false},
        {"long, from far away", 24, 24, 150, 0, 0.5f, 60, true},
        {"near the bar's end", 8, 8, 60, 100, 0.5f, 60, true},
        {"in the last second", 8, 8, 60, 0, 4.2f, 60, true},
        {"a tired hero", 8, 8, 60, 0, 0.5f, 0.5f, true},
        {"an exhausted hero", 8, 8, 60, 0, 0.5f, 0, true},
        {"past the bar's end", 8, 8, 60, 135, 0.5f, 60, false},
        {"too late", 8, 8, 60, 0, 5.1f, 60, false},
    };
    int paid = 0;
    for (const MouseStroke& s : strokes) {
        SCOPED_TRACE(s.name);
        const bool got = play(s);
        paid += got ? 1 : 0;
        std::cout << (got ? "pays    " : "refused ") << s.name << "\n";
        EXPECT_EQ(got, s.pays);
    }
    std::cout << paid << " of " << std::size(strokes) << " strokes paid\n";
}

}  // namespace
}  // namespace vosk
