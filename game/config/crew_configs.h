#pragma once

#include <string>

#include "game/config/enemy_config.h"

namespace vosk {

// A crew member that stands and walks by timers and attacks by chance: the base fields, then
// its pauses, attack chance, standing distance and orb chances.
class WalkerEnemyConfig : public EnemyConfig {
  public:
    WalkerEnemyConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                      float spawnTimerMax, float slashDamage, float damageTimerMax,
                      const std::string& damageColor, float mainAttackDistance,
                      float mainAttackDamage, float minStandTimer, float maxStandTimer,
                      float minWalkTimer, float maxWalkTimer, float attackProbability,
                      float minStandDistance, float xpOrbProbability, float healthOrbProbability);

    ConfigField<float> min_stand_timer;
    ConfigField<float> max_stand_timer;
    ConfigField<float> min_walk_timer;
    ConfigField<float> max_walk_timer;
    ConfigField<float> attack_probability;
    ConfigField<float> min_stand_distance;
    ConfigField<float> xp_orb_probability;
    ConfigField<float> health_orb_probability;
};

// The walker fields and the kill's XP.
class CrewConfig : public WalkerEnemyConfig {
  public:
    CrewConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
               float spawnTimerMax, float slashDamage, float damageTimerMax,
               const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
               float minStandTimer, float maxStandTimer, float minWalkTimer, float maxWalkTimer,
               float attackProbability, float minStandDistance, float xpOrbProbability,
               float healthOrbProbability, float xpKill);

    ConfigField<float> xp_kill;
};

// One type per crew kind, so that each kind's records are told apart by their type.
class SkipperConfig : public CrewConfig {
  public:
    using CrewConfig::CrewConfig;
};

class BoatswainConfig : public CrewConfig {
  public:
    using CrewConfig::CrewConfig;
};

class BruteConfig : public CrewConfig {
  public:
    using CrewConfig::CrewConfig;
};

class ChiefConfig : public CrewConfig {
  public:
    using CrewConfig::CrewConfig;
};

class SwordsmanConfig : public CrewConfig {
  public:
    using CrewConfig::CrewConfig;
};

// The walker fields, the summons (a fraction counts as one more enemy), then the kill's XP.
class CaptainConfig : public WalkerEnemyConfig {
  public:
    CaptainConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                  float spawnTimerMax, float slashDamage, float damageTimerMax,
                  const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
                  float minStandTimer, float maxStandTimer, float minWalkTimer, float maxWalkTimer,
                  float attackProbability, float minStandDistance, float xpOrbProbability,
                  float healthOrbProbability, float summonTime, float summonSkipperNumber,
                  float summonBoatswainNumber, float summonBruteNumber, float xpKill);

    ConfigField<float> summon_time;
    ConfigField<float> summon_skipper_number;
    ConfigField<float> summon_boatswain_number;
    ConfigField<float> summon_brute_number;
    ConfigField<float> xp_kill;
};

}  // namespace vosk
