#pragma once

#include <array>
#include <cassert>
#include <vector>

#include "engine/core/config.h"
#include "game/config/boss_configs.h"
#include "game/config/crew_configs.h"
#include "game/config/hero_config.h"
#include "game/config/map_configs.h"
#include "game/config/minor_configs.h"
#include "game/config/record_choice.h"
#include "game/config/samurai_config.h"

namespace vosk {

// All 69 tuning records of the game, built with every number 0 and every colour "0" (apart
// from the fixed defaults of some record types, and the hero's, which starts playable), each
// entered into the configuration registry under its name, then filled by loading the
// configuration files. Their number fields take values from 0 to kMaxTuningValue only. The members
// are built in a fixed order (hero, each enemy kind with easy, medium, hard and the stairway
// instances, the samurai, the places last) and destroyed in reverse.
//
// The registry keeps one record per name in the process: while one GameConfigs lives, a second
// one logs a "doubled" line per record and its records stay unregistered, so no file reaches
// them. Build one record set at a time (the game application holds the one).
class GameConfigs {
  public:
    GameConfigs();

    GameConfigs(const GameConfigs&) = delete;
    GameConfigs& operator=(const GameConfigs&) = delete;

    // Enemy records by instance (RecordInstance: 0 easy, 1 medium, 2 hard; 3 to 5 the stairway
    // ones of the gorilla, gunslinger, phantom and hangman).
    const SkipperConfig& skipper(int i) const { return at(skipper_, i); }
    const BoatswainConfig& boatswain(int i) const { return at(boatswain_, i); }
    const BruteConfig& brute(int i) const { return at(brute_, i); }
    const CaptainConfig& captain(int i) const { return at(captain_, i); }
    const ChiefConfig& chief(int i) const { return at(chief_, i); }
    const SwordsmanConfig& swordsman(int i) const { return at(swordsman_, i); }
    const GorillaConfig& gorilla(int i) const { return at(gorilla_, i); }
    const BurningStickConfig& burningStick(int i) const { return at(burningStick_, i); }
    const GunslingerConfig& gunslinger(int i) const { return at(gunslinger_, i); }
    const GunslingerBulletConfig& gunslingerBullet(int i) const { return at(gunslingerBullet_, i); }
    const PhantomConfig& phantom(int i) const { return at(phantom_, i); }
    const LittleMonkeyConfig& littleMonkey(int i) const { return at(littleMonkey_, i); }
    const HangmanConfig& hangman(int i) const { return at(hangman_, i); }
    const HangmanBulletConfig& hangmanBullet(int i) const { return at(hangmanBullet_, i); }
    const HangmanMineConfig& hangmanMine(int i) const { return at(hangmanMine_, i); }
    const SamuraiConfig& samurai(int i) const { return at(samurai_, i); }

    const HeroConfig& hero() const { return hero_; }
    const BambooForestMapConfig& bambooForest() const { return bambooForest_; }
    const VillageMapConfig& village() const { return village_; }
    const PortMapConfig& port() const { return port_; }
    const ShipMapConfig& ship() const { return ship_; }
    const ShipDungeonMapConfig& shipDungeon() const { return shipDungeon_; }
    const ShipCargoMapConfig& shipCargo() const { return shipCargo_; }
    const StairwayMapConfig& stairway() const { return stairway_; }
    const SakuraMapConfig& sakura() const { return sakura_; }

    // The record an enemy of that type takes (see chooseRecord), e.g.
    // choose<GorillaConfig>(difficulty, gameMode, map.place().stairway).
    template <typename Record>
    const Record& choose(int difficulty, int gameMode, bool stairwayMap) const {
        return pick(static_cast<const Record*>(nullptr), difficulty, gameMode, stairwayMap);
    }

    // Every record, in the order they are built.
    std::vector<const Config*> records() const;

  private:
    template <typename Record, size_t N>
    static const Record& at(const std::array<Record, N>& records, int i) {
        assert(i >= 0 && static_cast<size_t>(i) < N);
        return records[static_cast<size_t>(i)];
    }

    // One per enemy record type: its kind and its instances.
    template <typename Record, size_t N>
    static const Record& pick(const std::array<Record, N>& records, RecordKind kind, int difficulty,
                              int gameMode, bool stairwayMap) {
        return at(records, chooseRecord(kind, difficulty, gameMode, stairwayMap));
    }
    const SkipperConfig& pick(const SkipperConfig*, int d, int m, bool s) const {
        return pick(skipper_, RecordKind::kSkipper, d, m, s);
    }
    const BoatswainConfig& pick(const BoatswainConfig*, int d, int m, bool s) const {
        return pick(boatswain_, RecordKind::kBoatswain, d, m, s);
    }
    const BruteConfig& pick(const BruteConfig*, int d, int m, bool s) const {
        return pick(brute_, RecordKind::kBrute, d, m, s);
    }
    const CaptainConfig& pick(const CaptainConfig*, int d, int m, bool s) const {
        return pick(captain_, RecordKind::kCaptain, d, m, s);
    }
    const ChiefConfig& pick(const ChiefConfig*, int d, int m, bool s) const {
        return pick(chief_, RecordKind::kChief, d, m, s);
    }
    const SwordsmanConfig& pick(const SwordsmanConfig*, int d, int m, bool s) const {
        return pick(swordsman_, RecordKind::kSwordsman, d, m, s);
    }
    const GorillaConfig& pick(const GorillaConfig*, int d, int m, bool s) const {
        return pick(gorilla_, RecordKind::kGorilla, d, m, s);
    }
    const BurningStickConfig& pick(const BurningStickConfig*, int d, int m, bool s) const {
        return pick(burningStick_, RecordKind::kBurningStick, d, m, s);
    }
    const GunslingerConfig& pick(const GunslingerConfig*, int d, int m, bool s) const {
        return pick(gunslinger_, RecordKind::kGunslinger, d, m, s);
    }
    const GunslingerBulletConfig& pick(const GunslingerBulletConfig*, int d, int m, bool s) const {
        return pick(gunslingerBullet_, RecordKind::kGunslingerBullet, d, m, s);
    }
    const PhantomConfig& pick(const PhantomConfig*, int d, int m, bool s) const {
        return pick(phantom_, RecordKind::kPhantom, d, m, s);
    }
    const LittleMonkeyConfig& pick(const LittleMonkeyConfig*, int d, int m, bool s) const {
        return pick(littleMonkey_, RecordKind::kLittleMonkey, d, m, s);
    }
    const HangmanConfig& pick(const HangmanConfig*, int d, int m, bool s) const {
        return pick(hangman_, RecordKind::kHangman, d, m, s);
    }
    const HangmanBulletConfig& pick(const HangmanBulletConfig*, int d, int m, bool s) const {
        return pick(hangmanBullet_, RecordKind::kHangmanBullet, d, m, s);
    }
    const HangmanMineConfig& pick(const HangmanMineConfig*, int d, int m, bool s) const {
        return pick(hangmanMine_, RecordKind::kHangmanMine, d, m, s);
    }
    const SamuraiConfig& pick(const SamuraiConfig*, int d, int m, bool s) const {
        return pick(samurai_, RecordKind::kSamurai, d, m, s);
    }

    HeroConfig hero_;
    std::array<SkipperConfig, 3> skipper_;
    std::array<BoatswainConfig, 3> boatswain_;
    std::array<BruteConfig, 3> brute_;
    std::array<CaptainConfig, 3> captain_;
    std::array<ChiefConfig, 3> chief_;
    std::array<SwordsmanConfig, 3> swordsman_;
    std::array<GorillaConfig, 6> gorilla_;
    std::array<BurningStickConfig, 3> burningStick_;
    std::array<GunslingerConfig, 6> gunslinger_;
    std::array<GunslingerBulletConfig, 3> gunslingerBullet_;
    std::array<PhantomConfig, 6> phantom_;
    std::array<LittleMonkeyConfig, 3> littleMonkey_;
    std::array<HangmanConfig, 6> hangman_;
    std::array<HangmanBulletConfig, 3> hangmanBullet_;
    std::array<HangmanMineConfig, 3> hangmanMine_;
    std::array<SamuraiConfig, 3> samurai_;
    BambooForestMapConfig bambooForest_;
    VillageMapConfig village_;
    PortMapConfig port_;
    ShipMapConfig ship_;
    ShipDungeonMapConfig shipDungeon_;
    ShipCargoMapConfig shipCargo_;
    StairwayMapConfig stairway_;
    SakuraMapConfig sakura_;
};

}  // namespace vosk
