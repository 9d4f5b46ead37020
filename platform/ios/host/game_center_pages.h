#pragma once

#include <string>

#include "platform/ios/host/host_overlay.h"

namespace vosk {

class GameCenter;

// The game centre's views as the stand-in's records show them: each board with the local
// player's best score, and each achievement with its latest progress, in the order first
// reported. Names come from the ids ("inkblade.first_blood" reads "FIRST BLOOD").
HostOverlay::Page leaderboardPage(const GameCenter& center);
HostOverlay::Page achievementsPage(const GameCenter& center);
// "inkblade.board.kills" -> "KILLS", "inkblade.hardcore_1_minute" -> "HARDCORE 1 MINUTE".
std::string gameCenterName(const std::string& id);

}  // namespace vosk
