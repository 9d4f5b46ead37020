// Feeds arbitrary bytes, as one message from the other device, to the two-player link of a
// device without a match, a host and a guest, both of these in a level, three times each (the
// last time with a full queue on the guest). Every message 30 the guest queues is replayed at
// once by a guest's actor pool of the real crew kinds over the demo packs and a recording map.
// Besides the sanitizers' findings it stops on state a message must never leave: counts outside
// their tables, values a level cannot use, actors the host never sends. The two-player fuzz
// target runs it on each input before its level frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/platform_factory.h"
#include "engine/render/engine.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "engine/scene/sound_buffer.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/two_player_link.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_kinds.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/crew_kinds.h"
#include "game/enemies/enemy_fuzz_support.h"
#include "game/maps/world_test_support.h"
#include "tools/democontent/crew_content.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/enemy_sound_content.h"

namespace {

using vosk::TwoPlayerState;

class Device : public vosk::TwoPlayerLink::Game {
  public:
    vosk::Profile& profile() override { return profile_; }
    vosk::ArenaTable* arenaTables() override { return tables_.get(); }
    vosk::GameRandom& random() override { return vosk::processRandom(); }
    void sendMultiplayerData(const uint8_t*, int length, bool) override {
        check(length > 0 && length <= TwoPlayerState::kMaxMessage);
    }
    void postStartLevel(int level) override {
        check((level >= 1000 && level <= 1259) || (level >= 2000 && level <= 2259));
    }
    void postEndMultiplayerSession() override {}
    void postCoopResult() override {}
    void postTwoPlayerLevelResult() override {}
    void postCompetitiveResult() override {}

    static void check(bool condition) {
        if (!condition)
            std::abort();
    }

    vosk::Profile profile_;
    std::unique_ptr<vosk::ArenaTable[]> tables_ =
        std::make_unique<vosk::ArenaTable[]>(vosk::GameTables::kModeSlots);
    // The device's world: the guest's pool runs on it, and the link plays on its state.
    vosk::StandaloneWorld world;
    TwoPlayerState* state = &world.twoPlayer();
    vosk::TwoPlayerLink link{*state, *this};
};

vosk::CrewRecordValues crewRecord() {
    vosk::CrewRecordValues r;
    r.healthMax = 10;
    r.speedRunMax = 2;
    r.weight = 10;
    r.enterTime = 0.3f;
    r.slashDamage = 6;
    r.damageTimerMax = 0.2f;
    r.attackDistance = 50;
    r.attackDamage = 5;
    r.standTimeMin = r.standTimeMax = 50;
    r.walkTimeMin = r.walkTimeMax = 100;
    r.attackChance = 50;
    r.standDistance = 100;
    return r;
}

// The crew kinds over the demo packs, made from one record; the guest's pool makes them by code.
void installCrew() {
    namespace dc = vosk::tools::democontent;
    static std::vector<std::vector<uint8_t>> store;
    static vosk::vre::Engine engine;
    static vosk::res::Manager manager;
    vosk::fuzz::readPacksHeadless();
    auto install = [](uint16_t folder, std::vector<uint8_t> bytes) {
        const std::vector<uint8_t>& kept = store.emplace_back(std::move(bytes));
        manager.installFolder(
            std::make_unique<vosk::res::Folder>(folder, kept.data(), kept.size()));
    };
    for (const dc::CrewKindContent* kind :
         {&dc::kSkipperContent, &dc::kBoatswainContent, &dc::kChiefContent}) {
        for (int look = 0; look < kind->looks; ++look)
            install(static_cast<uint16_t>(kind->firstFolder + 2 * look), dc::crewPack(*kind, look));
        install(kind->soundFolder, dc::crewSoundsPack(*kind));
    }
    install(vosk::pack::kEnemySoundFolder, dc::enemySoundsPack());
    install(vosk::pack::kPicturesFolder, dc::picturesPack());
    namespace types = vosk::actor_types;
    vosk::ActorKinds::install(types::kSkipper, [](const vosk::ActorSpawnArgs& a) {
        return std::unique_ptr<vosk::Actor>(
            std::make_unique<vosk::Skipper>(a.pool, a.map, a.position, a.enter, crewRecord()));
    });
    vosk::ActorKinds::install(types::kBoatswain, [](const vosk::ActorSpawnArgs& a) {
        return std::unique_ptr<vosk::Actor>(
            std::make_unique<vosk::Boatswain>(a.pool, a.map, a.position, a.enter, crewRecord()));
    });
    vosk::ActorKinds::install(types::kChief, [](const vosk::ActorSpawnArgs& a) {
        return std::unique_ptr<vosk::Actor>(
            std::make_unique<vosk::Chief>(a.pool, a.map, a.position, a.enter, crewRecord()));
    });
}

bool setUp() {
    if (!vosk::fuzz::quietStdout())
        return false;
    // No save file: the profiles start fresh and write nothing.
    vosk::PlatformFactory::fileSystem = nullptr;
    vosk::seedGameRandom(1);
    installCrew();
    return true;
}

// The guest's map and actor pool for one input, on the guest device's world: the pool replays
// every frame the guest queues.
struct GuestWorld {
    explicit GuestWorld(vosk::WorldContext& context) : map(context) {
        map.arenaLeft = -2000;
        map.arenaRight = 2000;
        map.pool = &pool;
    }
    vosk::test::FakeMap map;
    vosk::ActorManager pool{&map};
};

// One guest frame over what the guest just queued: the pool replays it and runs, and the map
// empties the queue. Only what the host sends may be left.
void replayOnGuest(TwoPlayerState& state, GuestWorld& world) {
    world.pool.update(1.0f / 30, 1.0f / 30);
    state.clearFrameQueue();
    for (int i = 0; i < world.pool.count(); ++i) {
        const vosk::Actor* a = world.pool.actorAt(i);
        if (!a)
            continue;
        const int type = a->typeCode();
        Device::check(vosk::actor_types::writesWorldState(type) ||
                      vosk::actor_types::isCutPart(type));
        const int s = a->state();
        Device::check(s == vosk::Actor::kEntering || s == vosk::Actor::kActive ||
                      s == vosk::Actor::kFinishing || s == vosk::Actor::kCutApart);
    }
}

void checkState(const TwoPlayerState& s) {
    Device::check(s.worldStateCount_ >= 0 && s.worldStateCount_ <= s.kWorldStateRecords);
    Device::check(s.frameQueueCount_ >= 0 && s.frameQueueCount_ <= s.kFrameQueueCapacity);
    for (int count : s.frameRecordCounts_)
        Device::check(count >= 0 && count <= s.kWorldStateRecords);
    Device::check(s.partnerStrokePointCount_ >= 0 && s.partnerStrokePointCount_ <= s.kStrokePoints);
    for (int i = 0; i < s.partnerStrokePointCount_; ++i)
        Device::check(s.partnerStrokePoints_[i].flag >= 0 && s.partnerStrokePoints_[i].flag <= 2);
    Device::check(s.messageLength_ >= 0 && s.messageLength_ <= s.kMaxMessage);
    Device::check(s.multiplayerMapGroup_ >= 0 && s.multiplayerMapGroup_ <= 9);
}

void checkProfile(const vosk::Profile& p) {
    for (int v : {p.twoPlayer.firstPlayerSkin, p.twoPlayer.secondPlayerSkin})
        Device::check(v == 0 || v == 1);
    for (int v : {p.twoPlayer.healthLevel, p.twoPlayer.staminaLevel})
        Device::check(v >= 0 && v <= 3);
    Device::check(p.play.gameMode >= vosk::GameMode::Quest &&
                  p.play.gameMode <= vosk::GameMode::Competitive300);
}

int fuzzTwoPlayerLink(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    Device::check(ready);
    static Device devices[3];
    static bool roles = [] {
        devices[1].link.startMultiplayer(true);
        devices[2].link.startMultiplayer(false);
        // As if the host's start had arrived: the messages of a level reach both.
        devices[2].state->multiplayerLevel_ = 2000;
        devices[2].state->multiplayerActive_ = true;
        return true;
    }();
    Device::check(roles);
    const int length = size > 20000 ? 20000 : static_cast<int>(size);
    vosk::seedGameRandom(static_cast<unsigned>(size));
    GuestWorld world(devices[2].world.context());
    for (int pass = 0; pass < 3; ++pass) {
        // The same message again finds the actors the first one made (a kill cuts them); the
        // third time the guest's queue is full, as when frames stall.
        devices[2].state->frameQueueCount_ = pass < 2 ? 0 : TwoPlayerState::kFrameQueueCapacity;
        for (Device& d : devices) {
            // A message 90 or 20 gives a device without a match a role, a level-over ends the
            // level; each device starts the next input as it was.
            const vosk::TwoPlayerRole role = d.state->role_;
            const int level = d.state->multiplayerLevel_;
            const bool active = d.state->multiplayerActive_;
            const int queued = d.state->frameQueueCount_;
            d.link.receiveMessage(data, length);
            checkState(*d.state);
            if (&d == &devices[2] && d.state->frameQueueCount_ > queued)
                replayOnGuest(*d.state, world);
            checkProfile(d.profile_);
            d.state->role_ = role;
            d.state->host_ = role == vosk::TwoPlayerRole::Host;
            d.state->multiplayerLevel_ = level;
            d.state->multiplayerActive_ = active;
        }
    }
    devices[2].state->frameQueueCount_ = 0;
    return 0;
}

}  // namespace
