/*
 * Checks the built HUD data against the keys the game screens look up. The fixture copies four
 * built packs before each test, and build() turns a layout id into a node tree. The first test
 * checks the child keys of the HUD roots, of the normal and boss panels of every layout, of the
 * alternative portrait and of the power gesture panel. It also checks that each high-resolution
 * pack holds the same entries at double width. The second test checks that, for every layout, the
 * boss bar leaves room under the combo's word.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/folder.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/ingame/game_view.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/power_gesture_view.h"
#include "game/ingame/tutorial_game_view.h"
#include "tests/support/built_data.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

// The keys of a node's children, in order.
std::vector<int> keysOf(Node& node) {
    std::vector<int> keys;
    for (const Node& child : node.children())
        keys.push_back(child.key);
    return keys;
}

// A node counts as a button when it has children under both keys 0 and 1; a null node is never a
// button.
bool isButton(Node* node) {
    return node && node->findChild(0) && node->findChild(1);
}

// The kind check comes before the static_cast, so the cast only runs on a real ColorQuadDrawable;
// the node passes only if that quad is indexed.
bool isIndexedQuad(Node* node) {
    return node && node->drawable && node->drawable->isKindOf(ColorQuadDrawable::classTypeId) &&
           static_cast<ColorQuadDrawable&>(*node->drawable).indexed();
}

class GameScreenDataTest : public test::HudTest {
  protected:
    // These packs must be copied before any getComposition call, or the lookups in build() find
    // nothing.
    GameScreenDataTest() {
        for (const char* pack : {"3", "80", "84", "109"})
            copyBuiltPack(pack);
    }
    std::unique_ptr<Node> build(res::Id id) {
        std::shared_ptr<Composition> layout = getComposition(id);
        // Returns nullptr when the layout is not found, so the tests can assert on it instead of
        // dereferencing.
        return layout ? createNode(*layout, Placement()) : nullptr;
    }
};

TEST_F(GameScreenDataTest, EveryKeyTheScreensNameIsBuilt) {
    // Each HUD root must have exactly keys 0 to 6, in this order.
    const std::vector<int> seven = {0, 1, 2, 3, 4, 5, 6};
    for (res::Id root : {GameView::kHudRoot, GameView::kTabletHudRoot}) {
        std::unique_ptr<Node> hud = build(root);
        ASSERT_NE(hud, nullptr) << root.res;
        EXPECT_EQ(keysOf(*hud), seven);
        Node* status = hud->findChild(0);
        // The bars' two ink frames follow the keys the screen takes.
        EXPECT_EQ(keysOf(*status), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
        // Stamina: capacity and fill; health also its alternative fill.
        EXPECT_EQ(keysOf(*status->findChild(1)), std::vector<int>({0, 1}));
        EXPECT_EQ(keysOf(*status->findChild(2)), std::vector<int>({0, 1, 2}));
    }
    // Layouts split at index 3. Below it, the normal panel has buttons at 0, 1, 2 and 5 and
    // indexed quads at 3 and 4. From 3 on, it has buttons at 0 and 3 and quads at 1 and 2.
    for (int l = 0; l < GameView::kLayouts; ++l) {
        for (const auto& ids : {GameView::kPanels[l], GameView::kTabletPanels[l]}) {
            SCOPED_TRACE(testing::Message() << "layout " << l << " panel " << ids[0].res);
            std::unique_ptr<Node> normal = build(ids[0]);
            std::unique_ptr<Node> boss = build(ids[1]);
            ASSERT_TRUE(normal && boss);
            const std::vector<int> buttons =
                l < 3 ? std::vector<int>{0, 1, 2, 5} : std::vector<int>{0, 3};
            for (int key : buttons)
                EXPECT_TRUE(isButton(normal->findChild(key))) << key;
            for (int key : l < 3 ? std::vector<int>{3, 4} : std::vector<int>{1, 2})
                EXPECT_TRUE(isIndexedQuad(normal->findChild(key))) << key;
            for (int key : l < 3 ? std::vector<int>{0, 1, 2, 4} : std::vector<int>{0, 2})
                EXPECT_TRUE(isButton(boss->findChild(key))) << key;
            // The boss panel's seven-child group sits at key 3 below layout 3 and at key 1 from it
            // on; the same split picks the bar in the next test.
            Node* group = boss->findChild(l < 3 ? 3 : 1);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(keysOf(*group), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
        }
    }
    std::unique_ptr<Node> portraits = build(GameView::kAlternativePortrait);
    ASSERT_NE(portraits, nullptr);
    EXPECT_NE(portraits->findChild(3), nullptr);

    std::unique_ptr<Node> panel = build(PowerGestureView::kPanel);
    ASSERT_NE(panel, nullptr);
    // The inclusive bound asks for 17 children, keys 0 to 16.
    for (int key = 0; key <= 16; ++key)
        EXPECT_NE(panel->findChild(key), nullptr) << key;
    for (const auto& group : PowerGestureView::kGroupTable)
        EXPECT_TRUE(isIndexedQuad(panel->findChild(group.figureKey))) << group.figureKey;
    // Both gesture clips must have a positive length and play once.
    for (res::Id clip : {PowerGestureView::kHint, PowerGestureView::kInstruction}) {
        std::shared_ptr<Animation> animation = getAnimation(clip);
        ASSERT_NE(animation, nullptr) << clip.folder;
        EXPECT_GT(animation->length, 0);
        EXPECT_FALSE(animation->loop);
    }

    // The high-resolution packs hold the same entries, twice the size.
    for (res::Id id : {GameView::kHudRoot, GameView::kPanels[3][1], GameView::kTabletHudRoot,
                       GameView::kAlternativePortrait, PowerGestureView::kPanel,
                       PowerGestureView::kHint, PowerGestureView::kInstruction}) {
        // The normal pack is named by the folder number plus ".mp", the high-resolution one by the
        // number plus "@2x.mp".
        const std::vector<uint8_t> normal = test::builtFile(std::to_string(id.folder) + ".mp");
        const std::vector<uint8_t> high = test::builtFile(std::to_string(id.folder) + "@2x.mp");
        res::Folder small(id.folder, normal.data(), normal.size());
        res::Folder large(id.folder, high.data(), high.size());
        ASSERT_TRUE(small.entry(id.res) && large.entry(id.res)) << id.folder << "," << id.res;
        EXPECT_EQ(large.entry(id.res)->type(), small.entry(id.res)->type());
        // For example, an entry 40 wide in the normal pack must be 80 wide in the @2x pack.
        EXPECT_EQ(large.entry(id.res)->width(), 2 * small.entry(id.res)->width());
    }
}

// In a boss fight the combo's word (the HUD root's placeholder 4, the baseline its letters
// stand on) shows above the boss bar, not under it: its descenders clear the bar's top edge.
TEST_F(GameScreenDataTest, TheBossBarLeavesTheCombosWordInSight) {
    // The check is combo->y - 4 >= bar->y + 8, so with the bar at y 100 the combo must sit at y
    // 112 or more.
    constexpr float kDescent = 4, kHalfBar = 8;
    // panels binds to a whole table by reference, so screen.panels[l][1] picks the boss panel of
    // layout l for either screen.
    const struct {
        res::Id root;
        const res::Id (&panels)[GameView::kLayouts][2];
    } screens[] = {{GameView::kHudRoot, GameView::kPanels},
                   {GameView::kTabletHudRoot, GameView::kTabletPanels}};
    for (const auto& screen : screens) {
        std::unique_ptr<Node> hud = build(screen.root);
        ASSERT_NE(hud, nullptr);
        Node* combo = hud->findChild(4);
        ASSERT_NE(combo, nullptr);
        for (int l = 0; l < GameView::kLayouts; ++l) {
            std::unique_ptr<Node> boss = build(screen.panels[l][1]);
            ASSERT_NE(boss, nullptr);
            Node* bar = boss->findChild(l < 3 ? 3 : 1);
            ASSERT_NE(bar, nullptr);
            EXPECT_GE(combo->y - kDescent, bar->y + kHalfBar)
                << "layout " << l << " of " << screen.root.res << ": combo at " << combo->y
                << ", boss bar at " << bar->y;
        }
    }
}

}  // namespace
}  // namespace vosk
