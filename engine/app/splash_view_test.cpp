#include "engine/app/splash_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/widget_test_fixture.h"
#include "engine/core/display_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"

namespace vosk {
namespace {

using res::Id;

// A frame timer that never waits, so App::run goes through its frames at once.
class NoWaitTimer : public Timer {
  public:
    explicit NoWaitTimer(float limit) { limit_ = limit; }
    void tick() override { lastLimit_ = limit_; }
    void sleep(float) override {}
};

Timer* createNoWaitTimer(float limit) {
    return new NoWaitTimer(limit);
}

class SplashTest : public test::WidgetAppTest {
  protected:
    SplashTest() {
        res::Manager::setTextureMaker(&res::makeTexture);
        tools::PackWriter pack;
        // An 8 x 8 opaque white picture.
        std::vector<uint8_t> white(8 * 8 * 4, 255);
        const uint16_t page = pack.addTexture(1, 8, 8, white);
        picture_ = Id(9, pack.addImage(Id(9, page), 0, 0, 8, 8));
        bundle_.writePack("9", pack);
    }

    Function<void()> noting(const std::string& name) {
        return makeFunction<void()>(
            [this, name] { lines.push_back(name + "@" + std::to_string(updates)); });
    }

    std::unique_ptr<SplashView> make(float d1 = 0.5f, float d2 = 2.0f, float d3 = 0.5f,
                                     Rgba background = Rgba(0, 0, 0, 255)) {
        return std::make_unique<SplashView>(picture_, background, noting("1"), d1, noting("2"), d2,
                                            noting("3"), d3, noting("final"));
    }

    void update(SplashView& splash, float dt, bool focused = true) {
        ++updates;
        splash.update(dt, focused);
    }

    res::packtest::TempBundle bundle_;
    Id picture_;
    std::vector<std::string> lines;
    int updates = 0;
};

TEST_F(SplashTest, StepsRunAsTheirStartsAreCrossedAndThePopFollowsThreeUpdatesLater) {
    struct Case {
        float dt;
        int step2, step3, final;
        int slack;  // rounding of the summed steps may move a start by this many updates
    } cases[] = {
        // Eighths add up exactly: each step runs in the update that goes past its start.
        {0.125f, 5, 21, 25, 0},
        {1.0f / 30, 16, 76, 91, 1},
    };
    for (const Case& c : cases) {
        lines.clear();
        updates = 0;
        std::unique_ptr<SplashView> splash = make();
        int finalAt = 0;
        int postedAt = 0;
        while (updates < 120) {
            update(*splash, c.dt);
            if (!finalAt && lines.size() == 4)
                finalAt = updates;
            if (!postedAt && app.callPending())
                postedAt = updates;
        }
        ASSERT_EQ(lines.size(), 4u) << c.dt;
        EXPECT_EQ(lines[0], "1@1");
        auto at = [](const std::string& line) {
            return std::atoi(line.c_str() + line.find('@') + 1);
        };
        EXPECT_EQ(lines[1].substr(0, 2), "2@");
        EXPECT_NEAR(at(lines[1]), c.step2, c.slack) << c.dt;
        EXPECT_EQ(lines[2].substr(0, 2), "3@");
        EXPECT_NEAR(at(lines[2]), c.step3, c.slack) << c.dt;
        EXPECT_EQ(lines[3].substr(0, 6), "final@");
        EXPECT_NEAR(finalAt, c.final, c.slack) << c.dt;
        EXPECT_EQ(postedAt, finalAt + 3) << c.dt;
        // Runs the posted pop; this splash was never on the stack, which stays empty.
        app.frame(0);
        EXPECT_FALSE(app.callPending());
    }
}

TEST_F(SplashTest, OneLongUpdateRunsEveryStepInOrder) {
    std::unique_ptr<SplashView> splash = make();
    update(*splash, 10);
    EXPECT_EQ(test::joined(lines), "1@1 2@1 3@1 final@1");
    EXPECT_EQ(splash->alpha(), 0);
    EXPECT_FALSE(app.callPending());
}

TEST_F(SplashTest, PictureFadesInStaysAndFadesOut) {
    EXPECT_EQ(make()->alpha(), 0);
    EXPECT_EQ(make(0, 2, 0.5f)->alpha(), 255);  // nothing to fade in
    struct Case {
        float elapsed;
        int alpha;
    } cases[] = {{0.25f, 127}, {0.5f, 255}, {1.0f, 255}, {2.75f, 127}, {3.0f, 0}, {5.0f, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<SplashView> splash = make();
        update(*splash, c.elapsed);
        EXPECT_EQ(splash->alpha(), c.alpha) << c.elapsed;
    }
}

TEST_F(SplashTest, UnfocusedSplashStandsStill) {
    SplashView* splash = push(make());
    test::ViewLog log;
    push(std::make_unique<test::LogView>("menu", log));
    for (int i = 0; i < 5; ++i)
        frame(0.25f);
    EXPECT_EQ(splash->elapsed(), 0);
    EXPECT_EQ(splash->alpha(), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(log.focusedUpdates, 5);
    app.viewStack_.pop();  // the log dies before the App
}

TEST_F(SplashTest, RefusedPopIsNotAskedAgain) {
    SplashView* splash = push(make());
    ASSERT_TRUE(app.post(makeFunction<void(ViewStack&)>([](ViewStack&) {})));
    for (int i = 0; i < 30; ++i)
        update(*splash, 0.125f);
    frame(0);  // runs the other call
    EXPECT_FALSE(app.callPending());
    for (int i = 0; i < 10; ++i)
        update(*splash, 0.125f);
    EXPECT_FALSE(app.callPending());
    EXPECT_EQ(app.viewStack_.top(), splash);
}

TEST_F(SplashTest, NestedRunEndsWhenTheSplashHasPoppedItself) {
    Timer* (*saved)(float) = PlatformFactory::createTimer;
    PlatformFactory::createTimer = &createNoWaitTimer;
    push(make());
    app.run();
    PlatformFactory::createTimer = saved;
    EXPECT_TRUE(app.viewStack_.empty());
    // The frames of App::run advance the splash (the test's own update count stays 0).
    EXPECT_EQ(test::joined(lines), "1@0 2@0 3@0 final@0");
}

TEST_F(SplashTest, MissingPictureLeavesTheBackgroundAndTheSteps) {
    test::LogCapture log;
    push(std::make_unique<SplashView>(Id(9, 99), Rgba(0, 0, 64, 255), noting("1"), 0.5f,
                                      noting("2"), 2.0f, noting("3"), 0.5f, noting("final")));
    frame(1.0f);
    EXPECT_EQ(pixel(32, 32), Rgba(0, 0, 64, 255));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(log.messages().empty());
}

TEST_F(SplashTest, DrawnPictureFadesOverTheBackground) {
    const Rgba background(0, 0, 64, 255);
    push(make(0.5f, 2.0f, 0.5f, background));
    struct Step {
        int frames;  // of a quarter second each
        int alpha;
    } steps[] = {{1, 127}, {3, 255}, {7, 127}, {2, 0}};
    float elapsed = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) {
            frame(0.25f);
            elapsed += 0.25f;
        }
        const Rgba centre = pixel(32, 32);
        EXPECT_NEAR(centre.r, s.alpha, 1) << elapsed;
        EXPECT_NEAR(centre.b, s.alpha + 64 * (255 - s.alpha) / 255, 1) << elapsed;
        EXPECT_EQ(pixel(1, 1), background) << elapsed;
        EXPECT_EQ(pixel(62, 62), background) << elapsed;
        EXPECT_EQ(pixel(27, 32), background) << elapsed;  // beside the 8 x 8 picture
    }
}

// A black backdrop is left out only where it would paint the cleared black again: the splash
// drawn first on a normal display. Over another view it still hides that view.
TEST_F(SplashTest, BlackBackdropIsLeftOutOnlyOverTheClearedScreen) {
    struct Case {
        const char* name;
        bool viewBelow;
        Rgba background;
        unsigned elements;  // the picture, the backdrop when drawn, the view below
    } cases[] = {
        {"alone, black", false, Rgba(0, 0, 0, 255), 1},
        {"over a red view, black", true, Rgba(0, 0, 0, 255), 3},
        {"alone, blue", false, Rgba(0, 0, 64, 255), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (!app.viewStack_.empty())
            app.viewStack_.pop();
        if (c.viewBelow) {
            auto below = std::make_unique<View>(Rect<float>(0, 0, 64, 64), nullptr, true, true);
            below->addNode(test::colourNode(Rgba(255, 0, 0, 255), 32, 32, 64, 64));
            push(std::move(below));
        }
        SplashView* splash = push(make(0.5f, 2.0f, 0.5f, c.background));
        frame(0.25f);
        EXPECT_EQ(app.engine_.stats().elementsAdded, c.elements);
        EXPECT_EQ(pixel(1, 1), c.background);
        EXPECT_EQ(app.viewStack_.drawsFirstOnBlack(*splash), !c.viewBelow);
    }
    // High-resolution displays draw the views over the offscreen pass's picture, not a clear.
    app.displayType_ = kHighResolutionDisplay;
    EXPECT_FALSE(app.viewStack_.drawsFirstOnBlack(*app.viewStack_.top()));
}

}  // namespace
}  // namespace vosk
