#pragma once

#include <string>

#include "engine/core/rgba.h"

namespace vosk {

class EnemyConfig;
class OrbEnemyConfig;

// The values a single-body kind copies out of its record once, at construction.
struct BodyRecordValues {
    // The record's name, for warnings.
    std::string name;
    float healthMax = 0, speedRunMax = 0, weight = 0, enterTime = 0, slashDamage = 0;
    float damageTimerMax = 0;
    Rgba damageColor{0, 0, 0, 255};
    float attackDistance = 0, attackDamage = 0;
};

// A kind that pays XP at its kill.
struct KillRecordValues : BodyRecordValues {
    float xpKill = 0;
};

// A kind that also pays orbs.
struct OrbRecordValues : KillRecordValues {
    float xpOrbChance = 0, healthOrbChance = 0;
};

// The nine base fields of any enemy record.
BodyRecordValues readBodyRecord(const EnemyConfig& record);
// The base fields and the kill's XP of a record that has one.
template <typename Config>
KillRecordValues readKillRecord(const Config& record) {
    KillRecordValues v;
    static_cast<BodyRecordValues&>(v) = readBodyRecord(record);
    v.xpKill = record.xp_kill.value();
    return v;
}
// The base fields and the orb chances and kill XP.
OrbRecordValues readOrbRecord(const OrbEnemyConfig& record);

}  // namespace vosk
