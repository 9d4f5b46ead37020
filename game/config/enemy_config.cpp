/*
 * Builds the configuration record shared by every enemy, and its variant with orb chances and a
 * kill XP. Both attach their fields to the record under construction. The subclasses in
 * crew_configs.cpp and the boss configurations pass their leading arguments straight through these
 * constructors.
 */
#include "game/config/enemy_config.h"

namespace vosk {

// The record is named by the caller and gets an empty second argument. Then the nine common fields
// attach to it. damage_color stays text here; parseColor reads it later, so "ff0000" becomes
// opaque red.
EnemyConfig::EnemyConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                         float spawnTimerMax, float slashDamage, float damageTimerMax,
                         const std::string& damageColor, float mainAttackDistance,
                         float mainAttackDamage)
    : Config(name, ""),
      health_max("health_max", *this, "healthMax", false, healthMax),
      speed_run_max("speed_run_max", *this, "speedRunMax", false, speedRunMax),
      mass("mass", *this, "mass", false, mass),
      spawn_timer_max("spawn_timer_max", *this, "spawnTimerMax", false, spawnTimerMax),
      slash_damage("slash_damage", *this, "slashDamage", false, slashDamage),
      damage_timer_max("damage_timer_max", *this, "damageTimerMax", false, damageTimerMax),
      damage_color("damage_color", *this, "damageColor", false, damageColor),
      main_attack_distance("main_attack_distance", *this, "mainAttackDistance", false,
                           mainAttackDistance),
      main_attack_damage("main_attack_damage", *this, "mainAttackDamage", false, mainAttackDamage) {
}

// OrbEnemyConfig adds the two orb chances and then xp_kill. HangmanConfig derives from it, so a
// hangman's xpKill lands in this field rather than in one of its own.
OrbEnemyConfig::OrbEnemyConfig(const std::string& name, float healthMax, float speedRunMax,
                               float mass, float spawnTimerMax, float slashDamage,
                               float damageTimerMax, const std::string& damageColor,
                               float mainAttackDistance, float mainAttackDamage,
                               float xpOrbProbability, float healthOrbProbability, float xpKill)
    : EnemyConfig(name, healthMax, speedRunMax, mass, spawnTimerMax, slashDamage, damageTimerMax,
                  damageColor, mainAttackDistance, mainAttackDamage),
      xp_orb_probability("xp_orb_probability", *this, "xpOrbProbability", false, xpOrbProbability),
      health_orb_probability("health_orb_probability", *this, "healthOrbProbability", false,
                             healthOrbProbability),
      xp_kill("xp_kill", *this, "xpKill", false, xpKill) {}

}  // namespace vosk
