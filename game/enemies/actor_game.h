#pragma once

// What actors and the pool read and write of the game application: the two-player flags, the
// host's network ids, the players' kill counts and the game's random numbers.
namespace actor_game {

bool isMultiplayer();
bool isHost();
bool isGuest();
// The host's next network id, counted up.
int takeNextActorId();
// One more kill for player 0 (the first) or 1 (the second) of a two-player game.
void countPlayerKill(int player);
// The game's seedable random numbers, 0 and up.
long random();

}  // namespace actor_game
