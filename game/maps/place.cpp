#include "game/maps/place.h"

#include <iterator>

#include "game/app/game_random.h"
#include "game/app/profile.h"

namespace vosk {

int pickLook(const LookPick& pick, GameRandom& random) {
    switch (pick.way) {
        case LookPick::One:
            return pick.a;
        case LookPick::EitherOf:
            return random.next() % 2 == 0 ? pick.a : pick.b;
        case LookPick::AnyOf:
            return static_cast<int>(random.next() % pick.a) * pick.b;
    }
    return pick.a;
}

namespace {

constexpr LookPick one(int look) {
    return {LookPick::One, static_cast<int8_t>(look), 0};
}
constexpr LookPick either(int a, int b) {
    return {LookPick::EitherOf, static_cast<int8_t>(a), static_cast<int8_t>(b)};
}
constexpr LookPick anyOf(int count, int step = 1) {
    return {LookPick::AnyOf, static_cast<int8_t>(count), static_cast<int8_t>(step)};
}

using Orb = ConfigField<float> HeroConfig::*;
using Achievement = int AchievementCounters::*;

constexpr Orb kNoOrb = nullptr;
constexpr Achievement kNone = nullptr;
constexpr Achievement kForestDone = &AchievementCounters::completeQuestBambooForest;
constexpr Achievement kVillageDone = &AchievementCounters::completeQuestVillage;
constexpr Achievement kPortDone = &AchievementCounters::completeQuestPort;
constexpr Achievement kCargoDone = &AchievementCounters::completeQuestShipCargo;
constexpr Achievement kStairwayDone = &AchievementCounters::completeQuestStairway;

using E = SamuraiEnding;
constexpr bool Y = true, N = false;

// By PlaceId. Columns: looks (skipper, boatswain, brute, burning stick, petals); rules
// (lessons, stairway, fly in, power gestures, hold samurai, samurai ending, orb values);
// records (chapter, completed on entry, on leaving, only past the power's level).
// clang-format off
const Place kPlaces[] = {
    // The orb lessons pay what the forest's orbs pay, so the XP shown and the health healed
    // are the ones the lesson speaks of.
    {PlaceId::Tutorial,
     anyOf(4), anyOf(4), anyOf(3), 1, N,
     Y, N, N, Y, N, E::NextLevel,
     &HeroConfig::bamboo_forest_orb_health, &HeroConfig::bamboo_forest_orb_xp,
     0, kNone, kNone, N},
    {PlaceId::BambooForest,
     either(0, 2), either(0, 3), one(0), 1, N,
     N, N, N, Y, N, E::NextLevel,
     &HeroConfig::bamboo_forest_orb_health, &HeroConfig::bamboo_forest_orb_xp,
     1, kNone, kForestDone, Y},
    {PlaceId::Village,
     one(0), either(1, 3), anyOf(2), 0, N,
     N, N, N, Y, N, E::NextLevel,
     &HeroConfig::village_orb_health, &HeroConfig::village_orb_xp,
     2, kForestDone, kVillageDone, N},
    {PlaceId::Port,
     either(2, 3), either(1, 2), anyOf(2, 2), 1, N,
     N, N, N, Y, N, E::NextLevel,
     &HeroConfig::port_orb_health, &HeroConfig::port_orb_xp,
     3, kVillageDone, kPortDone, N},
    {PlaceId::Ship,
     either(1, 2), either(0, 2), anyOf(2, 2), 1, N,
     N, N, N, Y, N, E::NextLevel,
     &HeroConfig::ship_orb_health, &HeroConfig::ship_orb_xp,
     0, kPortDone, kNone, N},
    {PlaceId::ShipDungeon,
     either(0, 2), either(1, 3), one(0), 1, N,
     N, N, N, Y, N, E::NextLevel,
     &HeroConfig::ship_orb_health, &HeroConfig::ship_orb_xp,
     0, kNone, kNone, N},
    {PlaceId::ShipCargo,
     anyOf(4), anyOf(4), anyOf(3), 1, N,
     N, N, Y, N, Y, E::HoldScene,
     &HeroConfig::ship_orb_health, &HeroConfig::ship_orb_xp,
     6, kNone, kCargoDone, N},
    {PlaceId::Stairway,
     either(0, 2), either(1, 2), one(2), 1, N,
     N, Y, N, Y, N, E::NextLevel,
     &HeroConfig::stairway_orb_health, &HeroConfig::stairway_orb_xp,
     7, kCargoDone, kStairwayDone, N},
    {PlaceId::Sakura,
     either(1, 3), either(0, 1), one(2), 1, Y,
     N, N, N, Y, N, E::StoryEvent,
     &HeroConfig::sakura_orb_health, &HeroConfig::sakura_orb_xp,
     0, kStairwayDone, kNone, N},
    // The grove's boss arena: the grove's looks, no orb values, no power gestures.
    {PlaceId::SakuraVariant,
     either(1, 3), either(0, 1), one(2), 1, Y,
     N, N, N, N, N, E::StoryEvent,
     kNoOrb, kNoOrb,
     0, kStairwayDone, kNone, N},
    {PlaceId::None,
     anyOf(4), anyOf(4), anyOf(3), 1, N,
     N, N, N, Y, N, E::NextLevel,
     kNoOrb, kNoOrb,
     0, kNone, kNone, N},
};
// clang-format on

static_assert(std::size(kPlaces) == static_cast<size_t>(PlaceId::None) + 1, "one row per place");

}  // namespace

const Place& Place::of(PlaceId id) {
    const auto i = static_cast<size_t>(id);
    return i < std::size(kPlaces) ? kPlaces[i] : kPlaces[std::size(kPlaces) - 1];
}

}  // namespace vosk
