#pragma once

#include <string>

#include "game/config/hero_movement_config.h"

namespace vosk {

// The samurai: the computer-driven hero's movement and stamina, the enemy's base fields and the
// ghost phases of the fight (fields 21-32 keep fixed defaults, the "_ship" set used on the ship
// cargo map). The health comes first among the arguments.
class SamuraiConfig : public HeroMovementConfig {
  public:
    SamuraiConfig(const std::string& name, float healthMax, float accelerationRun,
                  float speedRunMax, float jumpSpeedMax, float slashSpeedMax,
                  float jumpToSlashHeight, float oneSlashTimerMax, float staminaMax,
                  float staminaIncreasePerSecond, float slashStaminaPerMeter,
                  float slashStaminaStart, float slashVectorMinimumLength, float mass,
                  float spawnTimerMax, float slashDamage, float damageTimerMax,
                  const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
                  float xpKill);

    ConfigField<float> mass;
    ConfigField<float> spawn_timer_max;
    ConfigField<float> slash_damage;
    ConfigField<float> damage_timer_max;
    ConfigField<std::string> damage_color;
    ConfigField<float> main_attack_distance;
    ConfigField<float> main_attack_damage;
    ConfigField<float> xp_kill;
    ConfigField<int> phase1_ghost_number;
    ConfigField<int> phase2_ghost_number;
    ConfigField<int> phase3_ghost_number;
    ConfigField<float> phase1_ghost_timer;
    ConfigField<float> phase2_ghost_timer;
    ConfigField<float> phase3_ghost_timer;
    ConfigField<int> phase1_ghost_number_ship;
    ConfigField<int> phase2_ghost_number_ship;
    ConfigField<int> phase3_ghost_number_ship;
    ConfigField<float> phase1_ghost_timer_ship;
    ConfigField<float> phase2_ghost_timer_ship;
    ConfigField<float> phase3_ghost_timer_ship;
};

}  // namespace vosk
