#include "game/enemies/actor_game.h"

#include "engine/scene/file_creator.h"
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

void playSound(res::Id id) {
    if (GameApp* g = game())
        g->playSound(res::getFile(id), false, true);
}

void preload(res::Id id) {
    if (GameApp* g = game())
        g->preload(id, true);
}

float appFps() {
    App* app = App::instance();
    return app ? app->fps_ : 30.0f;
}

}  // namespace vosk::actor_game
