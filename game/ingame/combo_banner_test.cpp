#include "game/ingame/combo_banner.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "game/ingame/hud_test_fixture.h"

namespace vosk {
namespace {

class ComboBannerTest : public test::HudTest {
  protected:
    ComboBannerTest() {
        setCombos({{2, 4, "NICE"}, {5, 9, "GREAT"}});
        addPlaceholder(parent, ComboBanner::kPlaceholderKey, 200, 100, 10, 10);
        banner_ = std::make_unique<ComboBanner>(&level, parent, profile(), app->tables(), *app,
                                                app->displayType_);
    }
    void setCombos(std::vector<ComboRange> ranges) {
        app->tables().comboRangeCount = static_cast<int>(ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i)
            app->tables().comboRanges[i] = ranges[i];
    }
    ComboBanner& banner() { return *banner_; }
    Node* node() { return banner().text().node(); }
    int alpha() { return banner().text().label()->color.a; }

    test::FakeHudLevel level;
    Node parent{-1};
    std::unique_ptr<ComboBanner> banner_;
};

TEST_F(ComboBannerTest, SlidesInHoldsAndFades) {
    for (int display : {0, 1}) {
        SCOPED_TRACE(display);
        app->displayType_ = display;
        const float width = display == 0 ? 480 : 960;
        Node panel(-1);
        addPlaceholder(panel, ComboBanner::kPlaceholderKey, 200, 100, 10, 10);
        ComboBanner banner(&level, panel, profile(), app->tables(), *app, app->displayType_);
        level.combo = 3;
        panel.update(1.0f / 60);
        Node* n = banner.text().node();
        EXPECT_EQ(banner.text().text(), "NICE");
        EXPECT_NEAR(n->x, 120 - width * (29.0f / 30), 0.01f);
        EXPECT_EQ(n->y, 100);
        frames(panel, 29);  // 0.5 s: in place
        EXPECT_NEAR(n->x, 120, 0.01f);
        EXPECT_EQ(banner.text().label()->color.a, 255);
        frames(panel, 59);  // nearly 1.5 s: still opaque
        EXPECT_EQ(banner.text().label()->color.a, 255);
        frames(panel, 16);  // 1.75 s: half faded
        EXPECT_NEAR(banner.text().label()->color.a, 127, 2);
        frames(panel, 15);  // 2.0 s: gone
        EXPECT_EQ(banner.text().label()->color.a, 0);
        EXPECT_NEAR(banner.bannerTime(), 0, 1e-5);
    }
}

TEST_F(ComboBannerTest, AComboReachedDuringABannerWaitsForItsEnd) {
    level.combo = 3;
    parent.update(1.0f / 60);
    level.combo = 6;
    frames(parent, 60);
    EXPECT_EQ(banner().comboIndex(), 0);
    EXPECT_EQ(banner().text().text(), "NICE");
    int frame = 61;
    while (banner().comboIndex() != 1 && frame < 200) {
        parent.update(1.0f / 60);
        ++frame;
    }
    // Shown in the frame after the first banner's 2 s.
    EXPECT_NEAR(frame, 121, 1);
    EXPECT_EQ(banner().text().text(), "GREAT");
    EXPECT_GT(banner().bannerTime(), 1.9f);
}

TEST_F(ComboBannerTest, ComboIndexRules) {
    struct Case {
        std::vector<ComboRange> table;
        int count;
        int index;
    };
    for (const Case& c :
         {Case{{}, 3, -1}, Case{{{2, 4, "A"}, {5, 9, "B"}}, 1, -1},
          Case{{{2, 4, "A"}, {5, 9, "B"}}, 7, 1}, Case{{{2, 4, "A"}, {3, 9, "B"}}, 3, 0},
          Case{{{2, 4, "A"}, {8, 9, "B"}}, 6, -1}}) {
        SCOPED_TRACE(c.count);
        setCombos(c.table);
        Node panel(-1);
        addPlaceholder(panel, ComboBanner::kPlaceholderKey, 0, 0, 1, 1);
        ComboBanner banner(&level, panel, profile(), app->tables(), *app, app->displayType_);
        level.combo = c.count;
        panel.update(1.0f / 60);
        EXPECT_EQ(banner.comboIndex(), c.index);
    }
}

TEST_F(ComboBannerTest, QuestBonusFadesOverTwoSecondsAndItsLastFrameIsTransparent) {
    level.comboBonus = 40;
    parent.update(1.0f / 60);
    EXPECT_EQ(banner().text().text(), "+40XP!");
    EXPECT_NEAR(alpha(), 253, 1);
    // Up to just before 2 s, then one long frame past it: the fade would be negative.
    frames(parent, 118);
    EXPECT_GT(alpha(), 0);
    parent.update(0.05f);
    EXPECT_GT(banner().bonusTime(), 2.0f);
    EXPECT_EQ(alpha(), 0);
    parent.update(1.0f / 60);
    EXPECT_EQ(banner().text().text(), "");
}

TEST_F(ComboBannerTest, BonusTextByMode) {
    struct Case {
        int mode;
        int bonus;
        const char* text;
    };
    for (const Case& c : {Case{0, 40, "+40XP!"}, Case{0, 0, ""}, Case{1, 40, "+40 SP!"},
                          Case{2, 40, ""}, Case{3, 40, ""}}) {
        SCOPED_TRACE(c.mode);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        level.comboBonus = c.bonus;
        Node panel(-1);
        addPlaceholder(panel, ComboBanner::kPlaceholderKey, 0, 0, 1, 1);
        ComboBanner banner(&level, panel, profile(), app->tables(), *app, app->displayType_);
        panel.update(1.0f / 60);
        EXPECT_EQ(banner.text().text(), c.text);
    }
}

TEST_F(ComboBannerTest, DisconnectCountdownIsOpaque) {
    app->multiplayerActive_ = true;
    level.combo = 3;
    frames(parent, 130);  // a combo name has run and faded to alpha 0
    struct Case {
        float silence;
        const char* text;
    };
    for (const Case& c : {Case{3.0f, ""}, Case{3.01f, "DISCONNECTED: 6"},
                          Case{9.5f, "DISCONNECTED: 0"}, Case{10.0f, "DISCONNECTED: 0"}}) {
        app->silenceTimer_ = c.silence;
        parent.update(1.0f / 60);
        EXPECT_EQ(banner().text().text(), c.text) << c.silence;
        if (*c.text) {
            EXPECT_EQ(alpha(), 255);
        }
    }
}

TEST_F(ComboBannerTest, ResetWhenTheHeroEnters) {
    level.combo = 3;
    frames(parent, 10);
    EXPECT_GT(banner().bannerTime(), 0);
    level.entering = true;
    level.combo = 0;
    parent.update(1.0f / 60);
    EXPECT_EQ(banner().bannerTime(), 0);
    EXPECT_EQ(banner().comboIndex(), -1);
    EXPECT_EQ(banner().text().text(), "");
}

}  // namespace
}  // namespace vosk
