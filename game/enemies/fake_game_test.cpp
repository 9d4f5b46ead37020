// Temporary: the fake game over the stand-in, until the game application lands.
#include <vector>

#include "game/enemies/actor_test_support.h"

namespace actor_game::stand_in {
extern bool multiplayer, host, guest;
extern int nextId, kills[2];
extern std::vector<long> randoms;
}  // namespace actor_game::stand_in

namespace actor_test {
namespace s = actor_game::stand_in;

FakeGame::FakeGame(Role role) {
    s::multiplayer = role != SinglePlayer;
    s::host = role == Host;
    s::guest = role == Guest;
    s::nextId = 1000;
    s::kills[0] = s::kills[1] = 0;
}
// nextId and the kill counts are left as they are; the next constructor sets them again.
FakeGame::~FakeGame() {
    s::multiplayer = s::host = s::guest = false;
    s::randoms.clear();
}
int FakeGame::nextActorId() const {
    return s::nextId;
}
int FakeGame::killsPlayer1() const {
    return s::kills[0];
}
int FakeGame::killsPlayer2() const {
    return s::kills[1];
}
void FakeGame::setRandom(std::vector<long> values) {
    // Replaces any values queued before rather than appending to them.
    s::randoms = std::move(values);
}
}  // namespace actor_test
