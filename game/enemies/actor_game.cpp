#include "game/enemies/actor_game.h"

#include "game/app/game_app.h"

namespace vosk::actor_game {

namespace {

GameApp* game() {
    return App::instance() ? GameApp::instance() : nullptr;
}

}  // namespace

bool isMultiplayer() {
    GameApp* g = game();
    return g && g->isMultiplayer();
}

bool isHost() {
    GameApp* g = game();
    return g && g->isHost();
}

bool isGuest() {
    GameApp* g = game();
    return g && g->isGuest();
}

int takeNextActorId() {
    GameApp* g = game();
    return g ? g->nextActorId_++ : -1;
}

void countPlayerKill(int slashId) {
    if (GameApp* g = game())
        ++(slashId == 0 ? g->profile().firstPlayerKills_ : g->profile().secondPlayerKills_);
}

}  // namespace vosk::actor_game
