// The world a test's place is built on when no game runs, against a world made by a later test.
// Each test runs in a process of its own under ctest; run as one process, the binary's tests
// meet in this order, and the second one fails when the first test's world outlives it.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/config.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_test_support.h"

namespace vosk::test {
namespace {

const char* const kRecords[] = {"config_hero", "config_skipper_easy", "config_chief_hard",
                                "config_samurai_easy", "config_bamboo_forest"};

TEST(TestWorldContextTest, APlaceWithoutAGameHoldsTheRecordsOfItsOwnWorld) {
    ASSERT_EQ(App::instance(), nullptr);
    FakeMap place;
    EXPECT_EQ(&place.context(), &testWorldContext());
    const GameConfigs& configs = place.context().configs();
    EXPECT_EQ(ConfigRegistry::instance().find("config_skipper_easy"), &configs.skipper(0));
    EXPECT_EQ(ConfigRegistry::instance().find("config_hero"), &configs.hero());
}

TEST(TestWorldContextTest, AWorldMadeInALaterTestHoldsTheRecordsThatFilesFill) {
    StandaloneWorld world;
    const GameConfigs& configs = world.context().configs();
    std::vector<const Config*> registered;
    for (const char* name : kRecords)
        registered.push_back(ConfigRegistry::instance().find(name));
    EXPECT_EQ(registered,
              (std::vector<const Config*>{&configs.hero(), &configs.skipper(0), &configs.chief(2),
                                          &configs.samurai(0), &configs.bambooForest()}));
    std::istringstream file(
        "<configs><config name=\"config_skipper_easy\">"
        "<field name=\"health_max\">77</field></config></configs>");
    ConfigRegistry::instance().load(file);
    EXPECT_EQ(configs.skipper(0).health_max.value(), 77);
}

}  // namespace
}  // namespace vosk::test
