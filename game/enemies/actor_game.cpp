/*
 * Lets actors reach the running game application and gives fallbacks when none runs. The role
 * queries and twoPlayerState read a state that a tool installs through toolState. Sound, ids, kill
 * counts and the fire power do nothing or return defaults. When a game application runs, it is
 * always asked before the tool state.
 */
#include "game/enemies/actor_game.h"

#include <algorithm>

#include "engine/scene/file_creator.h"
#include "game/app/game_app.h"

namespace vosk::actor_game {

GameApp* runningGame() {
    // GameApp::instance is asked only after App::instance reports an application.
    return App::instance() ? GameApp::instance() : nullptr;
}

namespace {

TwoPlayerState*& toolState() {
    // This is a function-local static, so the slot exists before any caller uses it.
    // useTwoPlayerState is its only writer, and it stays null until a tool calls that.
    static TwoPlayerState* state = nullptr;
    return state;
}

// A tool's state plays its role while a two-player game runs on it.
bool toolPlays(bool host) {
    const TwoPlayerState* s = toolState();
    return s && s->multiplayerActive_ && s->host_ == host;
}

}  // namespace

bool isMultiplayer() {
    if (GameApp* g = runningGame())
        return g->isMultiplayer();
    return toolState() && toolState()->multiplayerActive_;
}

bool isHost() {
    if (GameApp* g = runningGame())
        return g->isHost();
    return toolPlays(true);
}

bool isGuest() {
    if (GameApp* g = runningGame())
        return g->isGuest();
    return toolPlays(false);
}

int takeNextActorId() {
    GameApp* g = runningGame();
    return g ? g->takeActorId(nullptr) : -1;
}

TwoPlayerState* twoPlayerState() {
    if (GameApp* g = runningGame())
        return g;
    return toolState();
}

void useTwoPlayerState(TwoPlayerState* state) {
    toolState() = state;
}

void countPlayerKill(int slashId) {
    // Any slash id other than 0 counts for the second player.
    if (GameApp* g = runningGame())
        ++(slashId == 0 ? g->profile().firstPlayerKills_ : g->profile().secondPlayerKills_);
}

void playSound(res::Id id) {
    if (GameApp* g = runningGame())
        g->playSound(res::getFile(id), false, true);
}

void preload(res::Id id) {
    if (GameApp* g = runningGame())
        g->preload(id, true);
}

float appFps() {
    App* app = App::instance();
    return app ? app->fps_ : 30.0f;
}

float fireStrikeFactor() {
    GameApp* g = runningGame();
    if (!g)
        return 0;
    // The save file may hold any level: it is kept inside the table.
    const int count = std::min(g->powerPriceCount_, GameApp::kPowerPriceLevels);
    // The index is clamped to 0..count-1. When count is 0, std::max keeps the upper bound at 0.
    // For example, a saved level 5 with 3 prices reads entry 2.
    const int level = std::clamp(g->profile().powerLevel_[0], 0, std::max(count, 1) - 1);
    return g->powerPrices_[0][level].value;
}

void countFireKill() {
    GameApp* g = runningGame();
    if (!g)
        return;
    Profile& profile = g->profile();
    ++profile.powerFireKillCount_;
    ++profile.levelFireKills_;
    ++profile.zombiesKilledWithFirePowerUpGlobal_;
}

}  // namespace vosk::actor_game
