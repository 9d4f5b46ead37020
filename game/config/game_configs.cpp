#include "game/config/game_configs.h"

#include <string>

#include "game/config/value_limits.h"

namespace vosk {

namespace {

// The records start at 0 and the colour "0"; only the fixed defaults of some types differ.
const char* const kZeroColor = "0";

std::string instanceName(const char* kind, int instance) {
    static const char* const kSuffixes[] = {"_easy",          "_medium",          "_hard",
                                            "_easy_stairway", "_medium_stairway", "_hard_stairway"};
    return std::string("config_") + kind + kSuffixes[instance];
}

template <typename Record>
Record crewRecord(const char* kind, int i) {
    return Record(instanceName(kind, i), 0, 0, 0, 0, 0, 0, kZeroColor, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                  0);
}

CaptainConfig captainRecord(int i) {
    return CaptainConfig(instanceName("captain", i), 0, 0, 0, 0, 0, 0, kZeroColor, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The gorilla, gunslinger and phantom: the base fields and the kill's XP.
template <typename Record>
Record bossRecord(const char* kind, int i) {
    return Record(instanceName(kind, i), 0, 0, 0, 0, 0, 0, kZeroColor, 0, 0, 0);
}

// The hangman, the burning stick and the little monkey: the base fields, orb chances and XP.
template <typename Record>
Record orbRecord(const char* kind, int i) {
    return Record(instanceName(kind, i), 0, 0, 0, 0, 0, 0, kZeroColor, 0, 0, 0, 0, 0);
}

template <typename Record>
Record projectileRecord(const char* kind, int i) {
    return Record(instanceName(kind, i), 0, 0, 0, 0, 0, 0, kZeroColor, 0, 0);
}

SamuraiConfig samuraiRecord(int i) {
    return SamuraiConfig(instanceName("samurai", i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         kZeroColor, 0, 0, 0);
}

// The hero starts with tuning it can play with: a configuration file that is missing or broken
// (reported in its own log line) leaves a hero that runs, slashes, fills its power slots and
// picks up orbs, where zeros would leave it standing with no stroke time and no charge.
HeroConfig heroRecord() {
    return HeroConfig(/*accelerationRun=*/1.2f, /*speedRunMax=*/7.5f, /*jumpSpeedMax=*/15.6f,
                      /*slashSpeedMax=*/36.0f, /*jumpToSlashHeight=*/40.0f,
                      /*oneSlashTimerMax=*/0.6f, /*staminaMax=*/100.0f,
                      /*staminaIncreasePerSecond=*/42.0f, /*slashStaminaPerMeter=*/0.08f,
                      /*slashStaminaStart=*/5.0f, /*slashVectorMinimumLength=*/14.0f,
                      /*healthMax=*/100.0f, /*damageTimerMax=*/0.35f, /*damageColor=*/"ff3030",
                      /*powerValueMax=*/100.0f, /*powerValuePerSecond=*/1.5f,
                      /*powerValuePerSlash=*/4.0f, /*bambooForestOrbXp=*/5.0f,
                      /*bambooForestOrbHealth=*/10.0f, /*villageOrbXp=*/7.0f,
                      /*villageOrbHealth=*/11.0f, /*portOrbXp=*/9.0f, /*portOrbHealth=*/12.0f,
                      /*shipOrbXp=*/11.0f, /*shipOrbHealth=*/13.0f, /*stairwayOrbXp=*/13.0f,
                      /*stairwayOrbHealth=*/14.0f, /*sakuraOrbXp=*/15.0f,
                      /*sakuraOrbHealth=*/15.0f);
}

template <typename Record>
Record placeRecord() {
    return Record(kZeroColor, kZeroColor, kZeroColor, kZeroColor, kZeroColor, 0);
}

template <typename Record, size_t N>
void append(std::vector<const Config*>& out, const std::array<Record, N>& records) {
    for (const Record& record : records)
        out.push_back(&record);
}

}  // namespace

GameConfigs::GameConfigs()
    : hero_(heroRecord()),
      skipper_{{crewRecord<SkipperConfig>("skipper", 0), crewRecord<SkipperConfig>("skipper", 1),
                crewRecord<SkipperConfig>("skipper", 2)}},
      boatswain_{{crewRecord<BoatswainConfig>("boatswain", 0),
                  crewRecord<BoatswainConfig>("boatswain", 1),
                  crewRecord<BoatswainConfig>("boatswain", 2)}},
      brute_{{crewRecord<BruteConfig>("brute", 0), crewRecord<BruteConfig>("brute", 1),
              crewRecord<BruteConfig>("brute", 2)}},
      captain_{{captainRecord(0), captainRecord(1), captainRecord(2)}},
      chief_{{crewRecord<ChiefConfig>("chief", 0), crewRecord<ChiefConfig>("chief", 1),
              crewRecord<ChiefConfig>("chief", 2)}},
      swordsman_{{crewRecord<SwordsmanConfig>("swordsman", 0),
                  crewRecord<SwordsmanConfig>("swordsman", 1),
                  crewRecord<SwordsmanConfig>("swordsman", 2)}},
      gorilla_{{bossRecord<GorillaConfig>("gorilla", 0), bossRecord<GorillaConfig>("gorilla", 1),
                bossRecord<GorillaConfig>("gorilla", 2), bossRecord<GorillaConfig>("gorilla", 3),
                bossRecord<GorillaConfig>("gorilla", 4), bossRecord<GorillaConfig>("gorilla", 5)}},
      burningStick_{{orbRecord<BurningStickConfig>("burning_stick", 0),
                     orbRecord<BurningStickConfig>("burning_stick", 1),
                     orbRecord<BurningStickConfig>("burning_stick", 2)}},
      gunslinger_{{bossRecord<GunslingerConfig>("gunslinger", 0),
                   bossRecord<GunslingerConfig>("gunslinger", 1),
                   bossRecord<GunslingerConfig>("gunslinger", 2),
                   bossRecord<GunslingerConfig>("gunslinger", 3),
                   bossRecord<GunslingerConfig>("gunslinger", 4),
                   bossRecord<GunslingerConfig>("gunslinger", 5)}},
      gunslingerBullet_{{projectileRecord<GunslingerBulletConfig>("gunslinger_bullet", 0),
                         projectileRecord<GunslingerBulletConfig>("gunslinger_bullet", 1),
                         projectileRecord<GunslingerBulletConfig>("gunslinger_bullet", 2)}},
      phantom_{{bossRecord<PhantomConfig>("phantom", 0), bossRecord<PhantomConfig>("phantom", 1),
                bossRecord<PhantomConfig>("phantom", 2), bossRecord<PhantomConfig>("phantom", 3),
                bossRecord<PhantomConfig>("phantom", 4), bossRecord<PhantomConfig>("phantom", 5)}},
      littleMonkey_{{orbRecord<LittleMonkeyConfig>("little_monkey", 0),
                     orbRecord<LittleMonkeyConfig>("little_monkey", 1),
                     orbRecord<LittleMonkeyConfig>("little_monkey", 2)}},
      hangman_{{orbRecord<HangmanConfig>("hangman", 0), orbRecord<HangmanConfig>("hangman", 1),
                orbRecord<HangmanConfig>("hangman", 2), orbRecord<HangmanConfig>("hangman", 3),
                orbRecord<HangmanConfig>("hangman", 4), orbRecord<HangmanConfig>("hangman", 5)}},
      hangmanBullet_{{projectileRecord<HangmanBulletConfig>("hangman_bullet", 0),
                      projectileRecord<HangmanBulletConfig>("hangman_bullet", 1),
                      projectileRecord<HangmanBulletConfig>("hangman_bullet", 2)}},
      hangmanMine_{{projectileRecord<HangmanMineConfig>("hangman_mine", 0),
                    projectileRecord<HangmanMineConfig>("hangman_mine", 1),
                    projectileRecord<HangmanMineConfig>("hangman_mine", 2)}},
      samurai_{{samuraiRecord(0), samuraiRecord(1), samuraiRecord(2)}},
      bambooForest_(placeRecord<BambooForestMapConfig>()),
      village_(placeRecord<VillageMapConfig>()),
      port_(placeRecord<PortMapConfig>()),
      ship_(placeRecord<ShipMapConfig>()),
      shipDungeon_(placeRecord<ShipDungeonMapConfig>()),
      shipCargo_(placeRecord<ShipCargoMapConfig>()),
      stairway_(placeRecord<StairwayMapConfig>()),
      sakura_(placeRecord<SakuraMapConfig>()) {
    // Every number of the tuning is a count, a size, a time, a speed, a chance or an amount:
    // none is negative, and none comes near the ceiling. The files cannot set others.
    for (const Config* record : records()) {
        for (ConfigFieldBase& field : const_cast<Config*>(record)->fields()) {
            field.limit(0, kMaxTuningValue);
        }
    }
}

std::vector<const Config*> GameConfigs::records() const {
    std::vector<const Config*> out{&hero_};
    append(out, skipper_);
    append(out, boatswain_);
    append(out, brute_);
    append(out, captain_);
    append(out, chief_);
    append(out, swordsman_);
    append(out, gorilla_);
    append(out, burningStick_);
    append(out, gunslinger_);
    append(out, gunslingerBullet_);
    append(out, phantom_);
    append(out, littleMonkey_);
    append(out, hangman_);
    append(out, hangmanBullet_);
    append(out, hangmanMine_);
    append(out, samurai_);
    for (const Config* place :
         std::initializer_list<const Config*>{&bambooForest_, &village_, &port_, &ship_,
                                              &shipDungeon_, &shipCargo_, &stairway_, &sakura_})
        out.push_back(place);
    return out;
}

}  // namespace vosk
