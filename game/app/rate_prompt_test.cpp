#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/display_type.h"
#include "game/app/game_app_test_fixture.h"
#include "game/app/recording_bridge_test_support.h"
#include "game/app/recording_system_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

using Calls = std::vector<std::string>;

const char* const kRateAlert =
    "666 \"Rate Inkblade\" \"Enjoying the game? Rate it.\" cancel \"No, Thanks\" first "
    "\"Rate it!\" hidden \"Remind me later\"";

// A game with the platform's system services and bridge recorded, the rating message in the
// bundle's text pack, and hosts for both pages.
class RatePromptTest : public test::GameAppTest {
  protected:
    RatePromptTest() {
        tools::PackWriter texts;
        for (int i = 0; i < 66; ++i)
            texts.addText("text " + std::to_string(i));
        texts.addText("Enjoying the game? Rate it.");
        bundle.writePack("110", texts);
        bundle.keepSaves = true;
        renewApp();
    }

    // A fresh application, so that it takes its system services from the recorder.
    void renewApp() {
        app.reset();
        app.reset(GameApp::create(&queue, &canvas));
        App::setInstance(app.get());
        app->setWebAddresses(WebAddresses{"news.example", "rate.example", ""});
        systems.take();
    }

    // The answer the platform gives to alert id, carried out at the next frame.
    void answer(int id, int button) {
        app->popUpButton(id, button);
        frame();
    }

    // The profile as the save file holds it.
    static Profile saved() { return Profile(); }

    test::RecordingSystems systems;
    test::RecordingBridge bridge;
};

TEST_F(RatePromptTest, PromptsOnceForEveryHalfHourOfPlayUntilRated) {
    struct Case {
        float rated, timer;
        bool prompt;
        float left;
    } cases[] = {
        {1.1f, 5000, false, 0},  // rated: the timer is held at 0
        {0, 1799, false, 1799},  // not yet half an hour
        {0, 1800, true, 0},      // exactly half an hour
        {0, 4000, true, 2200},   // the rest carries over...
        {0, 2200, true, 400},    // ...so the next main menu asks again
        {1.0f, 1800, true, 0},   // any other version counts as not rated
        {1.1000001f, 1800, true, 0},
    };
    for (const Case& c : cases) {
        profile().settings.lastRatedVersion = c.rated;
        profile().settings.rateTimer = c.timer;
        app->checkRatePrompt();
        EXPECT_EQ(profile().settings.rateTimer, c.left) << c.rated << " " << c.timer;
        EXPECT_EQ(bridge.takePopUps(), c.prompt ? Calls{kRateAlert} : Calls{})
            << c.rated << " " << c.timer;
    }
    EXPECT_TRUE(systems.take().empty());
}

TEST_F(RatePromptTest, AnswersToTheRatingAlert) {
    struct Case {
        int id, button;
        float rated;
        bool saved;
        Calls systemCalls;
    } cases[] = {
        {666,
         0,
         1.1f,
         true,
         {"created", "openUrl https://rate.example/promo/more-games?id=12 outside", "destroyed"}},
        {666, -1, 0, true, {}},
        {666, 1, 0, true, {}},
        {666, 2, 0, false, {}},
        {666, -2, 0, false, {}},
        {5, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.id) + " " + std::to_string(c.button);
        std::remove((bundle.dir() + "/" + Profile::kFileName).c_str());
        bundle.saved.clear();
        profile().settings.lastRatedVersion = 0;
        profile().settings.rateTimer = 200;
        float ratedWhenOpened = -1;
        systems.onOpenUrl = [&](const std::string&) {
            ratedWhenOpened = saved().settings.lastRatedVersion;
        };
        test::LogCapture log;
        answer(c.id, c.button);
        EXPECT_EQ(log.messages(), Calls{"popUpButton: id:" + std::to_string(c.id) +
                                        " _buttonId: " + std::to_string(c.button)})
            << what;
        EXPECT_EQ(log.count("ERROR", "popUpButton"), 1) << what;
        EXPECT_EQ(profile().settings.lastRatedVersion, c.rated) << what;
        EXPECT_EQ(systems.take(), c.systemCalls) << what;
        // Saved with the timer as the prompt left it; 1.1 before the page opened.
        EXPECT_EQ(!bundle.saved.empty(), c.saved) << what;
        if (c.saved) {
            EXPECT_EQ(saved().settings.rateTimer, 200.0f) << what;
        }
        if (!c.systemCalls.empty()) {
            EXPECT_EQ(ratedWhenOpened, 1.1f) << what;
        }
    }
}

TEST_F(RatePromptTest, WithoutARatingHostTheChoiceIsSavedAndNoPageOpens) {
    app->setWebAddresses(WebAddresses{"news.example", "", ""});
    bundle.saved.clear();
    test::LogCapture log;
    answer(666, 0);
    EXPECT_EQ(log.count("WARNING", ""), 1) << log.text();
    EXPECT_FALSE(bundle.saved.empty());
    EXPECT_EQ(saved().settings.lastRatedVersion, 1.1f);
    EXPECT_TRUE(systems.take().empty());
}

TEST_F(RatePromptTest, TheNewsPanelFollowsTheNetworkAndTheDisplay) {
    struct Case {
        bool online;
        int display;
        std::string newsHost;
        Calls calls;
    } cases[] = {
        {true,
         kNormalDisplay,
         "news.example",
         {"showNews https://news.example/news/latest?id=12 0"}},
        {true,
         kHighResolutionDisplay,
         "news.example",
         {"showNews https://news.example/news/latest?id=12 0"}},
        {true,
         kTabletDisplay,
         "news.example",
         {"showNews https://news.example/news/latest?id=13 0"}},
        {false, kNormalDisplay, "news.example", {"forgetNews"}},
        {true, kNormalDisplay, "", {"forgetNews"}},  // no host: as if offline
    };
    for (const Case& c : cases) {
        bridge.online = c.online;
        app->displayType_ = c.display;
        app->setWebAddresses(WebAddresses{c.newsHost, "rate.example", ""});
        app->showNews();
        EXPECT_EQ(systems.take(), c.calls) << c.online << " " << c.display << " " << c.newsHost;
    }
    app->closeNews();
    EXPECT_EQ(systems.take(), Calls{"closeNews"});
}

}  // namespace
}  // namespace vosk
