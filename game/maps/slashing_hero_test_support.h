#pragma once

#include <string>
#include <vector>

#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"

namespace vosk::test {

inline bool isCrew(int code) {
    return code == 4 || code == 8 || code == 12;
}
// The bosses whose fights end by a story event instead of a kill: the gorilla, the gunslinger.
inline bool isStoryBoss(int code) {
    return code == 2 || code == 18;
}
// The bosses that fall to the blade, the phantom and the hangman, and the phantom's monkeys.
inline bool isBladeFoe(int code) {
    return code == 22 || code == 24 || code == 26;
}

// What the story event's overlay does for the level when a posted event (a call such as
// "StoryEvent -9997") ends: the hero clears the pool, which ends the boss's fight.
inline void endPostedStoryEvent(Map& place, const std::string& call) {
    if (call.rfind("StoryEvent", 0) == 0 && place.actorManager())
        place.actorManager()->clear();
}

// A hero that slashes every crew enemy and boss but the samurai in play through the map, and when
// the map finishes the arena, walks to its exit a second later. With walks set it walks there for
// real: from a second after the arena's end at walkSpeed until past the current arena's right
// bound.
class SlashingHero : public HeroManager {
  public:
    explicit SlashingHero(Map* map) : map_(map) {}

    float healthRatio() override { return 1; }
    Vec2<float> heroPosition() override { return {x, 70}; }
    bool isHeroInExitState() override {
        return state_ == kLeaving && (!walks || x > map_->currentArenaRight());
    }
    bool isHeroUnavailable() override { return state_ != kFighting; }
    bool finishArena() override {
        if (state_ == kFighting) {
            state_ = kFinishing;
            timer_ = 0;
            ++finished;
        }
        return true;
    }
    bool enterArena(int) override {
        state_ = kFighting;
        return true;
    }
    void onEnemySlashed(int type, bool killed) override {
        if (killed)
            kills.push_back(type);
    }
    void updateHeroes(float dt) override {
        if (state_ == kFinishing && (timer_ += dt) > 1)
            state_ = kLeaving;
        if (state_ == kLeaving && walks)
            x += walkSpeed * dt;
        if (state_ != kFighting)
            return;
        ActorManager& pool = *builtPool(*map_);
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (!a ||
                !(isCrew(a->typeCode()) || isStoryBoss(a->typeCode()) ||
                  isBladeFoe(a->typeCode())) ||
                a->state() != Actor::kActive)
                continue;
            const Vec2<float> p = a->position();
            map_->beginSlash(++slashId_);
            map_->slash({p.x - 150, p.y + 45}, {p.x + 150, p.y + 55}, slashId_);
            // The hangman hangs from his point: strokes from above it to below.
            if (a->typeCode() == 26) {
                for (float dy = -150; dy <= 150; dy += 30) {
                    map_->beginSlash(++slashId_);
                    map_->slash({p.x - 150, p.y + dy}, {p.x + 150, p.y + dy + 10}, slashId_);
                }
            }
        }
    }

    std::vector<int> kills;
    int finished = 0;
    bool walks = false;
    float walkSpeed = 300;
    float x = 240;

  private:
    enum State { kFighting, kFinishing, kLeaving };
    Map* map_;
    State state_ = kFighting;
    float timer_ = 0;
    int slashId_ = 0;
};

}  // namespace vosk::test
