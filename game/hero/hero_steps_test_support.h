#pragma once

// The fixtures of the hero's state machine and of the samurai hero, over a world a test picks
// (see HeroTestOn): the heroes' own tests run them on a TestWorld, the level's on the game
// application.

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/config.h"
#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"
#include "game/hero/samurai_hero.h"

namespace vosk::test {

template <class World>
class HeroStatesTestOn : public HeroTestOn<World> {
  protected:
    // A hero standing at (300, 0), moving right at 3, facing right, with a stroke whose cut
    // starts at (400, 10).
    std::unique_ptr<Hero> standingHero() {
        auto hero = this->makeHero({300, 0});
        hero->setState(kHeroStanding);
        HeroTestAccess::motion(*hero).velocity = {3, 0};
        this->setStroke(*hero, {{400, 10}, {450, 10}});
        HeroTestAccess::stroke(*hero).start = {400, 10};
        return hero;
    }
    // Runs frames (of 1/30 s unless told) until the state changes or n frames have run; the
    // frames run.
    static int runUntilStateChanges(Hero& hero, int n, float dt = 1.0f / 30) {
        const int from = hero.state();
        for (int i = 1; i <= n; ++i) {
            hero.update(dt);
            if (hero.state() != from)
                return i;
        }
        return n;
    }
};

// A samurai's tuning, and the place's arena 0 to 480 on ground 50 with the player at (100, 50).
template <class World>
class SamuraiHeroTestOn : public HeroTestOn<World> {
  protected:
    SamuraiHeroTestOn() {
        loadSamurai(R"(<field name="health_max">200</field>
            <field name="acceleration_run">1</field>
            <field name="speed_run_max">5</field>
            <field name="jump_speed_max">12</field>
            <field name="slash_speed_max">30</field>
            <field name="jump_to_slash_height">40</field>
            <field name="stamina_max">100</field>
            <field name="stamina_increase_per_second">10</field>
            <field name="slash_stamina_per_meter">0.1</field>
            <field name="slash_stamina_start">5</field>
            <field name="slash_vector_minimum_length">14</field>
            <field name="damage_timer_max">0.3</field>
            <field name="damage_color">ff3030</field>)");
        this->map.arenaLeft = 0;
        this->map.arenaRight = 480;
        this->map.ground = 50;
        this->manager.position = {100, 50};
    }
    static void loadSamurai(const std::string& fields) {
        std::istringstream xml("<configs><config name=\"config_samurai_easy\">" + fields +
                               "</config></configs>");
        ConfigRegistry::instance().load(xml);
    }
    std::unique_ptr<SamuraiHero> makeSamurai(Vec2<float> at = {400, 0}) {
        return std::make_unique<SamuraiHero>(&this->manager, &this->map, at);
    }
};

}  // namespace vosk::test
