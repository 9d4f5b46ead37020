// Feeds arbitrary bytes, as one message from the other device, to the two-player link of a
// device without a match, a host and a guest, both of these in a level, twice each (the second
// time with a full queue on the guest). Besides the sanitizers' findings it stops on state a
// message must never leave: counts outside their tables, values a level cannot use.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/platform_factory.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/two_player_link.h"

namespace {

using vosk::TwoPlayerState;

class Device : public vosk::TwoPlayerLink::Game {
  public:
    vosk::Profile& profile() override { return profile_; }
    vosk::ArenaTable* arenaTables() override { return tables_.get(); }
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
        std::make_unique<vosk::ArenaTable[]>(vosk::GameApp::kModeSlots);
    std::unique_ptr<TwoPlayerState> state = std::make_unique<TwoPlayerState>();
    vosk::TwoPlayerLink link{*state, *this};
};

bool setUp() {
    // Log lines are the expected outcome of bad messages; writing them only slows the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return false;
    // No save file: the profiles start fresh and write nothing.
    vosk::PlatformFactory::fileSystem = nullptr;
    vosk::seedGameRandom(1);
    return true;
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
    for (int v : {p.firstPlayerSkin_, p.secondPlayerSkin_})
        Device::check(v == 0 || v == 1);
    for (int v : {p.multiplayerHealthLevel_, p.multiplayerStaminaLevel_})
        Device::check(v >= 0 && v <= 3);
    Device::check(p.gameMode_ >= vosk::GameMode::Quest &&
                  p.gameMode_ <= vosk::GameMode::Competitive300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    for (int pass = 0; pass < 2; ++pass) {
        for (Device& d : devices) {
            // A message 90 or 20 gives a device without a match a role, a level-over ends the
            // level; each device starts the next input as it was.
            const vosk::TwoPlayerRole role = d.state->role_;
            const int level = d.state->multiplayerLevel_;
            const bool active = d.state->multiplayerActive_;
            d.link.receiveMessage(data, length);
            checkState(*d.state);
            checkProfile(d.profile_);
            d.state->role_ = role;
            d.state->host_ = role == vosk::TwoPlayerRole::Host;
            d.state->multiplayerLevel_ = level;
            d.state->multiplayerActive_ = active;
        }
    }
    // The guest's map takes the queue now and then.
    if (devices[2].state->frameQueueCount_ == TwoPlayerState::kFrameQueueCapacity)
        devices[2].state->frameQueueCount_ = 0;
    return 0;
}
