#pragma once

#include <string>

#include "engine/core/config.h"

namespace vosk {

// The nine fields every enemy record starts with: health, speed, mass, entering time, the
// slash's damage and tint, the main attack's reach and damage.
class EnemyConfig : public Config {
  public:
    EnemyConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                float spawnTimerMax, float slashDamage, float damageTimerMax,
                const std::string& damageColor, float mainAttackDistance, float mainAttackDamage);

    ConfigField<float> health_max;
    ConfigField<float> speed_run_max;
    ConfigField<float> mass;
    ConfigField<float> spawn_timer_max;
    ConfigField<float> slash_damage;
    ConfigField<float> damage_timer_max;
    ConfigField<std::string> damage_color;
    ConfigField<float> main_attack_distance;
    ConfigField<float> main_attack_damage;
};

// An enemy whose kill may drop an experience or health orb and earns XP.
class OrbEnemyConfig : public EnemyConfig {
  public:
    OrbEnemyConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                   float spawnTimerMax, float slashDamage, float damageTimerMax,
                   const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
                   float xpOrbProbability, float healthOrbProbability, float xpKill);

    ConfigField<float> xp_orb_probability;
    ConfigField<float> health_orb_probability;
    ConfigField<float> xp_kill;
};

}  // namespace vosk
