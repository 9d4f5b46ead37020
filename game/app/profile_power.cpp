/*
 * These are the power-charge rules that ask the running game application whether a two-player game
 * is on and read the hero configuration's power_value_max. They work on the powerCharge_ and
 * powerChargeMax_ arrays by slot and player. In a two-player game every call uses entry [0][0];
 * otherwise an out-of-range slot or player reads 0 or changes nothing.
 */
#include <algorithm>

#include "game/app/game_app.h"
#include "game/app/profile.h"

namespace vosk {

namespace {
bool twoPlayer() {
    GameApp* app = GameApp::instance();
    // Without an application instance, play counts as single-player.
    return app && app->isMultiplayer();
}

bool validPlayer(int player) {
    return player >= 0 && player < Profile::kPlayers;
}
}  // namespace

float Profile::powerChargeMax(int slot, int player) const {
    if (twoPlayer())
        return powerChargeMax_[0][0];
    if (slot < 0 || slot >= kPowerSlots || !validPlayer(player))
        return 0;
    return powerChargeMax_[slot][player];
}

void Profile::addPowerCharge(float amount, int player) {
    if (twoPlayer()) {
        powerCharge_[0][0] = std::min(powerCharge_[0][0] + amount, powerChargeMax_[0][0]);
        return;
    }
    if (!validPlayer(player))
        return;
    for (int s = 0; s < kPowerSlots; ++s)
        powerCharge_[s][player] =
            std::min(powerCharge_[s][player] + amount, powerChargeMax_[s][player]);
}

void Profile::resetPowerCharges(int player) {
    if (!validPlayer(player))
        return;
    GameApp* app = GameApp::instance();
    // Without an application instance the maximum is 0.
    const float top = app ? app->configs().hero().power_value_max.value() : 0;
    for (int s = 0; s < kPowerSlots; ++s) {
        powerCharge_[s][player] = 0;
        powerChargeMax_[s][player] = top;
    }
}

}  // namespace vosk
