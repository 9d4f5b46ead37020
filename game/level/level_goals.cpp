// The goals of single-player challenges: the end test, the rating of a result, the HUD's stars,
// time and objective line, and the time warnings of the timed two-player games.
#include <iomanip>
#include <sstream>

#include "engine/scene/file_creator.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_pool.h"
#include "game/hero/hero_manager.h"
#include "game/level/level.h"

namespace vosk {

namespace {

// Goal codes of the challenge table.
enum Goal {
    kKill = 0,
    kTime = 1,
    kCombo = 2,
    kNoKill = 3,
    kDamage = 4,
    kXp = 5,
    kSurvive = 6,
    kEarth = 7,
    kFire = 8,
    kMonkey = 9,
    kBrute = 10,
    kKillNoBrute = 11,
    kOrb = 12,
    kChief = 13,
    kSamuraiSurvive = 14,
};

constexpr res::Id kTimeWarningSound(pack::kInterfaceSoundFolder, pack::kTimeWarningSound);

// What the goal logic reads of the heroes, the pool and the profile in one go.
struct Progress {
    float t = 0;
    bool down = false;
    bool finishing = false;
    int kills = 0;
    int bestCombo = 0;
    int earthUses = 0;
    int orbs = 0;
    bool healthFull = false;
    int fireKills = 0;
    int bruteKills = 0;
    int monkeyKills = 0;
    int chiefKills = 0;
    bool bossAlive = false;
};

enum class Outcome { Running, Success, Failure };

// The end of a goal: how it ended, the value reached, and whether lower values are better.
struct Ending {
    Outcome outcome = Outcome::Running;
    float value = 0;
    bool lowerBetter = false;
};

Ending running() {
    return {};
}

// Counted goals: success once the count reached the first threshold.
Ending counted(float value, float firstThreshold) {
    return {value >= firstThreshold ? Outcome::Success : Outcome::Failure, value, false};
}

// Goals that must not happen before the first threshold: a forbidden event in time fails.
Ending avoided(float t, bool happened, float firstThreshold) {
    return {t < firstThreshold && happened ? Outcome::Failure : Outcome::Success, t, false};
}

// Surviving: down before the first threshold fails.
Ending survived(const Progress& p, float firstThreshold) {
    return avoided(p.t, p.down, firstThreshold);
}

// Running goals keep going while the heroes are up and time is left, and while more holds.
Ending evaluate(int goal, const Progress& p, const ChallengeRecord* record) {
    const float limit = record ? record->timeLimit : 0;
    const float th1 = record ? record->rankThresholds[0] : 0;
    const bool inTime = !p.down && p.t < limit;
    switch (record ? goal : -1) {
        case kKill:
            return inTime ? running() : counted(p.kills, th1);
        case kTime:
            if (inTime && !p.finishing)
                return running();
            return {p.finishing && p.t <= th1 ? Outcome::Success : Outcome::Failure, p.t, true};
        case kCombo:
            return inTime ? running() : counted(p.bestCombo, th1);
        case kNoKill:
            return inTime && p.kills == 0 ? running() : avoided(p.t, p.kills > 0, th1);
        case kDamage:
            if (inTime && p.healthFull)
                return running();
            return {p.t >= th1 || p.healthFull ? Outcome::Success : Outcome::Failure, p.t, false};
        case kXp:
            // No XP is counted outside the quest, so an XP challenge is played as a survival.
        case kSurvive:
            return inTime ? running() : survived(p, th1);
        case kEarth:
            return inTime && !p.finishing ? running() : counted(p.earthUses, th1);
        case kFire:
            return inTime && !p.finishing ? running() : counted(p.fireKills, th1);
        case kMonkey:
            return inTime && p.bossAlive ? running() : counted(p.monkeyKills, th1);
        case kBrute:
            return inTime && p.bruteKills == 0 ? running() : avoided(p.t, p.bruteKills > 0, th1);
        case kKillNoBrute:
            return inTime && p.bruteKills == 0 ? running() : counted(p.kills - p.bruteKills, th1);
        case kOrb:
            if (inTime && !p.finishing && p.orbs < record->goalTarget)
                return running();
            return {
                p.orbs >= record->goalTarget && p.t <= th1 ? Outcome::Success : Outcome::Failure,
                p.t, true};
        case kChief:
            return inTime && p.chiefKills == 0 ? running() : avoided(p.t, p.chiefKills > 0, th1);
        case kSamuraiSurvive:
            if (!(p.down || p.finishing) && p.t < limit)
                return running();
            return avoided(p.t, p.down || p.finishing, th1);
        default:
            // An unknown goal, or no record: it ends with the heroes, unrated.
            return p.down ? Ending{Outcome::Failure, 0, false} : running();
    }
}

// The value the HUD's stars and line follow for higher-better goals; false for the others.
bool higherBetterValue(int goal, const Progress& p, float& value) {
    switch (goal) {
        case kKill:
            value = static_cast<float>(p.kills);
            return true;
        case kCombo:
            value = static_cast<float>(p.bestCombo);
            return true;
        case kSurvive:
        case kSamuraiSurvive:
            value = p.t;
            return true;
        case kEarth:
            value = static_cast<float>(p.earthUses);
            return true;
        case kFire:
            value = static_cast<float>(p.fireKills);
            return true;
        case kMonkey:
            value = static_cast<float>(p.monkeyKills);
            return true;
        case kKillNoBrute:
            value = static_cast<float>(p.kills - p.bruteKills);
            return true;
        default:
            return false;
    }
}

bool isTimedLowerBetter(int goal) {
    switch (goal) {
        case kTime:
        case kNoKill:
        case kDamage:
        case kBrute:
        case kOrb:
        case kChief:
            return true;
        default:
            return false;
    }
}

// A number as the HUD writes it: 9 significant digits, whole numbers without decimals.
std::string number(float value) {
    std::ostringstream out;
    out << std::setprecision(9) << value;
    return out.str();
}

Progress readProgress(HeroManager* h, EnemyCensus* pool, const Profile& profile) {
    Progress p;
    if (h) {
        p.t = h->survivalTime();
        p.down = h->areHeroesDown();
        p.finishing = h->isHeroFinishingArena();
        p.kills = h->killCount();
        p.bestCombo = h->bestCombo();
        p.earthUses = h->powerUseCount();
        p.orbs = h->orbsCollected();
        const float maxRatio = h->maxHealthRatio();
        p.healthFull = maxRatio > 0 && h->healthRatio() / maxRatio >= 1.0f;
    }
    p.fireKills = profile.play.fireKills;
    p.bruteKills = profile.play.bruteKills;
    p.monkeyKills = profile.play.monkeyKills;
    p.chiefKills = profile.play.chiefKills;
    p.bossAlive = pool && pool->bossTypeCode() >= 0;
    return p;
}

}  // namespace

int Level::evaluateChallenge() {
    Profile& prof = profile();
    ChallengeRecord* record = challenge();
    const Progress p = readProgress(heroes(), actors(), prof);
    const int goal = record ? record->goal : -1;
    const Ending end = evaluate(goal, p, record);
    if (end.outcome == Outcome::Running)
        return kRunning;
    if (!record || goal < kKill || goal > kSamuraiSurvive)
        return kLost;

    if (goal == kSamuraiSurvive && p.finishing)
        prof.achievements.killSamuraiInSayonaraChallenge = 1;
    prof.challenges.lastResult = end.value;
    const int index = prof.play.challengeIndex;
    if (end.outcome == Outcome::Success) {
        if (end.lowerBetter)
            rateChallengeLowerBetter(index, static_cast<int>(end.value));
        else
            rateChallengeHigherBetter(index, static_cast<int>(end.value));
        return kCompleted;
    }
    prof.challenges.lastRank = -1;
    const bool better = end.lowerBetter
                            ? record->bestValue > end.value || record->bestValue == -1.0f
                            : end.value > record->bestValue;
    if (better)
        record->bestValue = end.value;
    return kLost;
}

void Level::rateChallengeHigherBetter(int challengeIndex, int value) {
    rateChallenge(challengeIndex, static_cast<float>(value), false);
}

void Level::rateChallengeLowerBetter(int challengeIndex, int value) {
    rateChallenge(challengeIndex, static_cast<float>(value), true);
}

void Level::rateChallenge(int challengeIndex, float v, bool lowerBetter) {
    if (challengeIndex < 0 || challengeIndex >= GameTables::kChallenges)
        return;
    ChallengeRecord& record = app().tables().challenges[challengeIndex];
    // A best of -1 (none yet) is below every time, so a lower-better best replaces it.
    const bool better =
        lowerBetter ? record.bestValue > v || record.bestValue < 0 : record.bestValue < v;
    if (better)
        record.bestValue = v;
    // Rank 2 at the third threshold, 1 at the second, 0 at the first, else -1.
    int rank = -1;
    for (int i = 2; i >= 0 && rank < 0; --i) {
        const float th = record.rankThresholds[i];
        if (lowerBetter ? v <= th : v >= th)
            rank = i;
    }
    profile().challenges.lastRank = rank;
    if (record.bestRank < rank)
        record.bestRank = rank;
}

int Level::challengeStars() {
    const ChallengeRecord* record = challenge();
    if (!record)
        return 0;
    const Progress p = readProgress(heroes(), actors(), profile());
    const float* th = record->rankThresholds;
    float value = 0;
    if (higherBetterValue(record->goal, p, value))
        return value >= th[2] ? 3 : value >= th[1] ? 2 : value >= th[0] ? 1 : 0;
    if (isTimedLowerBetter(record->goal))
        return p.t <= th[2] ? 3 : p.t <= th[1] ? 2 : p.t > th[0] ? 0 : 1;
    return 0;
}

float Level::challengeTimeLeft() {
    const float t = survivalTime();
    const ChallengeRecord* record = challenge();
    const float limit = record ? record->timeLimit : 0;
    if (limit <= 0)
        return t;
    return t < limit ? limit - t : 0;
}

std::string Level::objectiveText() {
    const ChallengeRecord* record = challenge();
    if (!record)
        return std::string();
    const Progress p = readProgress(heroes(), actors(), profile());
    switch (record->goal) {
        case kKill:
            return number(p.kills) + " kills";
        case kCombo:
            return number(p.bestCombo) + " combo";
        case kEarth:
            return number(p.earthUses) + " earth";
        case kFire:
            return number(p.fireKills) + " kills";
        case kKillNoBrute:
            return number(p.kills - p.bruteKills) + " kills";
        case kOrb:
            return number(p.orbs) + "/" + number(record->goalTarget) + " orbs";
        default:
            return std::string();
    }
}

void Level::timeWarning(bool first) {
    bool& played = first ? longWarningPlayed_ : shortWarningPlayed_;
    if (played)
        return;
    played = true;
    app().playSound(res::getFile(kTimeWarningSound), false, true);
}

}  // namespace vosk
