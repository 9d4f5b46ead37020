#pragma once

// The crew kinds over the demo packs: the shared recording map (its place, tutorial step and
// shake set by the test), the configuration records loaded from XML text, and a real pool.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_kinds.h"
#include "game/enemies/crew_test_support.h"
#include "tools/democontent/crew_content.h"

namespace vosk::test {

// A kind with its protected state open to the tests.
template <typename Kind>
class Open : public Kind {
  public:
    using Kind::Kind;
    void setPosition(Vec2<float> p) { this->position_ = p; }
    void setVelocity(Vec2<float> v) { this->velocity_ = v; }
    void setTarget(Vec2<float> t) { this->target_ = t; }
    void setFacing(int f) { this->facing_ = f; }
    void setAttackTimer(float t) { this->attackTimer_ = t; }
    void setActionTimer(float t) { this->actionTimer_ = t; }
    void setActionDuration(float t) { this->actionDuration_ = t; }
    void setHitTimer(float t) { this->hitTimer_ = t; }
    void setTurnTimer(float t) { this->turnTimer_ = t; }
    void setHealth(float h) { this->health_ = h; }
    void setAttackChance(float c) { this->attackChance_ = c; }
    void act(int action) { this->setAction(action); }
    const std::vector<AnimationClip>& clips() const { return this->clips_; }
    void strike(int step) { this->setAttack(step); }
};

// One record's fields as XML; keys not given take the defaults below.
inline std::string crewRecordXml(const std::string& name,
                                 const std::map<std::string, std::string>& fields = {}) {
    std::map<std::string, std::string> f = {
        {"health_max", "10"},        {"speed_run_max", "2"},          {"mass", "10"},
        {"spawn_timer_max", "0.5"},  {"slash_damage", "4"},           {"damage_timer_max", "0.2"},
        {"damage_color", "ff0000"},  {"main_attack_distance", "50"},  {"main_attack_damage", "8"},
        {"min_stand_timer", "1"},    {"max_stand_timer", "1"},        {"min_walk_timer", "1"},
        {"max_walk_timer", "1"},     {"attack_probability", "0"},     {"min_stand_distance", "100"},
        {"xp_orb_probability", "0"}, {"health_orb_probability", "0"}, {"xp_kill", "5"}};
    for (const auto& [k, v] : fields)
        f[k] = v;
    std::string xml = "  <config name=\"" + name + "\">\n";
    for (const auto& [k, v] : f)
        xml += "    <field name=\"" + k + "\">" + v + "</field>\n";
    return xml + "  </config>\n";
}

inline void loadRecords(const std::string& body) {
    std::istringstream in("<?xml version=\"1.0\"?>\n<configs>\n" + body + "</configs>\n");
    ConfigRegistry::instance().load(in, "test");
}

// The three records of every crew kind with the same fields.
inline void loadCrewRecords(const std::map<std::string, std::string>& fields = {}) {
    std::string body;
    for (const char* kind : {"skipper", "boatswain", "chief"})
        for (const char* level : {"_easy", "_medium", "_hard"})
            body += crewRecordXml(std::string("config_") + kind + level, fields);
    loadRecords(body);
}

// Every crew pack of the demo content, in memory; the folders read the bytes kept in store.
inline void installCrewPacks(std::vector<std::vector<uint8_t>>& store) {
    namespace dc = tools::democontent;
    for (const dc::CrewKindContent* kind :
         {&dc::kSkipperContent, &dc::kBoatswainContent, &dc::kChiefContent}) {
        for (int look = 0; look < kind->looks; ++look) {
            const std::vector<uint8_t>& bytes = store.emplace_back(dc::crewPack(*kind, look));
            res::Manager::instance().installFolder(std::make_unique<res::Folder>(
                static_cast<uint16_t>(kind->firstFolder + 2 * look), bytes.data(), bytes.size()));
        }
        const std::vector<uint8_t>& sounds = store.emplace_back(dc::crewSoundsPack(*kind));
        res::Manager::instance().installFolder(
            std::make_unique<res::Folder>(kind->soundFolder, sounds.data(), sounds.size()));
    }
}

// A game with the crew records, the demo packs and the enemy sounds, a place and a real pool.
class CrewKindsFixture : public ::testing::Test {
  protected:
    CrewKindsFixture() {
        newFrame();
        auto install = [](uint16_t folder, const std::vector<uint8_t>& bytes) {
            res::Manager::instance().installFolder(
                std::make_unique<res::Folder>(folder, bytes.data(), bytes.size()));
        };
        install(pack::kEnemySoundFolder, sounds_);
        install(pack::kPicturesFolder, shadows_);
        installCrewPacks(packs_);
        loadCrewRecords();
        pool_ = std::make_unique<ActorManager>(&map_);
        // The first lesson's step whenever a test puts the map in the tutorial.
        map_.step = 0;
        map_.ground = 40;
        map_.arenaLeft = -1000;
        map_.arenaRight = 1000;
        heroes().position = {-500, 40};
        heroes().velocity = {0, 0};
    }

    // Drops what was drawn so far and opens the whole screen again.
    static void newFrame() {
        vre::Engine::current()->flush();
        vre::Engine::current()->setViewport(Rect<float>(0, 0, 480, 320));
    }
    FakeHeroManager& heroes() { return map_.heroes; }
    Profile& profile() { return world_.profile(); }

    // A kind of that code made as the pool makes it, standing at x on the ground, facing f.
    template <typename Kind>
    Open<Kind>* make(Vec2<float> at = {0, 40}, bool enter = false) {
        Open<Kind>* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            auto kind = std::make_unique<Open<Kind>>(pool_.get(), &map_, at, enter);
            made = kind.get();
            return std::unique_ptr<Actor>(std::move(kind));
        }));
        return made;
    }
    // Whether the pool still holds the actor: one it deleted must not be read.
    bool inPool(const Actor* actor) const {
        for (int i = 0; i < pool_->count(); ++i)
            if (pool_->actorAt(i) == actor)
                return true;
        return false;
    }
    // Frames of 1/60 s until seconds have passed.
    void run(float seconds, float realFactor = 1) {
        const float dt = 1.0f / 60;
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            pool_->update(dt * realFactor, dt);
    }
    static std::vector<res::Id>& played() { return RecordingSounds::played(); }

    TestWorld world_;
    std::vector<uint8_t> sounds_ = tools::democontent::enemySoundsPack();
    std::vector<uint8_t> shadows_ = tools::democontent::picturesPack();
    std::vector<std::vector<uint8_t>> packs_;
    RecordingSounds recording_;
    FakeMap map_{world_.context()};
    std::unique_ptr<ActorManager> pool_;
};

}  // namespace vosk::test
