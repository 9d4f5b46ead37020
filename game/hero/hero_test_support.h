#pragma once

// A fixture for the hero tests over the shared recording map and hero manager, and small packs of
// clips, body layout, trail pictures and sounds, each clip as long as (entry + 1) tenths of a
// second so a test can tell which clip plays from its length.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/key_value.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/manager.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_test_access.h"
#include "game/maps/map.h"
#include "game/maps/test_world.h"
#include "game/maps/world_test_support.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::test {

// Sizes of the fake trail pictures, so a test can tell the three apart on screen.
constexpr int kStampSize = 16;
constexpr int kSegmentStartSize = 24;
constexpr int kRunEndSize = 12;
// The fake body layout: feet from y -24, a 20 x 50 target, the x anchor at 3.
constexpr float kFeetBottom = -24;
constexpr float kAnchorX = 3;

// A pack of clipCount clips (entry i lasts (i + 1) / 10 s and shows one white 4 x 4 picture),
// empty entries up to entryCount, then the body layout, the picture and its texture.
inline std::vector<uint8_t> fakeHeroPack(uint16_t folder, int clipCount, int entryCount,
                                         bool withLayout) {
    using tools::RecordBuilder;
    tools::PackWriter p;
    const uint16_t picture = static_cast<uint16_t>(entryCount + (withLayout ? 1 : 0));
    for (int i = 0; i < clipCount; ++i) {
        const float length = static_cast<float>(i + 1) / 10;
        RecordBuilder r;
        r.f32(length).u32(1).u16(0).u16(1).u32(2);
        for (float t : {0.0f, length})
            r.f32(t)
                .element(ELEMENT_IMAGE, 0, ELEMENT_NO_BLEND)
                .f32s({0, t, 0, 2, 5})
                .id(res::Id(folder, picture))
                .f32s({1, 1, 1, 1});
        p.addAnimation(8, 20, false, r);
    }
    for (int i = clipCount; i < entryCount; ++i)
        p.addText("");
    if (withLayout) {
        auto polygon = [](RecordBuilder& r, std::vector<float> pts, bool placed) {
            r.element(ELEMENT_POLYGON, 0,
                      ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE |
                          (placed ? 0u : static_cast<uint32_t>(ELEMENT_NO_POSITION)));
            if (placed)
                r.f32s({kAnchorX, 0});
            r.f32s({1, 1, 1, 1}).u32(static_cast<uint32_t>(pts.size() / 2));
            for (float v : pts)
                r.f32(v);
        };
        RecordBuilder r;
        r.u32(4);
        polygon(r, {-5, -5, 5, -5, 0, 5}, false);
        polygon(r, {-8, kFeetBottom, 8, kFeetBottom, 8, kFeetBottom + 4, -8, kFeetBottom + 4},
                false);
        polygon(r, {-10, kFeetBottom, 10, kFeetBottom, 10, kFeetBottom + 50, -10, kFeetBottom + 50},
                false);
        polygon(r, {-1, -1, 1, -1, 0, 1}, true);
        p.addComposition(20, 50, r);
    }
    p.addImage(res::Id(folder, static_cast<uint16_t>(picture + 1)), 0, 0, 4, 4);
    p.addTexture(1, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    return p.build();
}

// Pack 78 with the three trail pictures over one page; lower entries are one-texel pictures.
inline std::vector<uint8_t> fakeTrailPack() {
    tools::PackWriter p;
    const res::Id page(78, 182);
    for (int i = 0; i < 182; ++i) {
        const int size = i == 143   ? kStampSize
                         : i == 180 ? kSegmentStartSize
                         : i == 181 ? kRunEndSize
                                    : 1;
        p.addImage(page, 0, 0, static_cast<uint16_t>(size), static_cast<uint16_t>(size));
    }
    p.addTexture(1, 32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
    return p.build();
}

inline std::vector<uint8_t> fakeSoundPack(int count) {
    tools::democontent::SoundPack pack;
    for (int i = 0; i < count; ++i)
        pack.add(static_cast<uint16_t>(i),
                 tools::democontent::pcm16Wave(std::vector<int16_t>(2205, 1000),
                                               tools::democontent::kSoundRate));
    return pack.build();
}

// The hero's fake packs: both skins, the effects, the trail pictures and the sounds.
inline void writeHeroPacks(res::packtest::TempBundle& bundle) {
    bundle.writeFile("33", "mp", fakeHeroPack(33, 21, 21, true));
    bundle.writeFile("77", "mp", fakeHeroPack(77, 21, 21, true));
    // Effect clips 8-15 are empty entries.
    bundle.writeFile("79", "mp", fakeHeroPack(79, 8, 16, false));
    bundle.writeFile("134", "mp", fakeSoundPack(6));
    bundle.writeFile("78", "mp", fakeTrailPack());
    bundle.writeFile("119", "mp", fakeSoundPack(24));
    bundle.writeFile("121", "mp", fakeSoundPack(7));
}

// A hero manager whose spawn kind 1 is the test's stand-in for the samurai, and nothing while
// the test has none.
class StandInSamuraiManager : public HeroManager {
  public:
    using HeroManager::HeroManager;
    std::function<std::unique_ptr<Hero>(HeroManager*, const Vec2<float>&)> samurai;

  protected:
    std::unique_ptr<Hero> makeSamuraiHero(const Vec2<float>& at) override {
        return samurai ? samurai(this, at) : nullptr;
    }
};

// A world over the fake packs, with hero tuning and upgrade tables set; LIFE is 100, 120, 140,
// 160 and STAMINA 50, 60, 70, 80 over levels 0 to 3. The world is a TestWorld (WorldTest); the
// in-game views' tests run the same hero on a game application's world instead, through a base
// with the same names.
template <class World>
class HeroTestOn : public World {
  protected:
    HeroTestOn() {
        writeHeroPacks(this->bundle);
        loadTuning(R"(<field name="acceleration_run">1</field>
            <field name="speed_run_max">6</field>
            <field name="jump_speed_max">12</field>
            <field name="slash_speed_max">30</field>
            <field name="jump_to_slash_height">40</field>
            <field name="one_slash_timer_max">0.6</field>
            <field name="stamina_increase_per_second">10</field>
            <field name="slash_stamina_per_meter">0.1</field>
            <field name="slash_stamina_start">5</field>
            <field name="slash_vector_minimum_length">14</field>
            <field name="damage_timer_max">0.3</field>
            <field name="damage_color">ff3030</field>
            <field name="power_value_max">100</field>
            <field name="power_value_per_second">2</field>
            <field name="health_regen_percent">0.05</field>
            <field name="slash_number_max">3</field>)");
        const float life[] = {100, 120, 140, 160}, stamina[] = {50, 60, 70, 80};
        for (int i = 0; i < 4; ++i) {
            this->tables().lifePrices.prices[i].value = life[i];
            this->tables().staminaPrices.prices[i].value = stamina[i];
        }
        this->tables().lifePrices.count = this->tables().staminaPrices.count = 4;
        this->tables().lifePrices.topValue = 160;
        this->tables().staminaPrices.topValue = 80;
        Profile& p = this->profile();
        p.play.gameMode = GameMode::Quest;
        p.upgrades.healthLevel = p.upgrades.staminaLevel = 2;
        p.twoPlayer.healthLevel = p.twoPlayer.staminaLevel = 2;
        p.story.checkpointHealth = 0;
        p.story.checkpointPowerLevel = 0;
        p.settings.heroSkin = 0;
        // The story of the empty tables counts as done, whatever the save file held.
        p.story.globalLevelMax = 0;
        p.achievements.slashKills = 0;
        p.play.carriedHealth = 0;
        p.play.carriedKillCount = 0;
        heroPlace(map);
    }

    // A place with its ground at 0 and its first arena 1000 wide, in which the hero is the
    // only hero.
    void heroPlace(FakeMap& place) {
        place.ground = 0;
        place.arenaRight = place.scrollRight = 1000;
        place.arenaNo = 1;
        place.stage = Rgba(40, 50, 60, 255);
        place.heroManagerAnswer = &manager;
    }

    // The players go while the device is still open.
    ~HeroTestOn() override { this->stopSounds(); }

    // Fills fields of config_hero from XML text.
    static void loadTuning(const std::string& fields) {
        std::istringstream xml("<configs><config name=\"config_hero\">" + fields +
                               "</config></configs>");
        ConfigRegistry::instance().load(xml);
    }

    std::unique_ptr<Hero> makeHero(Vec2<float> at = {300, 0}, int slashId = 0,
                                   int heroId = kFirstPlayerHeroId) {
        auto hero = std::make_unique<Hero>(&manager, &map, at, slashId, heroId);
        if (heroId == kFirstPlayerHeroId)
            manager.first = hero.get();
        return hero;
    }

    void twoPlayer(bool host) {
        this->matchState().multiplayerActive_ = true;
        this->matchState().host_ = host;
    }

    // The length of the clip the body shows: (entry + 1) / 10 in the fake packs.
    static float shownLength(Hero& hero) { return AnimationControl(hero.bodyNode()).length(); }
    static int shownClip(Hero& hero) { return static_cast<int>(shownLength(hero) * 10 + 0.5f) - 1; }

    // Replaces the stroke with points of one segment, all marked to be slashed.
    static void setStroke(Hero& hero, const std::vector<Vec2<float>>& points, float time = 0,
                          int status = 1) {
        HeroTestAccess::stroke(hero).pointCount = static_cast<int>(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            StrokePoint& p = HeroTestAccess::stroke(hero).points[i];
            p = StrokePoint();
            p.x = points[i].x;
            p.y = points[i].y;
            p.index = static_cast<int>(i);
            p.status = status;
            p.time = time;
        }
    }

    snd::AudioDevice audio;
    FakeMap map;
    FakeHeroManager manager;
};

using HeroTest = HeroTestOn<WorldTest>;

}  // namespace vosk::test
