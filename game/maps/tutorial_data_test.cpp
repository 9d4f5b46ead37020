#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/maps/tutorial_test_support.h"

namespace vosk::test {
namespace {

int indexedQuads(const Composition& layout) {
    std::unique_ptr<Node> node = createNode(layout, Placement{});
    int n = 0;
    for (const Node& child : node->children()) {
        const auto* quad = dynamic_cast<const ColorQuadDrawable*>(child.drawable.get());
        n += quad && quad->indexed();
    }
    return n;
}

TEST_F(TutorialTest, BuiltArenaPicturesClipsPointerAndSkipPanel) {
    for (uint16_t res = 11; res <= 13; ++res) {
        auto arena = getComposition(res::Id(10, res));
        ASSERT_TRUE(arena) << res;
        EXPECT_GE(arena->width, 480) << res;
        EXPECT_GE(indexedQuads(*arena), 1) << res << ": spawn areas";
    }
    for (uint16_t res : {9,  10, 11, 12, 15, 16, 17, 18, 21, 22, 23, 24,
                         25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 39, 40}) {
        auto clip = getAnimation(res::Id(109, res));
        ASSERT_TRUE(clip) << res;
        EXPECT_FALSE(clip->loop) << res;
        EXPECT_GT(clip->length, 0) << res;
    }
    EXPECT_TRUE(getAnimation(res::Id(84, 97)));

    auto panel = getComposition(res::Id(109, 43));
    ASSERT_TRUE(panel);
    std::unique_ptr<Node> node = createNode(*panel, Placement{});
    ASSERT_NE(node->findChild(0), nullptr) << "the caption's place";
    Node* button = node->findChild(1);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->findChild(0), nullptr);
    EXPECT_NE(button->findChild(1), nullptr) << "the pressed picture";
}

TEST_F(TutorialTest, BuiltQuestTableStartsWithTheTutorialsThreeEntries) {
    const std::vector<uint8_t> bytes = builtFile("story_easy.csv");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CsvReader csv(in, "story_easy.csv");
    auto table = std::make_unique<ArenaTable>();
    readArenaTable(ArenaVariant::Story, csv, *table);
    ASSERT_GE(table->entryCount, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table->entries[i].group, 0) << i;
        EXPECT_EQ(table->entries[i].arena, i + 1) << i;
    }
    EXPECT_NE(table->entries[3].group, 0);
    // The waves of each tutorial entry: {duration, skippers, boatswains, orb factor}.
    struct Wave {
        float duration;
        float skippers, boatswains, orbFactor;
    };
    std::vector<Wave> waves[3];
    for (int r = 0; r < table->rowCount; ++r) {
        const float* row = table->rows[r];
        for (int i = 0; i < 3; ++i) {
            if (row[0] == static_cast<float>(table->entries[i].number)) {
                float others = 0;
                for (int g = 2; g < 13; ++g)
                    others += row[2 + g * 5];
                EXPECT_EQ(others, 0) << "entry " << i << ": crew enemies only";
                waves[i].push_back({row[1], row[2], row[7], row[kRowOrbFactor]});
            }
        }
    }
    // The first arena: one enemy-free wave that outlasts the lesson's opening steps.
    ASSERT_EQ(waves[0].size(), 1u);
    EXPECT_GE(waves[0][0].duration, 3600);
    EXPECT_EQ(waves[0][0].skippers + waves[0][0].boatswains, 0);
    // The second: two skippers, then two boatswains that drop a health orb each.
    ASSERT_EQ(waves[1].size(), 2u);
    EXPECT_EQ(waves[1][0].skippers, 2);
    EXPECT_EQ(waves[1][1].boatswains, 2);
    EXPECT_GT(waves[1][1].orbFactor, 0.1f);
    // The third: a crew wave for the power lesson.
    ASSERT_GE(waves[2].size(), 1u);
    EXPECT_GT(waves[2][0].skippers + waves[2][0].boatswains, 0);
}

}  // namespace
}  // namespace vosk::test
