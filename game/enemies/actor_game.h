#pragma once

#include "engine/scene/resource_id.h"

namespace vosk {
class GameApp;
struct TwoPlayerState;
}  // namespace vosk

// What actors and the pool read and write of the game application: the two-player flags, the
// host's network ids and the players' kill counts. Without a running game application (tools)
// the game is a single-player one.
namespace vosk::actor_game {

// The running game application, or null (tools, tests without one).
GameApp* runningGame();

bool isMultiplayer();
bool isHost();
bool isGuest();
// The host's next network id, counted up (and wrapping, see TwoPlayerState::takeActorId).
int takeNextActorId();
// The game application's two-player state: its world-state table and queue. Without a running
// game application, the state a tool put in with useTwoPlayerState (its flags then give the
// role), else null.
TwoPlayerState* twoPlayerState();
void useTwoPlayerState(TwoPlayerState* state);
// One more kill for the first (slash id 0) or the second player of a two-player game.
void countPlayerKill(int slashId);

// Sound cues: the FILE resource played once to its end, the handle dropped; kept loaded for
// the level by preload. Nothing without a running game application.
void playSound(res::Id id);
void preload(res::Id id);
// The frame rate the application runs at; 30 without one.
float appFps();

// The fire power's strike factor at the profile's level of it, the level held inside the
// upgrade table; 0 without a running game.
float fireStrikeFactor();
// A kill by the fire power, on the profile's three counters of them.
void countFireKill();

}  // namespace vosk::actor_game
