/*
 * Declares the player hero's record, which inherits the twelve shared movement fields and adds
 * damage, power, per-place orb rewards and three more tuning values.
 */
#pragma once

#include <string>

#include "game/config/hero_movement_config.h"

namespace vosk {

// The player's hero: movement, stroke and stamina costs, damage flash, power charge, the
// orb rewards of each place. One instance, "config_hero"; the last three fields keep fixed
// defaults that no argument reaches.
class HeroConfig : public HeroMovementConfig {
  public:
    // Takes the twelve movement values first, in HeroMovementConfig's order, then the damage,
    // power and orb values, twenty-nine in all; unlike the base it takes no name.
    HeroConfig(float accelerationRun, float speedRunMax, float jumpSpeedMax, float slashSpeedMax,
               float jumpToSlashHeight, float oneSlashTimerMax, float staminaMax,
               float staminaIncreasePerSecond, float slashStaminaPerMeter, float slashStaminaStart,
               float slashVectorMinimumLength, float healthMax, float damageTimerMax,
               const std::string& damageColor, float powerValueMax, float powerValuePerSecond,
               float powerValuePerSlash, float bambooForestOrbXp, float bambooForestOrbHealth,
               float villageOrbXp, float villageOrbHealth, float portOrbXp, float portOrbHealth,
               float shipOrbXp, float shipOrbHealth, float stairwayOrbXp, float stairwayOrbHealth,
               float sakuraOrbXp, float sakuraOrbHealth);

    ConfigField<float> damage_timer_max;
    // The only text field in this class; the others hold floats except slash_number_max, which
    // holds an int.
    ConfigField<std::string> damage_color;
    ConfigField<float> power_value_max;
    ConfigField<float> power_value_per_second;
    ConfigField<float> power_value_per_slash;
    // Orb rewards come in xp and health pairs for six places; the ship dungeon and ship cargo map
    // types have no pair of their own.
    ConfigField<float> bamboo_forest_orb_xp;
    ConfigField<float> bamboo_forest_orb_health;
    ConfigField<float> village_orb_xp;
    ConfigField<float> village_orb_health;
    ConfigField<float> port_orb_xp;
    ConfigField<float> port_orb_health;
    ConfigField<float> ship_orb_xp;
    ConfigField<float> ship_orb_health;
    ConfigField<float> stairway_orb_xp;
    ConfigField<float> stairway_orb_health;
    ConfigField<float> sakura_orb_xp;
    ConfigField<float> sakura_orb_health;
    ConfigField<float> health_regen_percent;
    ConfigField<float> xp_per_slash;
    ConfigField<int> slash_number_max;
};

}  // namespace vosk
