/*
 * Runs the guest side of a two-player level. Each control handler records its input in recorded_
 * and at once plays it on local side 0. update steps the world and the camera, stores the view
 * offset, writes the record into outgoing_ with writeGuestInput and sends it unreliably. It then
 * clears the record, the app's remote input and the world-state count. The level ends only when
 * update finds the profile's levelOver flag set.
 */
#include "game/level/level_multiplayer_client.h"

#include <algorithm>

#include "game/app/game_app.h"
#include "game/app/message_writer.h"
#include "game/app/two_player_messages.h"
#include "game/hero/hero_manager.h"
#include "game/level/two_player_rules.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Slots in use: 0–1 began, 4–7 moved, 8–9 ended, 12–13 run toward.
constexpr int kUsedSlots[] = {0, 1, 4, 5, 6, 7, 8, 9, 12, 13};
constexpr int kBeganSlot = 0;
constexpr int kFirstMovedSlot = 4;
constexpr int kLastMovedSlot = 7;
constexpr int kEndedSlot = 8;
constexpr int kRunTowardSlot = 12;
constexpr int kOwnSide = 0;

}  // namespace

LevelMultiplayerClient::LevelMultiplayerClient(GameApp& game, int levelNumber,
                                               const MapMaker& makeMap)
    : Level(game, levelNumber, makeMap) {
    // Finger 0 is a real finger, so clearRecorded must mark the used slots -1 after the reset.
    recorded_ = RemoteInput();
    clearRecorded();
    app().worldStateCount_ = 0;
    result_ = kRunning;
    askForPlayerNames();
}

void LevelMultiplayerClient::clearRecorded() {
    recorded_.left = recorded_.right = 0;
    recorded_.powerA = recorded_.powerB = 0;
    for (int slot : kUsedSlots)
        recorded_.touches[slot].finger = -1;
}

int LevelMultiplayerClient::update(float dt) {
    GameApp& game = app();
    dt = std::clamp(dt, kMinFrameTime, kMaxFrameTime);
    stepWorld(dt);
    updateCamera(dt);

    // Taken after updateCamera, so the message carries this frame's view.
    recorded_.viewX = viewOffset_.x;
    recorded_.viewY = viewOffset_.y;
    MessageWriter out(outgoing_, kOutgoingBytes);
    writeGuestInput(recorded_, out);
    outgoingLength_ = out.length();
    game.sendMultiplayerData(outgoing_, outgoingLength_, true);
    // Cleared only after the send, so each input goes out in one message. A frame with nothing
    // recorded still sends its view.
    clearRecorded();
    game.clearRemoteInput();
    game.worldStateCount_ = 0;

    Profile& p = profile();
    // The host keeps the clock: the guest only warns, and ends when the host says so.
    playTimeWarnings(*this, p.play.gameMode, p.twoPlayer.matchTime);
    if (result_ != kRunning)
        return result_;
    if (p.play.levelOver) {
        if (map_)
            map_->stopHeroLoopSounds();
        result_ = kLost;
    }
    return result_;
}

void LevelMultiplayerClient::leftButton(bool pressed) {
    // 1 is a press, -1 a release and 0 nothing; a press then a release in one frame leaves -1.
    recorded_.left = pressed ? 1 : -1;
    if (map_)
        map_->input(PlaceInput::button(PlaceInput::Kind::LeftButton, pressed, kOwnSide));
}

void LevelMultiplayerClient::rightButton(bool pressed) {
    recorded_.right = pressed ? 1 : -1;
    if (map_)
        map_->input(PlaceInput::button(PlaceInput::Kind::RightButton, pressed, kOwnSide));
}

// Example: fingers 0, 1, 0 beginning in one frame leave slot 0 with the first touch and slot 1
// with the third. A fourth from finger 0 is then dropped, since both slots hold that finger. The
// first slot is never overwritten.
void LevelMultiplayerClient::recordInPair(int first, float x, float y, int finger) {
    RemoteTouch* slot = &recorded_.touches[first];
    if (slot->finger != -1) {
        RemoteTouch& second = recorded_.touches[first + 1];
        // A second slot already holding the first one's finger keeps it.
        if (second.finger == slot->finger)
            return;
        slot = &second;
    }
    *slot = {finger, x, y};
}

void LevelMultiplayerClient::touchBegan(float x, float y, int finger) {
    recordInPair(kBeganSlot, x, y, finger);
    if (HeroManager* h = heroes())
        h->touchBegan(Vec2<float>(x, y), viewOffset_, finger, kOwnSide);
}

void LevelMultiplayerClient::touchMoved(float x, float y, int finger) {
    // Slot 7 is never tested, so every move after the fourth overwrites it: moves at x 1 to 5
    // leave 1, 2, 3 and 5.
    int slot = kFirstMovedSlot;
    while (slot < kLastMovedSlot && recorded_.touches[slot].finger != -1)
        ++slot;
    recorded_.touches[slot] = {finger, x, y};
    if (HeroManager* h = heroes())
        h->touchMoved(Vec2<float>(x, y), viewOffset_, finger, kOwnSide);
}

void LevelMultiplayerClient::touchEnded(float x, float y, int finger) {
    recordInPair(kEndedSlot, x, y, finger);
    if (HeroManager* h = heroes())
        h->touchEnded(Vec2<float>(x, y), viewOffset_, finger, kOwnSide);
}

void LevelMultiplayerClient::runTowardTouch(float x, float y, int finger) {
    recordInPair(kRunTowardSlot, x, y, finger);
    if (HeroManager* h = heroes())
        h->runTowardTouch(Vec2<float>(x, y), viewOffset_, finger, kOwnSide);
}

void LevelMultiplayerClient::powerButtonA() {
    reviveButtonA();
}

void LevelMultiplayerClient::powerButtonB() {
    reviveButtonB();
}

bool LevelMultiplayerClient::canRevive() {
    const Profile& p = profile();
    HeroManager* h = heroes();
    return p.play.gameMode == GameMode::Coop && h && h->isSecondPlayerOnlyAlive() &&
           p.powerChargeFraction(0, 0) >= 1.0f;
}

void LevelMultiplayerClient::reviveButtonA() {
    if (!canRevive())
        return;
    Profile& p = profile();
    // The guest counts the achievement when it asks; the host counts only the revives it carries
    // out.
    p.usePowerCharge(0, 0);
    ++p.achievements.multiplayerReviveNumber;
    app().requestRevive();
}

void LevelMultiplayerClient::reviveButtonB() {
    reviveButtonA();
}

}  // namespace vosk
