#pragma once

// Stand-ins for the actors' neighbours (the shared recording map and hero manager), a world of
// the test's own over a headless canvas and an actor whose every answer a test sets.

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/core/polygon.h"
#include "engine/render/engine.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/scene/manager.h"
#include "engine/scene/preload_list.h"
#include "engine/sound/manager.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_kinds.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"
#include "game/maps/test_world.h"
#include "game/maps/world_test_support.h"
#include "tests/support/pack_test_support.h"

namespace vosk::test {

// Colours equal within 1 a channel, what the tints' rounding leaves.
inline bool nearColour(const Rgba& a, const Rgba& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
           std::abs(a.a - b.a) <= 1;
}

// The rectangle x0..x1 by y0..y1 as a polygon.
inline Polygon boxPolygon(float x0, float y0, float x1, float y1) {
    return Polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

// "r,g,b,a", for failure messages.
inline std::string colourText(const Rgba& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// Events as lines ("kill 4 10", "story -9999 2", "message +180XP 2.5"), to compare and print.
inline std::vector<std::string> eventLines(const std::vector<WorldEvent>& events) {
    std::vector<std::string> out;
    for (const WorldEvent& e : events) {
        std::ostringstream line;
        using E = WorldEvent;
        if (const auto* s = std::get_if<E::StoryEvent>(&e.payload))
            line << "story " << s->event << ' ' << s->value;
        else if (const auto* c = std::get_if<E::Cutscene>(&e.payload))
            line << "cutscene " << c->folder << ' ' << c->part << ' ' << c->nextFolder << ' '
                 << c->nextPart << ' ' << c->next;
        else if (const auto* l = std::get_if<E::StartLevel>(&e.payload))
            line << "start " << l->level;
        else if (const auto* k = std::get_if<E::Kill>(&e.payload))
            line << "kill " << k->typeCode << ' ' << k->slashId;
        else if (const auto* m = std::get_if<E::Message>(&e.payload))
            line << "message " << m->text << ' ' << m->seconds;
        else
            line << "kind " << static_cast<int>(e.kind());
        out.push_back(line.str());
    }
    return out;
}

// The network ids of the pool's actors, in the order of their entries.
inline std::vector<int> networkIds(const ActorManager& pool) {
    std::vector<int> out;
    for (int i = 0; i < pool.count(); ++i) {
        if (pool.actorAt(i))
            out.push_back(pool.actorAt(i)->networkId());
    }
    return out;
}

// What a fake slash test does with a segment.
enum class SlashAnswer { Miss, EntryOnly, Kill };

// An actor whose answers a test sets; it logs its draws and updates into a shared log.
class FakeActor : public Actor {
  public:
    FakeActor(ActorManager* pool, ActorPlace* map, int type, int state = kActive)
        : Actor(pool, map) {
        type_ = type;
        state_ = state;
        ++alive();
    }
    ~FakeActor() override { --alive(); }
    // Fake actors not deleted yet.
    static int& alive() {
        static int n = 0;
        return n;
    }

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override {
        ++slashTests;
        if (answer == SlashAnswer::Miss)
            return;
        slashEntry_ = SlashPoint{p0.x, p0.y, 1};
        if (answer == SlashAnswer::Kill)
            slashExit_ = SlashPoint{p1.x, p1.y, 1};
    }
    // A killing cut sends the actor away, as the families' cuts do.
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override {
        ++cuts;
        if (isActive())
            cutApart(entry, exit);
    }
    void cutApart(const Vec2<float>&, const Vec2<float>&) override { markCutApart(); }
    void update(float realDt, float dt) override {
        Actor::update(realDt, dt);
        if (log)
            log->push_back("update " + name);
        if (onUpdate)
            onUpdate(*this);
    }
    void writeSnapshot() override {
        if (log)
            log->push_back("snapshot " + name);
        Actor::writeSnapshot();
    }
    void draw(const Vec2<float>& offset, const Rect<float>&, const Transform&) override {
        if (log)
            log->push_back("draw " + name);
    }
    void drawEntering(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        if (log)
            log->push_back("entering " + name);
    }
    ShadowParams shadowParams() const override { return shadow; }
    bool isHoldingHero() const override { return holding; }
    bool hasLiveSummons() const override { return summons; }
    void applyPowerEffect(float duration) override { powerEffect = duration; }
    void powerStrike(const Vec2<float>& origin) override { strikeOrigin = origin; }

    // The protected members a test sets up.
    void setPosition(Vec2<float> p) { position_ = p; }
    void setVelocity(Vec2<float> v) { velocity_ = v; }
    void setTarget(Vec2<float> t) { target_ = t; }
    void setHealth(float health, float max) {
        health_ = health;
        healthMax_ = max;
    }
    void setSlashDamage(float d) { slashDamage_ = d; }
    void setHitTimer(float t) { hitTimer_ = t; }
    void setFacing(int f) { facing_ = f; }
    void setSentCut(CutLine line) { sentCut_ = line; }
    void setDamageTimes(float timer, float max) {
        damageTimer_ = timer;
        damageTimerMax_ = max;
    }
    float damageTimer() const { return damageTimer_; }
    const CutLine& cutLine() const { return cutLine_; }
    const CutLine& sentCut() const { return sentCut_; }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(FakeActor&)> onUpdate;
    SlashAnswer answer = SlashAnswer::Kill;
    ShadowParams shadow;
    bool holding = false;
    bool summons = false;
    int slashTests = 0;
    int cuts = 0;
    float powerEffect = 0;
    Vec2<float> strikeOrigin;
};

// Installs a factory for every kind code while it lives, recording what each spawn was given,
// and puts the previous factories back afterwards.
class RecordingKinds {
  public:
    struct Made {
        int type;
        ActorSpawnArgs args;
        FakeActor* actor;
    };

    RecordingKinds() {
        for (int code = 0; code < actor_types::kCodeCount; ++code) {
            if (!actor_types::isKind(code))
                continue;
            previous_[code] = ActorKinds::install(code, [this, code](const ActorSpawnArgs& a) {
                auto actor = std::make_unique<FakeActor>(a.pool, a.map, code, Actor::kEntering);
                made.push_back({code, a, actor.get()});
                return std::unique_ptr<Actor>(std::move(actor));
            });
        }
    }
    ~RecordingKinds() {
        for (int code = 0; code < actor_types::kCodeCount; ++code) {
            if (actor_types::isKind(code))
                ActorKinds::install(code, std::move(previous_[code]));
        }
    }
    RecordingKinds(const RecordingKinds&) = delete;
    RecordingKinds& operator=(const RecordingKinds&) = delete;

    std::vector<Made> made;

  private:
    ActorFactory previous_[actor_types::kCodeCount];
};

}  // namespace vosk::test
