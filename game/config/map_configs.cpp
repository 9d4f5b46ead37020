/*
 * Defines the shared place record's constructor and one thin constructor per place type, each of
 * which fixes the record's name and passes the six values straight through.
 */
#include "game/config/map_configs.h"

namespace vosk {

// Builds the Config base under the given name before the six fields, then each field in
// declaration order. Unlike the hero fields, both key strings here are the same snake_case text,
// for example "hit_color" twice.
MapConfig::MapConfig(const char* name, const std::string& spawnBeginColor,
                     const std::string& spawnEndColor, const std::string& stageColor,
                     const std::string& deathColor, const std::string& hitColor,
                     float mapGroundHeight)
    : Config(name, ""),
      spawn_begin_color("spawn_begin_color", *this, "spawn_begin_color", false, spawnBeginColor),
      spawn_end_color("spawn_end_color", *this, "spawn_end_color", false, spawnEndColor),
      stage_color("stage_color", *this, "stage_color", false, stageColor),
      death_color("death_color", *this, "death_color", false, deathColor),
      hit_color("hit_color", *this, "hit_color", false, hitColor),
      map_ground_height("map_ground_height", *this, "map_ground_height", false, mapGroundHeight) {}

// Every place constructor forwards its six arguments in the same order and changes only the name,
// so a second BambooForestMapConfig would carry the same "config_bamboo_forest" name as the first.
BambooForestMapConfig::BambooForestMapConfig(const std::string& spawnBeginColor,
                                             const std::string& spawnEndColor,
                                             const std::string& stageColor,
                                             const std::string& deathColor,
                                             const std::string& hitColor, float mapGroundHeight)
    : MapConfig("config_bamboo_forest", spawnBeginColor, spawnEndColor, stageColor, deathColor,
                hitColor, mapGroundHeight) {}

// Same forwarding as the bamboo forest, under "config_village".
VillageMapConfig::VillageMapConfig(const std::string& spawnBeginColor,
                                   const std::string& spawnEndColor, const std::string& stageColor,
                                   const std::string& deathColor, const std::string& hitColor,
                                   float mapGroundHeight)
    : MapConfig("config_village", spawnBeginColor, spawnEndColor, stageColor, deathColor, hitColor,
                mapGroundHeight) {}

// All five colour parameters are std::string, so a call site that swaps two of them, say stage and
// death, still compiles and stores each under the other's key.
PortMapConfig::PortMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                             const std::string& stageColor, const std::string& deathColor,
                             const std::string& hitColor, float mapGroundHeight)
    : MapConfig("config_port", spawnBeginColor, spawnEndColor, stageColor, deathColor, hitColor,
                mapGroundHeight) {}

// The ship has three distinct record types, this one, the dungeon and the cargo, each with its own
// name, so their colours and ground heights are set independently.
ShipMapConfig::ShipMapConfig(const std::string& spawnBeginColor, const std::string& spawnEndColor,
                             const std::string& stageColor, const std::string& deathColor,
                             const std::string& hitColor, float mapGroundHeight)
    : MapConfig("config_ship", spawnBeginColor, spawnEndColor, stageColor, deathColor, hitColor,
                mapGroundHeight) {}

// Registered as "config_ship_dungeon", separate from "config_ship".
ShipDungeonMapConfig::ShipDungeonMapConfig(const std::string& spawnBeginColor,
                                           const std::string& spawnEndColor,
                                           const std::string& stageColor,
                                           const std::string& deathColor,
                                           const std::string& hitColor, float mapGroundHeight)
    : MapConfig("config_ship_dungeon", spawnBeginColor, spawnEndColor, stageColor, deathColor,
                hitColor, mapGroundHeight) {}

// Registered as "config_ship_cargo"; nothing here links it to the ship record.
ShipCargoMapConfig::ShipCargoMapConfig(const std::string& spawnBeginColor,
                                       const std::string& spawnEndColor,
                                       const std::string& stageColor, const std::string& deathColor,
                                       const std::string& hitColor, float mapGroundHeight)
    : MapConfig("config_ship_cargo", spawnBeginColor, spawnEndColor, stageColor, deathColor,
                hitColor, mapGroundHeight) {}

// Registered as "config_stairway"; the float ground height is the last argument here, as in every
// place type.
StairwayMapConfig::StairwayMapConfig(const std::string& spawnBeginColor,
                                     const std::string& spawnEndColor,
                                     const std::string& stageColor, const std::string& deathColor,
                                     const std::string& hitColor, float mapGroundHeight)
    : MapConfig("config_stairway", spawnBeginColor, spawnEndColor, stageColor, deathColor, hitColor,
                mapGroundHeight) {}

// Registered as "config_sakura"; like the others it adds no fields beyond MapConfig's six.
SakuraMapConfig::SakuraMapConfig(const std::string& spawnBeginColor,
                                 const std::string& spawnEndColor, const std::string& stageColor,
                                 const std::string& deathColor, const std::string& hitColor,
                                 float mapGroundHeight)
    : MapConfig("config_sakura", spawnBeginColor, spawnEndColor, stageColor, deathColor, hitColor,
                mapGroundHeight) {}

}  // namespace vosk
