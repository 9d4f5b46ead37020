#pragma once

// Both sides of a two-player match in one process, on the one game application a test has:
// each side keeps its own two-player state and profile, swapped into the application around
// its frames, and the two are joined by a loopback whose messages each side takes at the start
// of its frame, through the application's inbox. The places are recording maps that write the
// heroes' world-state records on the host and empty the received frames on the guest, as the
// real places do.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/two_player_loopback_test_support.h"
#include "game/level/level_multiplayer_client.h"
#include "game/level/level_multiplayer_server.h"
#include "game/level/level_test_support.h"

namespace vosk::test {

class TwoPlayerMap : public RecordingMap {
  public:
    using RecordingMap::RecordingMap;

    void update(float dt) override {
        RecordingMap::update(dt);
        GameApp& game = *GameApp::instance();
        ++frames;
        if (game.role_ == TwoPlayerRole::Host) {
            // The two heroes' records, the second one with a slash on the frames asked for.
            for (int id : {100, 101}) {
                if (WorldStateRecord* r = game.appendWorldStateRecord()) {
                    r->id = id;
                    r->kind = -1;
                    r->x = static_cast<float>(frames);
                    r->health = 80;
                    if (id == 101 && slashOn && slashOn(frames))
                        r->slashExitX = 40;
                }
            }
        } else {
            receivedCounts.push_back(game.worldStateCount_);
            game.frameQueueCount_ = 0;
        }
        if (onUpdate)
            onUpdate();
    }

    // Host: which of its map's frames (counted from 1) show a slash.
    std::function<bool(int frame)> slashOn;
    // Runs at the end of each update, in the middle of the level's frame.
    std::function<void()> onUpdate;
    int frames = 0;
    // Guest: the records of the last world state, as each frame found them.
    std::vector<int> receivedCounts;
};

// A level test whose places are TwoPlayerMaps.
class TwoPlayerLevelTest : public LevelTest {
  protected:
    TwoPlayerLevelTest() {
        mapMaker = [this](WorldContext& context, MapClass kind, int level,
                          int arena) -> std::unique_ptr<LevelPlace> {
            asked.push_back({kind, level, arena});
            auto made = std::make_unique<TwoPlayerMap>(kind, level, answers);
            built = made.get();
            twoPlayerMap = made.get();
            return made;
        };
    }

    TwoPlayerMap* twoPlayerMap = nullptr;
};

// The two sides of a co-operative match on one application, host first in every frame.
class TwoPlayerPair {
  public:
    struct Side {
        LoopbackEnd end;
        std::unique_ptr<TwoPlayerState> state = std::make_unique<TwoPlayerState>();
        std::unique_ptr<Profile> profile = std::make_unique<Profile>();
        std::unique_ptr<Level> level;
        TwoPlayerMap* map = nullptr;
        // update's last answer; a side whose level ended runs no more frames.
        int result = Level::kRunning;
        int endedInFrame = -1;
    };

    // The pair of a co-operative level on place group, its levels made on makeMap's maps
    // (made() answers the last map built).
    TwoPlayerPair(GameApp& app, const MapMaker& makeMap, const std::function<TwoPlayerMap*()>& made,
                  int group = 1)
        : app_(app) {
        join(host.end, guest.end);
        app_.setMultiplayerSender([this](const uint8_t* bytes, int length, bool unreliable) {
            if (active_)
                active_->end.send(bytes, length, unreliable);
        });
        setUp(host, TwoPlayerRole::Host, group);
        setUp(guest, TwoPlayerRole::Guest, group);
        as(host,
           [&] { host.level = std::make_unique<LevelMultiplayerServer>(app_, 1000, makeMap); });
        host.map = made();
        as(guest,
           [&] { guest.level = std::make_unique<LevelMultiplayerClient>(app_, 2000, makeMap); });
        guest.map = made();
    }
    ~TwoPlayerPair() { app_.setMultiplayerSender(nullptr); }

    TwoPlayerPair(const TwoPlayerPair&) = delete;
    TwoPlayerPair& operator=(const TwoPlayerPair&) = delete;

    // Runs f as the side: its state and profile in the application, its messages sent from
    // its end.
    void as(Side& side, const std::function<void()>& f) {
        static_cast<TwoPlayerState&>(app_) = *side.state;
        side.profile = app_.swapProfile(std::move(side.profile));
        active_ = &side;
        f();
        active_ = nullptr;
        *side.state = static_cast<TwoPlayerState&>(app_);
        side.profile = app_.swapProfile(std::move(side.profile));
    }
    // One frame of each side, the host's first. Each side first takes the messages that
    // arrived, then runs its level's frame; a level that ends tells the other side, as the game
    // screen does.
    void frame(float dt) {
        ++frames;
        for (Side* side : {&host, &guest}) {
            as(*side, [&] {
                side->end.deliverTo([this](const uint8_t* bytes, int length) {
                    app_.receiveMessage(bytes, length);
                });
                app_.drainInbox();
                if (side->result != Level::kRunning)
                    return;
                if (beforeFrame)
                    beforeFrame(*side);
                side->result = side->level->update(dt);
                if (side->result != Level::kRunning) {
                    side->endedInFrame = frames;
                    app_.endMultiplayerLevel();
                }
            });
        }
    }

    Side host;
    Side guest;
    int frames = 0;
    // Runs inside a side's frame, after its messages and before its level's update.
    std::function<void(Side&)> beforeFrame;

  private:
    void setUp(Side& side, TwoPlayerRole role, int group) {
        TwoPlayerState& s = *side.state;
        s.resetFrameQueue();
        s.clearRemoteInput();
        s.role_ = role;
        s.host_ = role == TwoPlayerRole::Host;
        s.multiplayerActive_ = true;
        s.multiplayerLevel_ = 2000;
        s.multiplayerMapGroup_ = group;
        side.profile->play.gameMode = GameMode::Coop;
    }

    GameApp& app_;
    Side* active_ = nullptr;
};

}  // namespace vosk::test
