#include "game/config/game_configs.h"

#include <string>

#include "game/config/value_limits.h"

namespace vosk {

namespace {

// The places start with the colour "0" and the ground at 0.
const char* const kZeroColor = "0";

std::string instanceName(const char* kind, int instance) {
    static const char* const kSuffixes[] = {"_easy",          "_medium",          "_hard",
                                            "_easy_stairway", "_medium_stairway", "_hard_stairway"};
    return std::string("config_") + kind + kSuffixes[instance];
}

// The nine base fields of an enemy kind's fallback record.
struct EnemyBase {
    float health, speed, mass, spawnTimer, slashDamage, damageTimer;
    const char* damageColor;
    float attackDistance, attackDamage;
};

// Pauses, attack chance and orb chances of a walking crew kind.
struct Walker {
    float minStand, maxStand, minWalk, maxWalk, attackChance, standDistance, xpOrb, healthOrb;
};

// What each enemy kind starts with, before its file is read: a kind whose file is missing,
// or a field the file leaves out or sets to a value that is refused, plays with these rather
// than with zeros, under which an enemy dies the moment it appears, cannot move, or cannot be
// hurt by a slash.
constexpr EnemyBase kSkipper{30, 3.0f, 40, 1.2f, 12, 0.25f, "ff4040", 50, 8};
constexpr Walker kSkipperWalk{0.5f, 1.5f, 1.0f, 2.5f, 400, 80, 30, 15};
constexpr EnemyBase kBoatswain{45, 2.6f, 55, 1.2f, 12, 0.25f, "ff6040", 55, 10};
constexpr Walker kBoatswainWalk{0.6f, 1.6f, 1.0f, 2.2f, 350, 80, 35, 20};
constexpr EnemyBase kBrute{80, 1.8f, 90, 1.5f, 10, 0.3f, "ff8040", 65, 16};
constexpr Walker kBruteWalk{0.8f, 2.0f, 0.8f, 1.8f, 300, 70, 40, 30};
constexpr EnemyBase kCaptain{90, 2.2f, 70, 1.5f, 12, 0.3f, "ff5020", 60, 12};
constexpr Walker kCaptainWalk{0.8f, 2.0f, 1.0f, 2.0f, 300, 90, 40, 25};
constexpr EnemyBase kChief{60, 2.4f, 60, 1.3f, 11, 0.3f, "ff4060", 60, 12};
constexpr Walker kChiefWalk{0.6f, 1.8f, 1.0f, 2.0f, 350, 90, 40, 25};
constexpr EnemyBase kSwordsman{50, 3.2f, 50, 1.2f, 12, 0.25f, "ff4080", 60, 14};
constexpr Walker kSwordsmanWalk{0.4f, 1.2f, 0.8f, 1.6f, 450, 60, 35, 20};
constexpr EnemyBase kGorilla{200, 3.5f, 200, 1.0f, 10, 0.3f, "ffa040", 75, 20};
constexpr EnemyBase kBurningStick{10, 2.0f, 20, 0.8f, 10, 0.2f, "ffc040", 40, 10};
constexpr EnemyBase kGunslinger{120, 3.0f, 120, 1.0f, 10, 0.3f, "ffe060", 70, 10};
constexpr EnemyBase kGunslingerBullet{1, 9.0f, 2, 0.1f, 1, 0.1f, "ffffff", 16, 4};
constexpr EnemyBase kPhantom{300, 3.0f, 80, 1.0f, 10, 0.3f, "a060ff", 70, 10};
constexpr EnemyBase kLittleMonkey{10, 2.5f, 15, 0.5f, 10, 0.2f, "c0a080", 45, 5};
constexpr EnemyBase kHangman{200, 2.5f, 150, 2.4f, 10, 0.3f, "60ffa0", 70, 15};
constexpr EnemyBase kHangmanBullet{1, 6.0f, 2, 0.1f, 1, 0.1f, "ffffff", 16, 10};
constexpr EnemyBase kHangmanMine{1, 4.0f, 5, 0.1f, 1, 0.1f, "ff2020", 30, 15};
constexpr EnemyBase kSamurai{240, 6.5f, 100, 1.0f, 30, 0.3f, "ff3030", 80, 12};

template <typename Record>
Record crewRecord(const char* kind, int i, const EnemyBase& b, const Walker& w, float xpKill) {
    return Record(instanceName(kind, i), b.health, b.speed, b.mass, b.spawnTimer, b.slashDamage,
                  b.damageTimer, b.damageColor, b.attackDistance, b.attackDamage, w.minStand,
                  w.maxStand, w.minWalk, w.maxWalk, w.attackChance, w.standDistance, w.xpOrb,
                  w.healthOrb, xpKill);
}

CaptainConfig captainRecord(int i) {
    const EnemyBase& b = kCaptain;
    const Walker& w = kCaptainWalk;
    return CaptainConfig(instanceName("captain", i), b.health, b.speed, b.mass, b.spawnTimer,
                         b.slashDamage, b.damageTimer, b.damageColor, b.attackDistance,
                         b.attackDamage, w.minStand, w.maxStand, w.minWalk, w.maxWalk,
                         w.attackChance, w.standDistance, w.xpOrb, w.healthOrb,
                         /*summonTime=*/6, /*summonSkipperNumber=*/1,
                         /*summonBoatswainNumber=*/1, /*summonBruteNumber=*/1, /*xpKill=*/40);
}

// The gorilla, gunslinger and phantom: the base fields and the kill's XP.
template <typename Record>
Record bossRecord(const char* kind, int i, const EnemyBase& b, float xpKill) {
    return Record(instanceName(kind, i), b.health, b.speed, b.mass, b.spawnTimer, b.slashDamage,
                  b.damageTimer, b.damageColor, b.attackDistance, b.attackDamage, xpKill);
}

// The hangman, the burning stick and the little monkey: the base fields, orb chances and XP.
template <typename Record>
Record orbRecord(const char* kind, int i, const EnemyBase& b, float xpOrb, float healthOrb,
                 float xpKill) {
    return Record(instanceName(kind, i), b.health, b.speed, b.mass, b.spawnTimer, b.slashDamage,
                  b.damageTimer, b.damageColor, b.attackDistance, b.attackDamage, xpOrb, healthOrb,
                  xpKill);
}

template <typename Record>
Record projectileRecord(const char* kind, int i, const EnemyBase& b) {
    return Record(instanceName(kind, i), b.health, b.speed, b.mass, b.spawnTimer, b.slashDamage,
                  b.damageTimer, b.damageColor, b.attackDistance, b.attackDamage);
}

SamuraiConfig samuraiRecord(int i) {
    const EnemyBase& b = kSamurai;
    return SamuraiConfig(instanceName("samurai", i), b.health, /*accelerationRun=*/1.0f, b.speed,
                         /*jumpSpeedMax=*/13.0f, /*slashSpeedMax=*/30.0f,
                         /*jumpToSlashHeight=*/40.0f, /*oneSlashTimerMax=*/0.6f,
                         /*staminaMax=*/100.0f, /*staminaIncreasePerSecond=*/35.0f,
                         /*slashStaminaPerMeter=*/0.08f, /*slashStaminaStart=*/5.0f,
                         /*slashVectorMinimumLength=*/14.0f, b.mass, b.spawnTimer, b.slashDamage,
                         b.damageTimer, b.damageColor, b.attackDistance, b.attackDamage,
                         /*xpKill=*/250);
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

// The values a field may take for the game to stay playable, by key (the same key means the
// same thing in every record that has it) or, for the boss phases, by the key's ending.
struct PlayableRange {
    const char* key;
    double lowest;
    double highest;
};

constexpr double kMax = kMaxTuningValue;

const PlayableRange kPlayableRanges[] = {
    // At 0 the hero (or samurai) cannot run, leap or move its blade, and has no time to draw.
    {"acceleration_run", 0.01, kMax},
    {"speed_run_max", 0.1, kMax},
    {"jump_speed_max", 0.1, kMax},
    {"slash_speed_max", 1, kMax},
    {"one_slash_timer_max", 0.05, kMax},
    // At 0 every stroke segment counts as a slash and stamina is gone at the first touch.
    {"slash_vector_minimum_length", 1, kMax},
    // At 0 spent stamina never comes back: no more slashes.
    {"stamina_increase_per_second", 0.1, kMax},
    {"power_value_max", 1, kMax},
    {"slash_number_max", 1, 100},
    // At 0 an enemy dies as it appears; a slash that does no damage leaves it unbeatable.
    {"health_max", 1, kMax},
    {"slash_damage", 0.1, kMax},
    {"mass", 0.1, kMax},
    // Boss phases: a series has at least one bullet, leaps and waits take time, and a summons
    // or a lay of mines stays within what a level can hold.
    {"_bullet_in_series_number", 1, 20},
    {"_time_between_series", 0.1, kMax},
    {"_time_between_bullets", 0.05, kMax},
    {"_jump_timer", 0.1, kMax},
    {"_monkey_number", 0, 50},
    {"_groups_number", 0, 20},
    {"_mine_number", 0, 20},
    {"_ghost_number", 1, 20},
    {"_ghost_timer", 0.1, kMax},
    {"summon_time", 0.1, kMax},
    {"summon_skipper_number", 0, 20},
    {"summon_boatswain_number", 0, 20},
    {"summon_brute_number", 0, 20},
    // The ground line stays below the top of the smallest screen (320 points).
    {"map_ground_height", 0, 300},
};

PlayableRange playableRange(const std::string& key) {
    for (const PlayableRange& range : kPlayableRanges) {
        const std::string want(range.key);
        const bool ending = want[0] == '_';
        if (key == want || (ending && key.size() > want.size() &&
                            key.compare(key.size() - want.size(), want.size(), want) == 0)) {
            return range;
        }
    }
    return {"", 0, kMaxTuningValue};
}

template <typename Record, size_t N>
void append(std::vector<const Config*>& out, const std::array<Record, N>& records) {
    for (const Record& record : records)
        out.push_back(&record);
}

}  // namespace

GameConfigs::GameConfigs()
    : hero_(heroRecord()),
      skipper_{{crewRecord<SkipperConfig>("skipper", 0, kSkipper, kSkipperWalk, 10),
                crewRecord<SkipperConfig>("skipper", 1, kSkipper, kSkipperWalk, 10),
                crewRecord<SkipperConfig>("skipper", 2, kSkipper, kSkipperWalk, 10)}},
      boatswain_{{crewRecord<BoatswainConfig>("boatswain", 0, kBoatswain, kBoatswainWalk, 15),
                  crewRecord<BoatswainConfig>("boatswain", 1, kBoatswain, kBoatswainWalk, 15),
                  crewRecord<BoatswainConfig>("boatswain", 2, kBoatswain, kBoatswainWalk, 15)}},
      brute_{{crewRecord<BruteConfig>("brute", 0, kBrute, kBruteWalk, 25),
              crewRecord<BruteConfig>("brute", 1, kBrute, kBruteWalk, 25),
              crewRecord<BruteConfig>("brute", 2, kBrute, kBruteWalk, 25)}},
      captain_{{captainRecord(0), captainRecord(1), captainRecord(2)}},
      chief_{{crewRecord<ChiefConfig>("chief", 0, kChief, kChiefWalk, 20),
              crewRecord<ChiefConfig>("chief", 1, kChief, kChiefWalk, 20),
              crewRecord<ChiefConfig>("chief", 2, kChief, kChiefWalk, 20)}},
      swordsman_{{crewRecord<SwordsmanConfig>("swordsman", 0, kSwordsman, kSwordsmanWalk, 18),
                  crewRecord<SwordsmanConfig>("swordsman", 1, kSwordsman, kSwordsmanWalk, 18),
                  crewRecord<SwordsmanConfig>("swordsman", 2, kSwordsman, kSwordsmanWalk, 18)}},
      gorilla_{{bossRecord<GorillaConfig>("gorilla", 0, kGorilla, 150),
                bossRecord<GorillaConfig>("gorilla", 1, kGorilla, 150),
                bossRecord<GorillaConfig>("gorilla", 2, kGorilla, 150),
                bossRecord<GorillaConfig>("gorilla", 3, kGorilla, 150),
                bossRecord<GorillaConfig>("gorilla", 4, kGorilla, 150),
                bossRecord<GorillaConfig>("gorilla", 5, kGorilla, 150)}},
      burningStick_{{orbRecord<BurningStickConfig>("burning_stick", 0, kBurningStick, 40, 20, 5),
                     orbRecord<BurningStickConfig>("burning_stick", 1, kBurningStick, 40, 20, 5),
                     orbRecord<BurningStickConfig>("burning_stick", 2, kBurningStick, 40, 20, 5)}},
      gunslinger_{{bossRecord<GunslingerConfig>("gunslinger", 0, kGunslinger, 150),
                   bossRecord<GunslingerConfig>("gunslinger", 1, kGunslinger, 150),
                   bossRecord<GunslingerConfig>("gunslinger", 2, kGunslinger, 150),
                   bossRecord<GunslingerConfig>("gunslinger", 3, kGunslinger, 150),
                   bossRecord<GunslingerConfig>("gunslinger", 4, kGunslinger, 150),
                   bossRecord<GunslingerConfig>("gunslinger", 5, kGunslinger, 150)}},
      gunslingerBullet_{
          {projectileRecord<GunslingerBulletConfig>("gunslinger_bullet", 0, kGunslingerBullet),
           projectileRecord<GunslingerBulletConfig>("gunslinger_bullet", 1, kGunslingerBullet),
           projectileRecord<GunslingerBulletConfig>("gunslinger_bullet", 2, kGunslingerBullet)}},
      phantom_{{bossRecord<PhantomConfig>("phantom", 0, kPhantom, 150),
                bossRecord<PhantomConfig>("phantom", 1, kPhantom, 150),
                bossRecord<PhantomConfig>("phantom", 2, kPhantom, 150),
                bossRecord<PhantomConfig>("phantom", 3, kPhantom, 150),
                bossRecord<PhantomConfig>("phantom", 4, kPhantom, 150),
                bossRecord<PhantomConfig>("phantom", 5, kPhantom, 150)}},
      littleMonkey_{{orbRecord<LittleMonkeyConfig>("little_monkey", 0, kLittleMonkey, 10, 5, 3),
                     orbRecord<LittleMonkeyConfig>("little_monkey", 1, kLittleMonkey, 10, 5, 3),
                     orbRecord<LittleMonkeyConfig>("little_monkey", 2, kLittleMonkey, 10, 5, 3)}},
      hangman_{{orbRecord<HangmanConfig>("hangman", 0, kHangman, 50, 50, 180),
                orbRecord<HangmanConfig>("hangman", 1, kHangman, 50, 50, 180),
                orbRecord<HangmanConfig>("hangman", 2, kHangman, 50, 50, 180),
                orbRecord<HangmanConfig>("hangman", 3, kHangman, 50, 50, 180),
                orbRecord<HangmanConfig>("hangman", 4, kHangman, 50, 50, 180),
                orbRecord<HangmanConfig>("hangman", 5, kHangman, 50, 50, 180)}},
      hangmanBullet_{{projectileRecord<HangmanBulletConfig>("hangman_bullet", 0, kHangmanBullet),
                      projectileRecord<HangmanBulletConfig>("hangman_bullet", 1, kHangmanBullet),
                      projectileRecord<HangmanBulletConfig>("hangman_bullet", 2, kHangmanBullet)}},
      hangmanMine_{{projectileRecord<HangmanMineConfig>("hangman_mine", 0, kHangmanMine),
                    projectileRecord<HangmanMineConfig>("hangman_mine", 1, kHangmanMine),
                    projectileRecord<HangmanMineConfig>("hangman_mine", 2, kHangmanMine)}},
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
    // none is negative, and none comes near the ceiling. Some must also stay off zero or under
    // a bound of their own for the game to be playable. The files cannot set others.
    for (const Config* record : records()) {
        for (ConfigFieldBase& field : const_cast<Config*>(record)->fields()) {
            const PlayableRange range = playableRange(field.name());
            field.limit(range.lowest, range.highest);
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
