/*
 * Defines the constructor that registers each shared hero movement field with its owning Config
 * record.
 */
#include "game/config/hero_movement_config.h"

namespace vosk {

// The Config base is built before any member, so every field is handed a reference to an
// already-constructed owner. Members are initialised in their declaration order in the header,
// which this list mirrors; reordering the header changes the order in which the fields are
// constructed. Each field gets its snake_case key, a camelCase spelling matching its parameter,
// false, and the caller's value, for example speed_run_max with "speedRunMax" and the speedRunMax
// argument.
HeroMovementConfig::HeroMovementConfig(const std::string& name, float accelerationRun,
                                       float speedRunMax, float jumpSpeedMax, float slashSpeedMax,
                                       float jumpToSlashHeight, float oneSlashTimerMax,
                                       float staminaMax, float staminaIncreasePerSecond,
                                       float slashStaminaPerMeter, float slashStaminaStart,
                                       float slashVectorMinimumLength, float healthMax)
    : Config(name, ""),
      acceleration_run("acceleration_run", *this, "accelerationRun", false, accelerationRun),
      speed_run_max("speed_run_max", *this, "speedRunMax", false, speedRunMax),
      jump_speed_max("jump_speed_max", *this, "jumpSpeedMax", false, jumpSpeedMax),
      slash_speed_max("slash_speed_max", *this, "slashSpeedMax", false, slashSpeedMax),
      jump_to_slash_height("jump_to_slash_height", *this, "jumpToSlashHeight", false,
                           jumpToSlashHeight),
      one_slash_timer_max("one_slash_timer_max", *this, "oneSlashTimerMax", false,
                          oneSlashTimerMax),
      stamina_max("stamina_max", *this, "staminaMax", false, staminaMax),
      stamina_increase_per_second("stamina_increase_per_second", *this, "staminaIncreasePerSecond",
                                  false, staminaIncreasePerSecond),
      slash_stamina_per_meter("slash_stamina_per_meter", *this, "slashStaminaPerMeter", false,
                              slashStaminaPerMeter),
      slash_stamina_start("slash_stamina_start", *this, "slashStaminaStart", false,
                          slashStaminaStart),
      slash_vector_minimum_length("slash_vector_minimum_length", *this, "slashVectorMinimumLength",
                                  false, slashVectorMinimumLength),
      health_max("health_max", *this, "healthMax", false, healthMax) {}

}  // namespace vosk
