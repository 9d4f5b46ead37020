#include "game/app/profile.h"

#include <algorithm>
#include <iterator>

#include "engine/app/app.h"

namespace vosk {

Profile::Profile() {
    load();
}

Profile::~Profile() = default;

// The save file's reader and writer are not built yet: the profile keeps its zero start and
// saving writes nothing.
void Profile::load() {}

void Profile::save() {}

void Profile::revertProgress() {
    xp_ = savedXp_;
    healthLevel_ = savedHealthLevel_;
    staminaLevel_ = savedStaminaLevel_;
    std::copy(std::begin(savedPowerLevel_), std::end(savedPowerLevel_), powerLevel_);
    std::copy(std::begin(savedPowerActive_), std::end(savedPowerActive_), powerActive_);
}

// Built with the rest of the profile's operations.
void Profile::unlockChallengesByStory() {}
float Profile::powerChargeFraction(int slot, int player) const {
    App* app = App::instance();
    if (app != nullptr && app->isMultiplayer())
        slot = player = 0;
    if (slot < 0 || slot >= kPowerSlots || player < 0 || player >= kPlayers ||
        !(powerChargeMax_[slot][player] > 0))
        return 0;
    return powerCharge_[slot][player] / powerChargeMax_[slot][player];
}

std::string Profile::messageText(int i) const {
    const int count = static_cast<int>(messages_.size());
    return i >= 0 && i < count ? messages_[count - 1 - i].text : std::string();
}

float Profile::messageAlpha(int i) const {
    const int count = static_cast<int>(messages_.size());
    return i >= 0 && i < count ? messages_[count - 1 - i].time * 0.5f : 0.0f;
}

}  // namespace vosk
