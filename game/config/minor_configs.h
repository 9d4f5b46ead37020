#pragma once

#include <string>

#include "game/config/enemy_config.h"

namespace vosk {

// Small enemies with orb chances and the kill's XP (the little monkey does not read its orb
// chances).
class BurningStickConfig : public OrbEnemyConfig {
  public:
    using OrbEnemyConfig::OrbEnemyConfig;
};

class LittleMonkeyConfig : public OrbEnemyConfig {
  public:
    using OrbEnemyConfig::OrbEnemyConfig;
};

// The bosses' projectiles: the base fields only. They have no stairway instances.
class GunslingerBulletConfig : public EnemyConfig {
  public:
    using EnemyConfig::EnemyConfig;
};

class HangmanBulletConfig : public EnemyConfig {
  public:
    using EnemyConfig::EnemyConfig;
};

class HangmanMineConfig : public EnemyConfig {
  public:
    using EnemyConfig::EnemyConfig;
};

}  // namespace vosk
