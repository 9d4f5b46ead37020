#pragma once

#include <string>

namespace vosk::tools::democontent {

// "game_center_ids.plist": the social-gaming service's leaderboard and achievement ids under
// "Leaderboards" and "Achievements", each to the game centre id the project gave it.
std::string gameCenterIdsPlist();

}  // namespace vosk::tools::democontent
