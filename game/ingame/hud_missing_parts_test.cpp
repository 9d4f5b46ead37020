/*
 * Checks that HUD widgets cope with layouts and parents that lack some of their parts. Each widget
 * logs one warning per missing placeholder or child, builds the rest and keeps running through
 * frames that exercise all its paths. writeLayout writes a replacement layout with a chosen kind
 * of element at each index, and warnings collects the logged warnings as a multiset so repeats
 * count. play drives thirty frames of changing level and profile values. The power gauge is run
 * against a table of broken layouts, every widget against an empty parent, and the counters
 * against a two-player panel without its kill slots.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/key_value.h"
#include "engine/scene/node.h"
#include "game/ingame/checkpoint_banner.h"
#include "game/ingame/combo_banner.h"
#include "game/ingame/enemy_arrows.h"
#include "game/ingame/hud_bars.h"
#include "game/ingame/hud_counters.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/layout_label.h"
#include "game/ingame/power_gauge.h"
#include "game/ingame/slash_counter.h"
#include "game/ingame/xp_counter.h"
#include "tests/support/log_capture.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

using tools::RecordBuilder;

// What a layout element at a key is: a picture, a colour quad (no sprite) or nothing (a bare
// number makes no node).
enum Part { PICTURE, QUAD, NOTHING };

class HudMissingPartsTest : public test::HudTest {
  protected:
    // Replaces layout {folder, res} by one whose element k is parts[k]; the picture is the
    // pack's own, after the layout.
    void writeLayout(uint16_t folder, uint16_t res, const std::vector<Part>& parts) {
        // The pack gets res empty compositions ahead of the layout, so the layout is the entry at
        // index res; the pack is then written under the folder's number.
        tools::PackWriter pack;
        for (uint16_t i = 0; i < res; ++i)
            pack.addComposition(0, 0, RecordBuilder().u32(0));
        RecordBuilder layout;
        layout.u32(static_cast<uint32_t>(parts.size()));
        for (Part part : parts) {
            // Only PICTURE refers to an image. QUAD is a 10 by 10 colour quad with no sprite, and
            // NOTHING is an integer element.
            if (part == PICTURE) {
                layout
                    .element(ELEMENT_IMAGE, 0,
                             ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE | ELEMENT_NO_COLOR |
                                 ELEMENT_NO_BLEND)
                    .f32s({0, 0})
                    .id(res::Id(folder, res + 2));
            } else if (part == QUAD) {
                layout.element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
                    .f32s({0, 0, 10, 10, 1, 1, 1, 1});
            } else {
                layout.element(ELEMENT_INT, 0, 0).i32(0);
            }
        }
        // The layout is 40 by 40; a 16 by 16 uniformly filled texture and an image over it follow
        // it in the pack.
        pack.addComposition(40, 40, layout);
        pack.addTexture(1, 16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
        pack.addImage(res::Id(folder, res + 1), 0, 0, 16, 16);
        bundle.writePack(std::to_string(folder), pack);
    }
    // The WARNING messages logged.
    static std::multiset<std::string> warnings(test::LogCapture& log) {
        std::multiset<std::string> found;
        for (const std::string& line : log.lines()) {
            // rfind starting at position 0 can only match at the front, so this is a prefix test;
            // matching lines are reduced to their message.
            if (line.rfind("[WARNING] -- ", 0) == 0)
                found.insert(test::LogCapture::messageOf(line));
        }
        return found;
    }
    // Frames with every value moving, so each widget runs all its paths.
    void play(Node& node) {
        // Over 30 frames the combo climbs from 0 to 9, the banner turns on after frame 20 and the
        // stars cycle 0 to 3. The charge cycles 0 to 10, reaching the maximum of 10 that the tests
        // set at frames 10 and 21.
        for (int i = 0; i < 30; ++i) {
            level.combo = i / 3;
            level.comboBonus = 10;
            level.banner = i > 20 ? 0.5f : 0;
            level.boss = 2;
            level.bossHealth = 0.5f;
            level.outside = {1, 1};
            level.stars = i % 4;
            profile().powers.charge[0][0] = static_cast<float>(i % 11);
            node.update(1.0f / 60);
        }
    }

    test::FakeHudLevel level;
};

struct GaugeCase {
    const char* name;
    std::vector<Part> parts;
    std::multiset<std::string> warnings;
};

class GaugeLayoutTest : public HudMissingPartsTest,
                        public testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeLayoutTest, AMissingPartWarnsOnceAndTheGaugeRunsWithoutIt) {
    // A maximum of 10 lets play fill the gauge completely.
    profile().powers.chargeMax[0][0] = 10;
    // Each case replaces the same layout with its own element list.
    writeLayout(83, 25, GetParam().parts);
    test::LogCapture log;
    {
        Node parent(-1);
        // Placeholder 4 is present, so every warning in these cases comes from the layout.
        addPlaceholder(parent, 4, 0, 0, 1, 1);
        PowerGauge gauge(parent, profile(), *app, app->worldContext().sound());
        play(parent);
    }
    EXPECT_EQ(warnings(log), GetParam().warnings);
}

// Each case expects exactly the listed warnings, each once. A NOTHING or absent element at 1, 4 or
// 5 warns that the child is missing, and a QUAD at 1 warns that it has no sprite. The empty layout
// warns for children 1, 4 and 5 only.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GaugeLayoutTest,
    testing::Values(GaugeCase{"whole", {QUAD, PICTURE, QUAD, QUAD, QUAD, QUAD}, {}},
                    GaugeCase{"no_bar",
                              {QUAD, NOTHING, QUAD, QUAD, QUAD, QUAD},
                              {"PowerGauge: the layout has no child 1"}},
                    GaugeCase{"bar_without_a_sprite",
                              {QUAD, QUAD, QUAD, QUAD, QUAD, QUAD},
                              {"PowerGauge: child 1 has no sprite"}},
                    GaugeCase{"no_glow_4",
                              {QUAD, PICTURE, QUAD, QUAD, NOTHING, QUAD},
                              {"PowerGauge: the layout has no child 4"}},
                    GaugeCase{"no_glow_5",
                              {QUAD, PICTURE, QUAD, QUAD, QUAD},
                              {"PowerGauge: the layout has no child 5"}},
                    GaugeCase{"empty",
                              {},
                              {"PowerGauge: the layout has no child 1",
                               "PowerGauge: the layout has no child 4",
                               "PowerGauge: the layout has no child 5"}}),
    [](const testing::TestParamInfo<GaugeCase>& info) { return std::string(info.param.name); });

// Every widget is built on a parent with no placeholders or children. The expected warnings name,
// per widget, the placeholders and children it reports missing, and the checkpoint banner reports
// none.
TEST_F(HudMissingPartsTest, WidgetsWithoutTheirPlaceholdersWarnOnceAndBuildTheRest) {
    profile().powers.chargeMax[0][0] = 10;
    struct Case {
        const char* name;
        std::function<std::function<void()>(Node&)> build;  // returns the widget's deleter
        std::multiset<std::string> warnings;
    };
    // Wraps a raw widget pointer in a deleter, so each case chooses when its widget dies.
    const auto owned = [](auto* widget) -> std::function<void()> {
        return [widget] { delete widget; };
    };
    const std::vector<Case> cases = {
        {"gauge",
         [&](Node& n) {
             return owned(new PowerGauge(n, profile(), *app, app->worldContext().sound()));
         },
         {"PowerGauge: the layout has no placeholder 4"}},
        {"xp",
         [&](Node& n) { return owned(new XpCounter(n, 1, 2, profile())); },
         {"XpCounter: the layout has no placeholder 1",
          "XpCounter: the layout has no placeholder 2"}},
        {"counters",
         [&](Node& n) {
             return owned(new HudCounters(&level, n, 1, 2, profile(), app->displayType_));
         },
         {"HudCounters: the layout has no placeholder 1",
          "HudCounters: the layout has no placeholder 2"}},
        {"combo",
         [&](Node& n) {
             return owned(
                 new ComboBanner(&level, n, profile(), app->tables(), *app, app->displayType_));
         },
         {"ComboBanner: the layout has no placeholder 4"}},
        {"slash",
         [&](Node& n) {
             return owned(new SlashCounter(&level, n, profile(), app->worldContext().random()));
         },
         {"SlashCounter: the layout has no placeholder 3"}},
        {"label",
         [&](Node& n) { return owned(new LayoutLabel(&level, n, 3)); },
         {"LayoutLabel: the layout has no placeholder 3"}},
        {"stamina",
         [&](Node& n) { return owned(new StaminaBar(&level, n)); },
         {"StaminaBar: the layout has no child 1", "StaminaBar: the layout has no child 0"}},
        {"health",
         [&](Node& n) { return owned(new HealthBar(&level, n)); },
         {"HealthBar: the layout has no child 1", "HealthBar: the layout has no child 2",
          "HealthBar: the layout has no child 0"}},
        {"boss",
         [&](Node& n) { return owned(new BossBar(&level, n)); },
         {"BossBar: the layout has no child 1"}},
        {"arrows",
         [&](Node& n) { return owned(new EnemyArrows(&level, n)); },
         {"EnemyArrows: the layout has no child 5", "EnemyArrows: the layout has no child 6"}},
        {"checkpoint",
         [&](Node& n) {
             return owned(new CheckpointBanner(&level, n, profile(), app->worldContext().sound()));
         },
         {}},
    };
    // Modes 0 and 5 build different label sets in the first test. The counters still warn only for
    // placeholders 1 and 2 in both, since without B the two-player panel is never looked up.
    for (int mode : {0, 5}) {
        profile().play.gameMode = static_cast<GameMode>(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in mode " << mode);
            test::LogCapture log;
            Node parent(-1);
            // The widget is deleted before parent leaves scope at the end of the iteration, the
            // order the HUD animators require, and before the warnings are compared.
            const std::function<void()> destroy = c.build(parent);
            play(parent);
            destroy();
            EXPECT_EQ(warnings(log), c.warnings);
        }
    }
}

TEST_F(HudMissingPartsTest, TwoPlayerPanelWithoutItsSlotsWarnsAndKeepsTheClock) {
    // In this mode label 3 carries the 60-second match clock.
    profile().play.gameMode = GameMode::Competitive60;
    // A panel with only elements 0 and 1, so kill slot keys 2 and 3 are absent.
    writeLayout(81, 15, {QUAD, QUAD});
    test::LogCapture log;
    Node parent(-1);
    // Both A and B exist, so the panel is looked up and its slots are the only missing parts.
    addPlaceholder(parent, 1, 0, 0, 40, 20);
    addPlaceholder(parent, 2, 60, 0, 40, 20);
    HudCounters counters(&level, parent, 1, 2, profile(), app->displayType_);
    play(parent);
    // Neither kill label is built, yet the clock shows 60 − 0 seconds as "1:00".
    EXPECT_FALSE(counters.label(1).built());
    EXPECT_FALSE(counters.label(2).built());
    EXPECT_EQ(counters.label(3).text(), "1:00");
    // The two warnings come from the panel's missing slot keys 2 and 3, not from the parent's
    // placeholders, which are both present.
    EXPECT_EQ(warnings(log),
              (std::multiset<std::string>{"HudCounters: the layout has no placeholder 2",
                                          "HudCounters: the layout has no placeholder 3"}));
}

}  // namespace
}  // namespace vosk
