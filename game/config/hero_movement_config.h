#pragma once

#include <string>

#include "engine/core/config.h"

namespace vosk {

// The fields the player's hero and the samurai hero share: run, leap and slash speeds, the
// stroke's time and stamina costs, and the health.
class HeroMovementConfig : public Config {
  public:
    HeroMovementConfig(const std::string& name, float accelerationRun, float speedRunMax,
                       float jumpSpeedMax, float slashSpeedMax, float jumpToSlashHeight,
                       float oneSlashTimerMax, float staminaMax, float staminaIncreasePerSecond,
                       float slashStaminaPerMeter, float slashStaminaStart,
                       float slashVectorMinimumLength, float healthMax);

    ConfigField<float> acceleration_run;
    ConfigField<float> speed_run_max;
    ConfigField<float> jump_speed_max;
    ConfigField<float> slash_speed_max;
    ConfigField<float> jump_to_slash_height;
    ConfigField<float> one_slash_timer_max;
    ConfigField<float> stamina_max;
    ConfigField<float> stamina_increase_per_second;
    ConfigField<float> slash_stamina_per_meter;
    ConfigField<float> slash_stamina_start;
    ConfigField<float> slash_vector_minimum_length;
    ConfigField<float> health_max;
};

}  // namespace vosk
