/*
 * Looks up the clock of each timed competitive mode and plays its warnings against match time; any
 * other mode gets no limits and no warnings.
 */
#include "game/level/two_player_rules.h"

#include "game/app/social_bridge.h"
#include "game/level/level.h"

namespace vosk {

namespace {

constexpr CompetitiveLimits kLimits[] = {
    {55, 50, 60},     // GameMode::Competitive60
    {145, 140, 150},  // GameMode::Competitive150
    {295, 290, 300},  // GameMode::Competitive300
};

}  // namespace

const CompetitiveLimits* competitiveLimits(GameMode mode) {
    if (!isCompetitiveMode(mode))
        return nullptr;
    // Rows follow the modes from Competitive60, so Competitive150 reads row 1, {145, 140, 150}.
    return &kLimits[static_cast<int>(mode) - static_cast<int>(GameMode::Competitive60)];
}

bool playTimeWarnings(Level& level, GameMode mode, float t) {
    const CompetitiveLimits* limits = competitiveLimits(mode);
    if (!limits)
        return false;
    // Both tests run on every call: at t = 56 in Competitive60 both warnings are asked for, the
    // later one first.
    if (t > limits->laterWarning)
        level.timeWarning(false);
    if (t > limits->earlierWarning)
        level.timeWarning(true);
    return t > limits->end;
}

void askForPlayerNames() {
    if (GameBridge::getMultiplayerPlayers)
        GameBridge::getMultiplayerPlayers();
}

}  // namespace vosk
