#include "game/maps/ship_cargo_map.h"

#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

constexpr int kCutscene = pack::kBelowDeckStoryFolder;
constexpr uint16_t kThemeFolder = pack::kBelowDeckThemeFolder;

// Every code shows the same hold; only the transit flag differs, which is mended afterwards.
const Map::ArenaSource kArenas = {ShipCargoMap::kPlace, ShipCargoMap::kBackLayer,
                                  "The ship's cargo hold", nullptr, 0};

float groundOfCargo(const WorldContext& context) {
    return context.configs().shipCargo().map_ground_height.value();
}

}  // namespace

ShipCargoMap::ShipCargoMap(WorldContext& context, int levelNumber, int arenaCode)
    : ShipCargoMap(context, levelNumber, arenaCode, MapBuild()) {}

ShipCargoMap::ShipCargoMap(WorldContext& context, int levelNumber, int arenaCode,
                           const MapBuild& build)
    : Map(context, levelNumber, groundOfCargo(context), build) {
    enterPlace(PlaceId::ShipCargo, arenaCode, build, kPlace);
    setColorsOf(context.configs().shipCargo(), build);
    // The heroes fly in and, once landed, open the story panels.
    startPlace(build, StartEnd::PlaceOwn);
    // A match chooses no music when it is built: the theme playing goes on.
    if (build.twoPlayer())
        return;
    chooseTheme();
    context.profile().story.resumeCheckpoint = false;
}

ShipCargoMap::~ShipCargoMap() = default;

void ShipCargoMap::buildLayers() {
    allocateLayers(kLayers);
    setLayer(true, kBackLayer, getComposition(res::Id(pack::kShipCargoFolder, 0)));
    setLayer(true, kFrontLayer, getComposition(res::Id(pack::kShipCargoFolder, 1)));
}

void ShipCargoMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                                  const Transform& t) {
    if (!layers_ || layerCount_ < kLayers || !arenas_)
        return;
    if (group != 0 && group != 2)
        return;
    for (int i = 0; i < arenaCount_; ++i)
        drawLayer(group == 0 ? arenas_[i].layerIndex : kFrontLayer,
                  {offset.x + arenas_[i].left, offset.y}, t);
}

void ShipCargoMap::buildArenas() {
    const Profile& p = context().profile();
    buildArenaList(kArenas, countedEntries(ArenaTable::kEntries));
    // The list gives every arena the transit flag; only code 1 fights.
    if (p.play.gameMode == GameMode::Challenge) {
        const int c = p.play.challengeIndex;
        const int code =
            c >= 0 && c < GameTables::kChallenges ? context().tables().challenges[c].arena : 0;
        arenas_[0].transitFlag = transitOfArenaCode(code);
    } else if (p.play.gameMode != GameMode::TwoPlayerLevel) {
        const int slot = context().modeSlot();
        const int n = countedEntries(ArenaTable::kEntries);
        for (int i = 0; i < arenaCount_ && slot >= 0 && slot < GameTables::kModeSlots; ++i) {
            const int e = arenas_[i].entryIndex;
            // The lone transit arena of a table without the hold keeps its flag.
            if (e >= 0 && e < n && context().tables().arenaTables[slot].entries[e].group == kPlace)
                arenas_[i].transitFlag =
                    transitOfArenaCode(context().tables().arenaTables[slot].entries[e].arena);
        }
    }
    if (context().onTablet()) {
        scrollLeftLimit_ -= kTabletMargin;
        scrollRightLimit_ += kTabletMargin;
    }
}

void ShipCargoMap::input(const PlaceInput& in) {
    const int s = hintState_;
    if (in.kind == PlaceInput::Kind::TouchBegan && s >= kFirstPanel && s <= kLastPanelClosing) {
        // A panel closes only once it has been read a moment; a closing swallows the touch.
        if (s % 2 == 1 && hintTime_ > kPanelTime)
            setHintState(s + 1);
        return;
    }
    Map::input(in);
}

void ShipCargoMap::chooseTheme() {
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(kThemeFolder, boss < 0 ? 0 : 1));
}

void ShipCargoMap::onArenaStart(int) {
    chooseTheme();
}

void ShipCargoMap::startNextLevel(int levelNumber) {
    // No completion flag: the stairway marks the hold done when it is reached.
    if (context().profile().play.gameMode == GameMode::Waves) {
        context().post(WorldEvent::startLevel(levelNumber));
        return;
    }
    stopHeroLoopSounds();
    context().post(WorldEvent::cutscene(kCutscene, pack::kCargoEndPart, kCutscene,
                                        pack::kCargoLastPart, levelNumber));
}

}  // namespace vosk
