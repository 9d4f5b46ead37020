/*
 * Carries out the profile's gameplay rules on its plain record fields. It sells health, stamina
 * and power levels for working XP at prices from the game tables, credits XP by game mode with the
 * upgrade-hint check, and unlocks challenges by story progress. It keeps power charges per slot
 * and player, which collapse to one shared entry [0][0] while a two-player match runs, and a
 * newest-first list of timed messages. Tables and two-player state arrive through useGame. Until
 * then, costs read 0, purchases answer 0, nothing unlocks and play counts as single-player.
 */
#include "game/app/profile.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/core/config.h"
#include "game/app/game_tables.h"
#include "game/app/two_player_state.h"

namespace vosk {

namespace {

// Quest XP at which the upgrade hint is posted, once, to a player who has bought nothing.
constexpr int kUpgradeHintXp = 500;

// Range of the first index of powers.charge and chargeMax: 0 to kPowerSlots - 1.
bool validSlot(int slot) {
    return slot >= 0 && slot < Profile::kPowerSlots;
}

bool validPlayer(int player) {
    return player >= 0 && player < Profile::kPlayers;
}

// The price of the level after current in a table of count levels; 0 past the last level.
int nextLevelCost(const UpgradePrice* prices, int count, int current) {
    // With count 4, current 2 gives the last row's price, while current 3 points past the end and
    // gives 0. A current of -2 or less also gives 0.
    const int next = current + 1;
    if (next < 0 || next >= count)
        return 0;
    return prices[next].xpCost;
}

// The hero configuration's power_value_max ("config_hero"), 0 while that record is not
// registered.
float heroPowerValueMax() {
    Config* hero = ConfigRegistry::instance().find("config_hero");
    ConfigFieldBase* field = hero != nullptr ? hero->findField("power_value_max") : nullptr;
    if (field == nullptr)
        return 0;
    // The field is read through its stream writer and parsed back as a float.
    std::stringstream text;
    // Enough digits for the float to come back exactly.
    text.precision(std::numeric_limits<float>::max_digits10);
    field->write(text);
    float value = 0;
    // A missing record, a missing field or text that does not parse all yield 0.
    return text >> value ? value : 0.0f;
}

// Steps 1 to 4 of every purchase: level < count - 1 and enough XP buy the next level.
int buyLevel(int& level, int& xp, int count, int cost, int short_of_xp) {
    // With count 4 the levels run 0 to 3. Level 3 answers 0 and spends nothing. Level 2 with cost
    // 300 and 350 XP leaves 50 XP and level 3, and answers 0 because that is the last level. Level
    // 0 with cost 100 answers 1. A count of 0 (no tables) answers 0 for any level of -1 or more.
    if (level >= count - 1)
        return 0;
    // The caller picks the answer for too little XP: health and stamina pass -1, powers pass 0.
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

// Only the pointers are stored. The profile frees neither, and it dereferences them in later
// calls.
void Profile::useGame(const GameTables* tables, const TwoPlayerState* twoPlayer) {
    tables_ = tables;
    twoPlayer_ = twoPlayer;
}

bool Profile::twoPlayerGame() const {
    // A match exists only when a state was given and its multiplayerActive_ is set.
    return twoPlayer_ != nullptr && twoPlayer_->multiplayerActive_;
}

void Profile::commitProgress() {
    // The whole working block, including powerActive, replaces the saved block.
    savedUpgrades = upgrades;
    powers.first = 0;
    powers.second = 1;
}

void Profile::revertProgress() {
    // Power picks keep their values here; only commitProgress resets them.
    upgrades = savedUpgrades;
}

void Profile::unlockChallengesByStory() {
    if (tables_ != nullptr)
        unlockChallengesByStory(tables_->challenges, tables_->challengeCount);
}

void Profile::unlockChallengesByStory(const ChallengeRecord* records, int count) {
    // Rows past kChallengeSlots are ignored, so results is never indexed past its end. A count of
    // 0 or less does nothing.
    count = std::min(count, kChallengeSlots);
    for (int i = 0; i < count; ++i) {
        ChallengeResult& result = challenges.results[i];
        const int storyLevel = records[i].storyLevel;
        // Widened: a table's story level may be any int.
        if (result.locked && story.globalLevelMax >= static_cast<long long>(storyLevel) - 1) {
            result.locked = false;
            // A challenge at story level 0 or below opens without raising challenges.unlocked. An
            // already open one never raises it.
            if (storyLevel > 0)
                challenges.unlocked = true;
        }
    }
}

float Profile::powerChargeMax(int slot, int player) const {
    // In a match, slot and player are ignored, even when out of range.
    if (twoPlayerGame())
        return powers.chargeMax[0][0];
    return validSlot(slot) && validPlayer(player) ? powers.chargeMax[slot][player] : 0.0f;
}

float Profile::powerChargeFraction(int slot, int player) const {
    if (twoPlayerGame())
        slot = player = 0;
    // The negated test also turns a NaN maximum into 0 and avoids dividing by zero.
    if (!validSlot(slot) || !validPlayer(player) || !(powers.chargeMax[slot][player] > 0))
        return 0;
    return powers.charge[slot][player] / powers.chargeMax[slot][player];
}

void Profile::addPowerCharge(float amount, int player) {
    if (twoPlayerGame()) {
        powers.charge[0][0] = std::min(powers.charge[0][0] + amount, powers.chargeMax[0][0]);
        return;
    }
    if (!validPlayer(player))
        return;
    // Each slot gains the same amount, capped by its own maximum. With maximums 40 and 25, adding
    // 10 gives fractions 0.25 and 0.4.
    for (int s = 0; s < kPowerSlots; ++s)
        powers.charge[s][player] =
            std::min(powers.charge[s][player] + amount, powers.chargeMax[s][player]);
}

void Profile::resetPowerCharges(int player) {
    if (!validPlayer(player))
        return;
    // Read once, so all six slots get the same maximum.
    const float maximum = heroPowerValueMax();
    for (int s = 0; s < kPowerSlots; ++s) {
        powers.charge[s][player] = 0;
        powers.chargeMax[s][player] = maximum;
    }
}

void Profile::usePowerCharge(int slot, int player) {
    if (twoPlayerGame()) {
        // The shared maximum is re-read from the hero record, and no power use is counted.
        powers.charge[0][0] = 0;
        powers.chargeMax[0][0] = heroPowerValueMax();
        return;
    }
    if (!validSlot(slot) || !validPlayer(player))
        return;
    // The count rises only for a valid slot and player outside a match.
    achievements.usePowerUpNumber += 1;
    powers.charge[slot][player] = 0;
    powers.chargeMax[slot][player] = heroPowerValueMax();
}

int Profile::healthLevelCost() const {
    if (tables_ == nullptr)
        return 0;
    return nextLevelCost(tables_->lifePrices.prices, tables_->lifePrices.count,
                         upgrades.healthLevel);
}

int Profile::staminaLevelCost() const {
    if (tables_ == nullptr)
        return 0;
    return nextLevelCost(tables_->staminaPrices.prices, tables_->staminaPrices.count,
                         upgrades.staminaLevel);
}

int Profile::powerLevelCost(int slot) const {
    // Slots here are bounded by GameTables::kPowers.
    if (tables_ == nullptr || slot < 0 || slot >= GameTables::kPowers)
        return 0;
    // One count serves all six powers; the rows hold no more than GameTables::kPowerPriceLevels
    // levels.
    const int count = std::min(tables_->powerPriceCount, GameTables::kPowerPriceLevels);
    return nextLevelCost(tables_->powerPrices[slot], count, upgrades.powerLevel[slot]);
}

int Profile::buyHealthLevel() {
    const int count = tables_ != nullptr ? tables_->lifePrices.count : 0;
    return buyLevel(upgrades.healthLevel, upgrades.xp, count, healthLevelCost(), -1);
}

int Profile::buyStaminaLevel() {
    const int count = tables_ != nullptr ? tables_->staminaPrices.count : 0;
    return buyLevel(upgrades.staminaLevel, upgrades.xp, count, staminaLevelCost(), -1);
}

int Profile::buyPowerLevel(int slot) {
    if (tables_ == nullptr || !validSlot(slot))
        return 0;
    // Too little XP answers 0 here, the same as nothing to buy.
    return buyLevel(upgrades.powerLevel[slot], upgrades.xp, tables_->powerPriceCount,
                    powerLevelCost(slot), 0);
}

bool Profile::addXp(int amount) {
    switch (play.gameMode) {
        case GameMode::Quest: {
            // old is kept to tell whether this addition crossed the threshold. max - 5 plus 10
            // stays at max.
            const int old = upgrades.xp;
            // The XP may come from an edited save file: it stops at the int's ends.
            upgrades.xp = static_cast<int>(std::clamp<long long>(
                static_cast<long long>(old) + amount, std::numeric_limits<int>::min(),
                std::numeric_limits<int>::max()));
            const bool nothingBought =
                upgrades.healthLevel == 0 && upgrades.staminaLevel == 0 &&
                std::all_of(std::begin(upgrades.powerLevel), std::end(upgrades.powerLevel),
                            [](int level) { return level == 0; });
            // Only a crossing counts: 499 plus 1 gives true, 500 plus 100 does not. tutorialStep
            // must be negative and no tutorial may be running.
            return old < kUpgradeHintXp && upgrades.xp >= kUpgradeHintXp &&
                   story.tutorialStep < 0 && !story.tutorialActive && nothingBought;
        }
        case GameMode::Tower:
            // Tower XP goes to both run counters, never to the working block, and never brings the
            // hint.
            play.xp += amount;
            tower.xp += amount;
            return false;
        default:
            return false;
    }
}

void Profile::pushMessage(const std::string& text, float time) {
    play.messages.push_back({text, time});
}

std::string Profile::messageText(int i) const {
    const int count = static_cast<int>(play.messages.size());
    // Index 0 is the last element. With two messages, i 1 reads element 0.
    return i >= 0 && i < count ? play.messages[count - 1 - i].text : std::string();
}

float Profile::messageAlpha(int i) const {
    const int count = static_cast<int>(play.messages.size());
    // A time of 2 gives 1.0 and 0.5 gives 0.25. Nothing clamps it, so it drops below 0 once the
    // time runs out.
    return i >= 0 && i < count ? play.messages[count - 1 - i].time * 0.5f : 0.0f;
}

void Profile::tickMessages(float dt) {
    if (play.messages.empty())
        return;
    bool timeLeft = false;
    for (TimedMessage& message : play.messages) {
        message.time -= dt;
        // Messages that have run out stay in place, keeping their indices, until none has time
        // left.
        timeLeft = timeLeft || message.time > 0;
    }
    if (!timeLeft)
        play.messages.clear();
}

void Profile::clearMessages() {
    play.messages.clear();
}

}  // namespace vosk
