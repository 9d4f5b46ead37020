#pragma once

// A recording place for level tests (the shared recording map, hero manager and actor pool,
// noting every call the level makes into the map's log), and a fixture that installs a map
// factory recording what each level asked for.

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/level/level.h"
#include "game/maps/map.h"
#include "game/maps/map_factory.h"
#include "game/maps/world_test_support.h"

namespace vosk::test {

// Everything the fakes answer from the start, set before the level is built; afterwards a test
// sets the built map's fields (map(), map().heroes, map().recordingPool).
struct PlaceAnswers : HeroAnswers, MapAnswers, PoolAnswers {
    PlaceAnswers() {
        aim = {100, 50};
        arenaRight = scrollRight = 2000;
        stage = Rgba();
    }
    // No place's rules.
    PlaceId place = PlaceId::None;
};

// The place a recording factory builds: the shared recording map, answering what the test set,
// that keeps what it was built as and counts its destruction.
class RecordingMap : public FakeMap {
  public:
    RecordingMap(MapClass kind, int levelNumber, const PlaceAnswers& answers)
        : kind(kind), recordingPool(this, &log) {
        static_cast<HeroAnswers&>(heroes) = answers;
        static_cast<MapAnswers&>(*this) = answers;
        static_cast<PoolAnswers&>(recordingPool) = answers;
        level = levelNumber;
        setPlace(answers.place);
        heroes.noteTo = &log;
        pool = &recordingPool;
    }
    ~RecordingMap() override { ++destroyed(); }
    static int& destroyed() {
        static int n = 0;
        return n;
    }

    const MapClass kind;
    RecordingPool recordingPool;
};

// A game application whose levels are built on recording maps (by mapMaker, which makeLevel
// hands them). Every map asked for is noted; the last one built is map().
class LevelTest : public GameAppTest {
  protected:
    struct Asked {
        MapClass kind;
        int level;
        int arena;
    };

    LevelTest() {
        mapMaker = [this](WorldContext& context, MapClass kind, int level,
                          int arena) -> std::unique_ptr<LevelPlace> {
            asked.push_back({kind, level, arena});
            auto made = std::make_unique<RecordingMap>(kind, level, answers);
            built = made.get();
            return made;
        };
    }

    std::unique_ptr<Level> makeLevel(int number) {
        built = nullptr;
        return std::make_unique<Level>(*app, number, mapMaker);
    }
    RecordingMap& map() { return *built; }

    MapMaker mapMaker;
    // What the next map answers from the start.
    PlaceAnswers answers;
    std::vector<Asked> asked;
    RecordingMap* built = nullptr;
};

}  // namespace vosk::test
