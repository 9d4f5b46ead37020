/*
 * Runs the host side of a two-player level. Each update plays the guest's controls, taken from the
 * app, on side 1. It then carries out a pending revive, steps the world and the camera, and
 * publishes the heroes' survival time as the match time. It sends the world state when the rate
 * rule allows, clears the received input and then checks for the end. In the co-operative game a
 * power button only spends the charge and asks for the revive, which the next update performs.
 * Once ended, update keeps returning kLost.
 */
#include "game/level/level_multiplayer_server.h"

#include <algorithm>

#include "game/app/game_app.h"
#include "game/hero/hero_manager.h"
#include "game/level/two_player_rules.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr uint8_t kSecondPlayer = 1;

// The touch slots of the guest's controls and what each plays.
enum class TouchKind { Began, Moved, Ended, RunToward };
struct UsedSlot {
    int slot;
    TouchKind kind;
};
// Array order fixes the play order within a frame: began, moved, ended, run toward. Slots 2, 3, 10
// and 11 are never read.
constexpr UsedSlot kUsedSlots[] = {
    {0, TouchKind::Began},      {1, TouchKind::Began}, {4, TouchKind::Moved},
    {5, TouchKind::Moved},      {6, TouchKind::Moved}, {7, TouchKind::Moved},
    {8, TouchKind::Ended},      {9, TouchKind::Ended}, {12, TouchKind::RunToward},
    {13, TouchKind::RunToward},
};

// Above this frame rate the world state goes out every second frame.
constexpr float kEveryFrameRate = 30;

}  // namespace

LevelMultiplayerServer::LevelMultiplayerServer(GameApp& game, int levelNumber,
                                               const MapMaker& makeMap)
    : Level(game, levelNumber, makeMap) {
    // The first update makes this 1, an odd frame, so above 30 fps the first world state goes out
    // on frame 2.
    frameCounter_ = 0;
    result_ = kRunning;
    // A request left from before this level is dropped.
    profile().twoPlayer.reviveRequest = false;
    askForPlayerNames();
}

int LevelMultiplayerServer::update(float dt) {
    GameApp& game = app();
    ++frameCounter_;
    // Reset before stepWorld, so the world state sent holds only this frame's records.
    game.worldStateCount_ = 0;
    dt = std::clamp(dt, kMinFrameTime, kMaxFrameTime);
    // Played before reviveIfAsked and stepWorld, so the guest's controls act in this same frame.
    playRemoteInput(game.takeRemoteInput());
    reviveIfAsked();
    stepWorld(dt);
    updateCamera(dt);

    Profile& p = profile();
    HeroManager* h = heroes();
    // This is 0 with no hero manager; playTimeWarnings below checks this value.
    p.twoPlayer.matchTime = h ? h->survivalTime() : 0;
    if (sendsWorldStateThisFrame())
        game.sendWorldState();
    game.clearRemoteInput();

    if (result_ != kRunning)
        return result_;
    if (h && h->areHeroesDown())
        return endLevel();
    // True only once a competitive game is past its time; exactly at the limit the game goes on.
    if (playTimeWarnings(*this, p.play.gameMode, p.twoPlayer.matchTime))
        return endLevel();
    return kRunning;
}

int LevelMultiplayerServer::endLevel() {
    profile().play.levelOver = true;
    if (map_)
        map_->stopHeroLoopSounds();
    result_ = kLost;
    return result_;
}

// For the buttons, a positive value presses, a negative one releases and zero plays nothing. Only
// positive power values play. Touch fingers are passed on as received, 127 included.
void LevelMultiplayerServer::playRemoteInput(const RemoteInput& input) {
    if (!map_)
        return;
    if (input.left != 0)
        map_->input(
            PlaceInput::button(PlaceInput::Kind::LeftButton, input.left > 0, kSecondPlayer));
    if (input.right != 0)
        map_->input(
            PlaceInput::button(PlaceInput::Kind::RightButton, input.right > 0, kSecondPlayer));
    HeroManager* h = heroes();
    if (!h)
        return;
    if (input.powerA > 0)
        h->powerButtonA(kSecondPlayer);
    if (input.powerB > 0)
        h->powerButtonB(kSecondPlayer);
    const Vec2<float> offset(input.viewX, input.viewY);
    for (const UsedSlot& used : kUsedSlots) {
        const RemoteTouch& touch = input.touches[used.slot];
        if (touch.finger < 0)
            continue;
        const Vec2<float> point(touch.x, touch.y);
        switch (used.kind) {
            case TouchKind::Began:
                h->touchBegan(point, offset, touch.finger, kSecondPlayer);
                break;
            case TouchKind::Moved:
                h->touchMoved(point, offset, touch.finger, kSecondPlayer);
                break;
            case TouchKind::Ended:
                h->touchEnded(point, offset, touch.finger, kSecondPlayer);
                break;
            case TouchKind::RunToward:
                h->runTowardTouch(point, offset, touch.finger, kSecondPlayer);
                break;
        }
    }
}

void LevelMultiplayerServer::reviveIfAsked() {
    Profile& p = profile();
    if (!p.twoPlayer.reviveRequest)
        return;
    if (HeroManager* h = heroes()) {
        // Only a revive by a player still standing counts toward the achievement.
        const float standing = h->healthRatio();
        if (h->reviveFallenPartner() && standing > 0)
            ++p.achievements.multiplayerReviveNumber;
    }
    // Cleared whether or not the revive succeeds, so one request gives one attempt.
    p.twoPlayer.reviveRequest = false;
}

// Example at 60 fps: frames 2, 4 and 6 always send. Odd frame 3 also sends when one of its records
// shows a slash, meaning an entry point that differs from its exit point.
bool LevelMultiplayerServer::sendsWorldStateThisFrame() {
    if (app().fps_ <= kEveryFrameRate || frameCounter_ % 2 == 0)
        return true;
    // An odd frame still goes out while a slash shows, so that no slash is missed.
    const GameApp& game = app();
    // The count is clamped to the array's size, so the loop never reads past worldState_.
    const int count = std::clamp(game.worldStateCount_, 0, TwoPlayerState::kWorldStateRecords);
    for (int i = 0; i < count; ++i) {
        const WorldStateRecord& r = game.worldState_[i];
        if (r.slashEntryX != r.slashExitX || r.slashEntryY != r.slashExitY)
            return true;
    }
    return false;
}

void LevelMultiplayerServer::powerButtonA() {
    reviveButtonA();
}

void LevelMultiplayerServer::powerButtonB() {
    reviveButtonB();
}

bool LevelMultiplayerServer::canRevive() {
    const Profile& p = profile();
    HeroManager* h = heroes();
    return p.play.gameMode == GameMode::Coop && h && h->isFirstPlayerOnlyAlive() &&
           p.powerChargeFraction(0, 0) >= 1.0f;
}

// The achievement is counted in reviveIfAsked, not here.
void LevelMultiplayerServer::reviveButtonA() {
    if (!canRevive())
        return;
    profile().usePowerCharge(0, 0);
    app().requestRevive();
}

void LevelMultiplayerServer::reviveButtonB() {
    reviveButtonA();
}

}  // namespace vosk
