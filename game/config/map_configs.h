/*
 * Declares the place record and its eight place types, which share six fields and differ only by
 * the name each one fixes.
 */
#pragma once

#include <string>

#include "engine/core/config.h"

namespace vosk {

// A place: five colours (colour text) and the ground line's height. Each place type names its
// one instance itself. Single-player maps other than the bamboo forest and the village take
// their colours from the bamboo forest's record; the two-player maps use their own.
class MapConfig : public Config {
  public:
    // Colours are held as text rather than parsed values, so their form is whatever the caller
    // passes in.
    ConfigField<std::string> spawn_begin_color;
    // Forms a pair with spawn_begin_color; the two are stored independently, with no ordering
    // checked between them.
    ConfigField<std::string> spawn_end_color;
    ConfigField<std::string> stage_color;
    ConfigField<std::string> death_color;
    ConfigField<std::string> hit_color;
    // The only numeric field, and the last constructor argument of every place type.
    ConfigField<float> map_ground_height;

  protected:
    // Protected, so no code outside the hierarchy can build a bare MapConfig; only a place type
    // can, and it supplies the name. The name arrives as const char*, unlike the std::string that
    // HeroMovementConfig takes.
    MapConfig(const char* name, const std::string& spawnBeginColor,
              const std::string& spawnEndColor, const std::string& stageColor,
              const std::string& deathColor, const std::string& hitColor, float mapGroundHeight);
};

// Place types add no members, so each record has exactly MapConfig's six fields; only the fixed
// name tells them apart.
class BambooForestMapConfig : public MapConfig {
  public:
    BambooForestMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                          const std::string& stageColor, const std::string& deathColor,
                          const std::string& hitColor, float mapGroundHeight);
};

class VillageMapConfig : public MapConfig {
  public:
    VillageMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                     const std::string& stageColor, const std::string& deathColor,
                     const std::string& hitColor, float mapGroundHeight);
};

class PortMapConfig : public MapConfig {
  public:
    PortMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                  const std::string& stageColor, const std::string& deathColor,
                  const std::string& hitColor, float mapGroundHeight);
};

// ShipMapConfig, ShipDungeonMapConfig and ShipCargoMapConfig are unrelated siblings, not a base
// and two derived types, so a ShipMapConfig reference cannot hold the other two.
class ShipMapConfig : public MapConfig {
  public:
    ShipMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                  const std::string& stageColor, const std::string& deathColor,
                  const std::string& hitColor, float mapGroundHeight);
};

class ShipDungeonMapConfig : public MapConfig {
  public:
    ShipDungeonMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                         const std::string& stageColor, const std::string& deathColor,
                         const std::string& hitColor, float mapGroundHeight);
};

class ShipCargoMapConfig : public MapConfig {
  public:
    ShipCargoMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                       const std::string& stageColor, const std::string& deathColor,
                       const std::string& hitColor, float mapGroundHeight);
};

class StairwayMapConfig : public MapConfig {
  public:
    StairwayMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                      const std::string& stageColor, const std::string& deathColor,
                      const std::string& hitColor, float mapGroundHeight);
};

class SakuraMapConfig : public MapConfig {
  public:
    // Takes the same six parameters in the same order as every other place type.
    SakuraMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                    const std::string& stageColor, const std::string& deathColor,
                    const std::string& hitColor, float mapGroundHeight);
};

}  // namespace vosk
