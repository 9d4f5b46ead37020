#include "game/app/profile.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/app/app.h"
#include "engine/core/config.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {

// Quest XP at which the upgrade hint is posted, once, to a player who has bought nothing.
constexpr int kUpgradeHintXp = 500;

bool validSlot(int slot) {
    return slot >= 0 && slot < Profile::kPowerSlots;
}

bool validPlayer(int player) {
    return player >= 0 && player < Profile::kPlayers;
}

bool twoPlayerGame() {
    App* app = App::instance();
    return app != nullptr && app->isMultiplayer();
}

// The hero configuration's power_value_max ("config_hero"), 0 while that record is not
// registered.
float heroPowerValueMax() {
    Config* hero = ConfigRegistry::instance().find("config_hero");
    ConfigFieldBase* field = hero != nullptr ? hero->findField("power_value_max") : nullptr;
    if (field == nullptr)
        return 0;
    std::stringstream text;
    // Enough digits for the float to come back exactly.
    text.precision(std::numeric_limits<float>::max_digits10);
    field->write(text);
    float value = 0;
    return text >> value ? value : 0.0f;
}

// Steps 1 to 4 of every purchase: level < count - 1 and enough XP buy the next level.
int buyLevel(int& level, int& xp, int count, int cost, int short_of_xp) {
    if (level >= count - 1)
        return 0;
    if (xp < cost)
        return short_of_xp;
    xp -= cost;
    level += 1;
    if (level < count - 1)
        return 1;
    level = count - 1;
    return 0;
}

}  // namespace

Profile::Profile() {
    load();
}

Profile::Profile(NewPlayer) {
    load(false);
}

// Here, where the document's type is complete.
Profile::~Profile() = default;

void Profile::commitProgress() {
    savedXp_ = xp_;
    savedHealthLevel_ = healthLevel_;
    savedStaminaLevel_ = staminaLevel_;
    std::copy(std::begin(powerLevel_), std::end(powerLevel_), savedPowerLevel_);
    std::copy(std::begin(powerActive_), std::end(powerActive_), savedPowerActive_);
    firstPower_ = 0;
    secondPower_ = 1;
}

void Profile::revertProgress() {
    xp_ = savedXp_;
    healthLevel_ = savedHealthLevel_;
    staminaLevel_ = savedStaminaLevel_;
    std::copy(std::begin(savedPowerLevel_), std::end(savedPowerLevel_), powerLevel_);
    std::copy(std::begin(savedPowerActive_), std::end(savedPowerActive_), powerActive_);
}

void Profile::unlockChallengesByStory() {
    const GameApp* app = GameApp::instance();
    if (app != nullptr)
        unlockChallengesByStory(app->challenges_, app->challengeCount_);
}

void Profile::unlockChallengesByStory(const ChallengeRecord* records, int count) {
    count = std::min(count, kChallengeSlots);
    for (int i = 0; i < count; ++i) {
        ChallengeResult& result = challengeResults_[i];
        const int storyLevel = records[i].storyLevel;
        // Widened: a table's story level may be any int.
        if (result.locked && playerStoryGlobalLevelMax_ >= static_cast<long long>(storyLevel) - 1) {
            result.locked = false;
            if (storyLevel > 0)
                challengeUnlocked_ = true;
        }
    }
}

float Profile::powerChargeMax(int slot, int player) const {
    if (twoPlayerGame())
        return powerChargeMax_[0][0];
    return validSlot(slot) && validPlayer(player) ? powerChargeMax_[slot][player] : 0.0f;
}

float Profile::powerChargeFraction(int slot, int player) const {
    if (twoPlayerGame())
        slot = player = 0;
    if (!validSlot(slot) || !validPlayer(player) || !(powerChargeMax_[slot][player] > 0))
        return 0;
    return powerCharge_[slot][player] / powerChargeMax_[slot][player];
}

void Profile::addPowerCharge(float amount, int player) {
    if (twoPlayerGame()) {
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
    const float maximum = heroPowerValueMax();
    for (int s = 0; s < kPowerSlots; ++s) {
        powerCharge_[s][player] = 0;
        powerChargeMax_[s][player] = maximum;
    }
}

void Profile::usePowerCharge(int slot, int player) {
    if (twoPlayerGame()) {
        powerCharge_[0][0] = 0;
        powerChargeMax_[0][0] = heroPowerValueMax();
        return;
    }
    if (!validSlot(slot) || !validPlayer(player))
        return;
    achievementUsePowerUpNumber_ += 1;
    powerCharge_[slot][player] = 0;
    powerChargeMax_[slot][player] = heroPowerValueMax();
}

int Profile::buyHealthLevel() {
    const GameApp* app = GameApp::instance();
    const int count = app != nullptr ? app->lifePrices_.count : 0;
    return buyLevel(healthLevel_, xp_, count, GameApp::healthLevelCost(), -1);
}

int Profile::buyStaminaLevel() {
    const GameApp* app = GameApp::instance();
    const int count = app != nullptr ? app->staminaPrices_.count : 0;
    return buyLevel(staminaLevel_, xp_, count, GameApp::staminaLevelCost(), -1);
}

int Profile::buyPowerLevel(int slot) {
    const GameApp* app = GameApp::instance();
    if (app == nullptr || !validSlot(slot))
        return 0;
    return buyLevel(powerLevel_[slot], xp_, app->powerPriceCount_, GameApp::powerLevelCost(slot),
                    0);
}

void Profile::addXp(int amount) {
    switch (gameMode_) {
        case GameMode::Quest: {
            const int old = xp_;
            // The XP may come from an edited save file: it stops at the int's ends.
            xp_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(old) + amount,
                                                         std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
            const bool nothingBought = healthLevel_ == 0 && staminaLevel_ == 0 &&
                                       std::all_of(std::begin(powerLevel_), std::end(powerLevel_),
                                                   [](int level) { return level == 0; });
            if (old < kUpgradeHintXp && xp_ >= kUpgradeHintXp && tutorialStep_ < 0 &&
                !tutorialActive_ && nothingBought) {
                if (GameApp* app = GameApp::instance())
                    app->postUpgradeHint();
            }
            break;
        }
        case GameMode::Tower:
            runXp_ += amount;
            towerRunXp_ += amount;
            break;
        default:
            break;
    }
}

void Profile::pushMessage(const std::string& text, float time) {
    messages_.push_back({text, time});
}

std::string Profile::messageText(int i) const {
    const int count = static_cast<int>(messages_.size());
    return i >= 0 && i < count ? messages_[count - 1 - i].text : std::string();
}

float Profile::messageAlpha(int i) const {
    const int count = static_cast<int>(messages_.size());
    return i >= 0 && i < count ? messages_[count - 1 - i].time * 0.5f : 0.0f;
}

void Profile::tickMessages(float dt) {
    if (messages_.empty())
        return;
    bool timeLeft = false;
    for (TimedMessage& message : messages_) {
        message.time -= dt;
        timeLeft = timeLeft || message.time > 0;
    }
    if (!timeLeft)
        messages_.clear();
}

void Profile::clearMessages() {
    messages_.clear();
}

}  // namespace vosk
