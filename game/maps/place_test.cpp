#include "game/maps/place.h"

#include <gtest/gtest.h>

#include "game/app/profile.h"

namespace vosk {
namespace {

// The table is read by index: a row out of order gives a place another's rules.
TEST(PlaceTest, EachRowIsItsOwnPlaceAndAnUnknownIdIsNone) {
    for (int i = 0; i <= static_cast<int>(PlaceId::None); ++i) {
        const auto id = static_cast<PlaceId>(i);
        EXPECT_EQ(Place::of(id).id, id) << i;
    }
    EXPECT_EQ(Place::of(static_cast<PlaceId>(200)).id, PlaceId::None);
}

// Reaching a story place completes the one before it, the achievement that place's own end
// completes.
TEST(PlaceTest, ReachingAPlaceCompletesWhatLeavingTheOneBeforeCompletes) {
    const struct {
        PlaceId before, next;
        int AchievementCounters::*achievement;
    } steps[] = {
        {PlaceId::BambooForest, PlaceId::Village, &AchievementCounters::completeQuestBambooForest},
        {PlaceId::Village, PlaceId::Port, &AchievementCounters::completeQuestVillage},
        {PlaceId::Port, PlaceId::Ship, &AchievementCounters::completeQuestPort},
        {PlaceId::ShipCargo, PlaceId::Stairway, &AchievementCounters::completeQuestShipCargo},
        {PlaceId::Stairway, PlaceId::Sakura, &AchievementCounters::completeQuestStairway},
        {PlaceId::Stairway, PlaceId::SakuraVariant, &AchievementCounters::completeQuestStairway},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.next));
        EXPECT_EQ(Place::of(s.next).completesOnEntry, s.achievement);
        if (s.next != PlaceId::SakuraVariant) {
            EXPECT_EQ(Place::of(s.before).completesOnLeaving, s.achievement);
        }
    }
    for (PlaceId quiet : {PlaceId::Tutorial, PlaceId::BambooForest, PlaceId::ShipDungeon,
                          PlaceId::ShipCargo, PlaceId::None})
        EXPECT_EQ(Place::of(quiet).completesOnEntry, nullptr) << static_cast<int>(quiet);
}

}  // namespace
}  // namespace vosk
