#pragma once

#include <string>

#include "game/config/enemy_config.h"

namespace vosk {

// The gorilla: the kill's XP and, per phase of the fight, how long each leap lasts.
class GorillaConfig : public EnemyConfig {
  public:
    GorillaConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                  float spawnTimerMax, float slashDamage, float damageTimerMax,
                  const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
                  float xpKill);

    ConfigField<float> xp_kill;
    ConfigField<float> phase1_jump_timer;
    ConfigField<float> phase2_jump_timer;
    ConfigField<float> phase3_jump_timer;
    ConfigField<float> phase4_jump_timer;
};

// The gunslinger: the kill's XP and, per phase, the series length and the waits before a
// series and between its shots.
class GunslingerConfig : public EnemyConfig {
  public:
    GunslingerConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                     float spawnTimerMax, float slashDamage, float damageTimerMax,
                     const std::string& damageColor, float mainAttackDistance,
                     float mainAttackDamage, float xpKill);

    ConfigField<float> xp_kill;
    ConfigField<float> phase1_bullet_in_series_number;
    ConfigField<float> phase1_time_between_series;
    ConfigField<float> phase1_time_between_bullets;
    ConfigField<float> phase2_bullet_in_series_number;
    ConfigField<float> phase2_time_between_series;
    ConfigField<float> phase2_time_between_bullets;
    ConfigField<float> phase3_bullet_in_series_number;
    ConfigField<float> phase3_time_between_series;
    ConfigField<float> phase3_time_between_bullets;
    ConfigField<float> phase4_bullet_in_series_number;
    ConfigField<float> phase4_time_between_series;
    ConfigField<float> phase4_time_between_bullets;
};

// The phantom: the kill's XP and, per phase, how many little monkeys it summons and after
// how long.
class PhantomConfig : public EnemyConfig {
  public:
    PhantomConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                  float spawnTimerMax, float slashDamage, float damageTimerMax,
                  const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
                  float xpKill);

    ConfigField<float> xp_kill;
    ConfigField<float> phase1_monkey_number;
    ConfigField<float> phase1_monkey_start_timer;
    ConfigField<float> phase2_monkey_number;
    ConfigField<float> phase2_monkey_start_timer;
    ConfigField<float> phase3_monkey_number;
    ConfigField<float> phase3_monkey_start_timer;
    ConfigField<float> phase4_monkey_number;
    ConfigField<float> phase4_monkey_start_timer;
};

// The hangman: its orb chances (loaded, not read by the hangman), the kill's XP and, per
// phase, the groups of mines it lays and the fewest and most mines of a group.
class HangmanConfig : public OrbEnemyConfig {
  public:
    HangmanConfig(const std::string& name, float healthMax, float speedRunMax, float mass,
                  float spawnTimerMax, float slashDamage, float damageTimerMax,
                  const std::string& damageColor, float mainAttackDistance, float mainAttackDamage,
                  float xpOrbProbability, float healthOrbProbability, float xpKill);

    ConfigField<float> phase1_groups_number;
    ConfigField<float> phase1_min_mine_number;
    ConfigField<float> phase1_max_mine_number;
    ConfigField<float> phase2_groups_number;
    ConfigField<float> phase2_min_mine_number;
    ConfigField<float> phase2_max_mine_number;
    ConfigField<float> phase3_groups_number;
    ConfigField<float> phase3_min_mine_number;
    ConfigField<float> phase3_max_mine_number;
    ConfigField<float> phase4_groups_number;
    ConfigField<float> phase4_min_mine_number;
    ConfigField<float> phase4_max_mine_number;
};

}  // namespace vosk
