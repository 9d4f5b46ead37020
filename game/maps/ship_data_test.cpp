#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/sound/manager.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/ship_test_support.h"
#include "tools/democontent/ship_content.h"

namespace vosk::test {
namespace {

namespace demo = tools::democontent;

// An arena picture: as wide as the tablet's playfield at least, its spawn areas on the ground
// and inside it.
void expectArenaPicture(const Composition& picture, float ground) {
    EXPECT_GE(picture.width, 512);
    EXPECT_LE(picture.width, 960);
    EXPECT_EQ(picture.height, 320);
    expectSpawnAreas(spawnQuads(picture), ground, 0, picture.width);
}

TEST_F(MapDataTest, BuiltShipPacksAndThemes) {
    EXPECT_EQ(world.configs().ship().map_ground_height.value(), demo::kShipGroundHeight);
    EXPECT_EQ(world.configs().shipDungeon().map_ground_height.value(),
              demo::kShipDungeonGroundHeight);
    EXPECT_EQ(world.configs().shipCargo().map_ground_height.value(), demo::kShipCargoGroundHeight);
    auto backdrop = getComposition(res::Id(19, 0));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->width, 512);
    EXPECT_EQ(backdrop->height, 320);
    for (uint16_t tile : {1, 2}) {
        auto piece = getComposition(res::Id(19, tile));
        ASSERT_TRUE(piece) << tile;
        EXPECT_GE(piece->width, 64) << tile;
        EXPECT_LE(piece->width, 128) << tile;
    }
    // The deck's kinds by the map's table: backs with spawn areas, fronts as wide.
    Ship place(firstEntryOf(ShipMap::kPlace), 1);
    posted();
    float total = 0;
    for (int layer = ShipMap::kFirstArenaLayer; layer <= ShipMap::kTransitLayer; layer += 2) {
        SCOPED_TRACE(layer);
        const LayerRecord& back = place.layer(layer);
        EXPECT_EQ(place.layer(layer + 1).width, back.width) << "its front picture";
        expectSpawnAreas(spawnQuads(*back.node, back.halfWidth, back.halfHeight),
                         demo::kShipGroundHeight, 0, back.width);
        if (layer == ShipMap::kSticksLayer) {
            EXPECT_EQ(back.width, 512) << "the fixed camera's arena";
        }
    }
    for (int i = 3; i <= 14; i += 2)
        expectArenaPicture(*getComposition(res::Id(19, static_cast<uint16_t>(i))),
                           demo::kShipGroundHeight);
    // The first deck's two crates, keyed for the story event, are plain visible quads.
    std::unique_ptr<Node> deck = createNode(*getComposition(res::Id(19, 3)), Placement{});
    for (int key : ShipMap::kCrateKeys) {
        Node* crate = deck->findChild(key);
        ASSERT_NE(crate, nullptr) << key;
        const auto* quad = dynamic_cast<const ColorQuadDrawable*>(crate->drawable.get());
        ASSERT_NE(quad, nullptr) << key;
        EXPECT_FALSE(quad->indexed()) << "not a spawn area";
        EXPECT_GE(crate->scaleX, 20) << key;
    }
    // The story goes on after the port: the deck, three dungeon levels and the hold; the
    // deck's arenas all within the tile rows' reach.
    const std::unique_ptr<ArenaTable> story = builtStoryTable();
    std::vector<int> codes[3];
    int firstShip = -1, lastPort = -1;
    for (int i = 0; i < story->entryCount; ++i) {
        const ArenaEntry& e = story->entries[i];
        if (e.group == 3)
            lastPort = i;
        if (e.group == 4) {
            if (firstShip < 0)
                firstShip = i;
            total += place.layer(ShipMap::layerOfArenaCode(e.arena)).width;
        }
        if (e.group >= 4 && e.group <= 6 && e.number != 0)
            codes[e.group - 4].push_back(e.arena);
    }
    EXPECT_EQ(firstShip, lastPort + 1) << "the ship follows the port";
    EXPECT_EQ(codes[0], (std::vector<int>{1, 2, 3, 50, 90, 1000}));
    EXPECT_EQ(codes[1], (std::vector<int>{1, 50, 90}));
    EXPECT_EQ(codes[2], (std::vector<int>{1, 1}));
    EXPECT_LE(total, 49 * place.layer(ShipMap::kFrontTile).width);
    EXPECT_LE(total, 49 * place.layer(ShipMap::kMiddleTile).width);
    // The hold's four story panels carry words, their closings fade the same words.
    for (uint16_t panel : {0, 2, 4, 6}) {
        EXPECT_EQ(demo::hintClipWords(panel).size(), 2u) << panel;
        EXPECT_EQ(demo::hintClipWords(panel + 1), demo::hintClipWords(panel)) << panel;
        EXPECT_EQ(getAnimation(res::Id(109, panel))->tracks.size(), 3u) << panel;
    }

    // Dungeon and cargo hold.
    for (uint16_t res : {0, 2, 4})
        expectArenaPicture(*getComposition(res::Id(22, res)), demo::kShipDungeonGroundHeight);
    EXPECT_EQ(getComposition(res::Id(22, 4))->width, 512) << "the dungeon's sticks";
    for (uint16_t res : {1, 3, 5})
        EXPECT_GT(getComposition(res::Id(22, res))->width, 0) << res;
    expectArenaPicture(*getComposition(res::Id(25, 0)), demo::kShipCargoGroundHeight);
    EXPECT_EQ(getComposition(res::Id(25, 1))->width, getComposition(res::Id(25, 0))->width);

    for (uint16_t folder : {114, 115})
        expectLoopingThemes(folder);
}

}  // namespace
}  // namespace vosk::test
