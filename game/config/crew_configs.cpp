/*
 * Builds the configuration records of the walking crew enemies. Each constructor hands the shared
 * arguments up to its base class, then attaches its own fields to the record being built (*this).
 * Each field gets a snake_case key, a camelCase name, false, and the default passed in. The base
 * class is always constructed before any member, so the record exists when the fields take *this.
 * Members are initialised in the header's declaration order, which the initialiser lists here
 * follow.
 */
#include "game/config/crew_configs.h"

namespace vosk {

// The first ten arguments belong to EnemyConfig and are passed through unchanged. The walker's
// eight fields follow: the stand and walk timer bounds, the attack chance, the standing distance
// and the two orb chances.
WalkerEnemyConfig::WalkerEnemyConfig(const std::string& name, float healthMax, float speedRunMax,
                                     float mass, float spawnTimerMax, float slashDamage,
                                     float damageTimerMax, const std::string& damageColor,
                                     float mainAttackDistance, float mainAttackDamage,
                                     float minStandTimer, float maxStandTimer, float minWalkTimer,
                                     float maxWalkTimer, float attackProbability,
                                     float minStandDistance, float xpOrbProbability,
                                     float healthOrbProbability)
    : EnemyConfig(name, healthMax, speedRunMax, mass, spawnTimerMax, slashDamage, damageTimerMax,
                  damageColor, mainAttackDistance, mainAttackDamage),
      min_stand_timer("min_stand_timer", *this, "minStandTimer", false, minStandTimer),
      max_stand_timer("max_stand_timer", *this, "maxStandTimer", false, maxStandTimer),
      min_walk_timer("min_walk_timer", *this, "minWalkTimer", false, minWalkTimer),
      max_walk_timer("max_walk_timer", *this, "maxWalkTimer", false, maxWalkTimer),
      attack_probability("attack_probability", *this, "attackProbability", false,
                         attackProbability),
      min_stand_distance("min_stand_distance", *this, "minStandDistance", false, minStandDistance),
      xp_orb_probability("xp_orb_probability", *this, "xpOrbProbability", false, xpOrbProbability),
      health_orb_probability("health_orb_probability", *this, "healthOrbProbability", false,
                             healthOrbProbability) {}

// Adds xp_kill, the last argument, after the walker fields. SkipperConfig, BoatswainConfig,
// BruteConfig, ChiefConfig and SwordsmanConfig inherit this constructor. So all five take the same
// nineteen arguments in this order, and they differ only by type.
CrewConfig::CrewConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                       float spawnTimerMax, float slashDamage, float damageTimerMax,
                       const std::string& damageColor, float mainAttackDistance,
                       float mainAttackDamage, float minStandTimer, float maxStandTimer,
                       float minWalkTimer, float maxWalkTimer, float attackProbability,
                       float minStandDistance, float xpOrbProbability, float healthOrbProbability,
                       float xpKill)
    : WalkerEnemyConfig(name, healthMax, speedRunMax, mass, spawnTimerMax, slashDamage,
                        damageTimerMax, damageColor, mainAttackDistance, mainAttackDamage,
                        minStandTimer, maxStandTimer, minWalkTimer, maxWalkTimer, attackProbability,
                        minStandDistance, xpOrbProbability, healthOrbProbability),
      xp_kill("xp_kill", *this, "xpKill", false, xpKill) {}

// The captain takes its summon fields after the walker's: summon time, then the skipper, boatswain
// and brute counts, with xpKill last. A caller that swaps the three counts would still compile and
// would silently summon the wrong kinds, because all three are floats.
CaptainConfig::CaptainConfig(const std::string& name, float healthMax, float speedRunMax,
                             float mass, float spawnTimerMax, float slashDamage,
                             float damageTimerMax, const std::string& damageColor,
                             float mainAttackDistance, float mainAttackDamage, float minStandTimer,
                             float maxStandTimer, float minWalkTimer, float maxWalkTimer,
                             float attackProbability, float minStandDistance,
                             float xpOrbProbability, float healthOrbProbability, float summonTime,
                             float summonSkipperNumber, float summonBoatswainNumber,
                             float summonBruteNumber, float xpKill)
    : WalkerEnemyConfig(name, healthMax, speedRunMax, mass, spawnTimerMax, slashDamage,
                        damageTimerMax, damageColor, mainAttackDistance, mainAttackDamage,
                        minStandTimer, maxStandTimer, minWalkTimer, maxWalkTimer, attackProbability,
                        minStandDistance, xpOrbProbability, healthOrbProbability),
      summon_time("summon_time", *this, "summonTime", false, summonTime),
      summon_skipper_number("summon_skipper_number", *this, "summonSkipperNumber", false,
                            summonSkipperNumber),
      summon_boatswain_number("summon_boatswain_number", *this, "summonBoatswainNumber", false,
                              summonBoatswainNumber),
      summon_brute_number("summon_brute_number", *this, "summonBruteNumber", false,
                          summonBruteNumber),
      xp_kill("xp_kill", *this, "xpKill", false, xpKill) {}

}  // namespace vosk
