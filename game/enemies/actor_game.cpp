#include "game/enemies/actor_game.h"

#include <cstdlib>
#include <vector>

// Stand-in until the game application lands.
namespace actor_game {
namespace stand_in {
bool multiplayer = false, host = false, guest = false;
int nextId = 1000, kills[2] = {0, 0};
std::vector<long> randoms;
}  // namespace stand_in

bool isMultiplayer() {
    return stand_in::multiplayer;
}
bool isHost() {
    return stand_in::host;
}
bool isGuest() {
    return stand_in::guest;
}
int takeNextActorId() {
    return stand_in::nextId++;
}
void countPlayerKill(int player) {
    ++stand_in::kills[player];
}
long random() {
    if (stand_in::randoms.empty())
        return ::random();
    long v = stand_in::randoms.front();
    stand_in::randoms.erase(stand_in::randoms.begin());
    return v;
}

}  // namespace actor_game
