/*
 * Loads the shipped NINJUTSU layouts and texts under each display setting and checks every node
 * key, sprite, animation and text that the panel, its cards and the upgrade hint look up. A broken
 * content pack therefore fails here rather than as a warning at run time. The fixture's helpers
 * build a node tree from a composition and gather its sprites. The single test walks the panel,
 * the five card layouts, the five description texts and the hint layout, then expects the captured
 * log to be empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/scene/ustring.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/jutsu_card.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/frontend/upgrade_hint_view.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

class BuiltNinjutsuDataTest : public FrontEndTest, public ::testing::WithParamInterface<int> {
  protected:
    // Null for a null node or for a node whose drawable is not a sprite, so an absent child fails
    // an EXPECT_NE instead of crashing.
    static SpriteDrawable* picture(Node* node) {
        return node ? dynamic_cast<SpriteDrawable*>(node->drawable.get()) : nullptr;
    }
    // True only for an indexed colour quad; a null node or any other drawable gives false.
    static bool marker(Node* node) {
        auto* quad = node ? dynamic_cast<ColorQuadDrawable*>(node->drawable.get()) : nullptr;
        return quad && quad->indexed();
    }
    // Null when the composition id does not resolve, so each caller can ASSERT on the result
    // before walking it.
    static std::unique_ptr<Node> made(res::Id id) {
        const std::shared_ptr<Composition> layout = getComposition(id);
        return layout ? createNode(*layout, Placement()) : nullptr;
    }
    // Every sprite under node, depth first.
    static void sprites(Node& node, std::vector<SpriteDrawable*>& out) {
        if (SpriteDrawable* s = picture(&node))
            out.push_back(s);
        for (Node& child : node.children())
            sprites(child, out);
    }
};

TEST_P(BuiltNinjutsuDataTest, EveryKeyThePanelTheCardsAndTheHintRead) {
    // Runs once for display 0 and once for display 1, so both packs are checked.
    useDisplay(GetParam());
    // Started before anything is loaded, so any warning raised while building these nodes reaches
    // the empty-log check at the end.
    LogCapture log;
    const std::unique_ptr<Node> panel = made(NinjutsuPanel::kLayout);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->childCount(), 10);
    Node* gauge = panel->findChild(NinjutsuPanel::kGaugeGroup);
    ASSERT_NE(gauge, nullptr);
    // JutsuLevelGauge::make takes this sprite's image for its sector drawable and logs a warning
    // when the picture is absent.
    EXPECT_NE(picture(gauge->findChild(JutsuLevelGauge::kPictureKey)), nullptr);
    Node* glow = gauge->findChild(NinjutsuPanel::kPurchaseKey);
    ASSERT_NE(glow, nullptr);
    ASSERT_GT(glow->childCount(), 0);
    EXPECT_NE(keyframeTrackOf(glow->children().front()), nullptr);
    // The panel's constructor sets this clip to kPurchaseEnd to hold it finished, and onBuy
    // restarts it at 0, so its length must equal that constant.
    EXPECT_FLOAT_EQ(AnimationControl(glow).length(), NinjutsuPanel::kPurchaseEnd);
    // Keys 1 to 5 and 7 are the front place, cost, name, level, description and touch area, which
    // the panel reads through placeholder(); here each must be an indexed colour quad.
    for (int key : {1, 2, 3, 4, 5, 7})
        EXPECT_TRUE(marker(panel->findChild(key))) << key;
    // The description node's horizontal scale is the width the panel wraps the description to, so
    // a small value would wrap almost every word.
    EXPECT_GT(panel->findChild(NinjutsuPanel::kDescription)->scaleX, 100);
    Node* buy = panel->findChild(NinjutsuPanel::kBuyButton);
    ASSERT_NE(buy, nullptr);
    EXPECT_NE(picture(buy->findChild(0)), nullptr);
    EXPECT_NE(picture(buy->findChild(1)), nullptr);
    // SwipeHint moves nodes 8 and 9 in and out of sight; each must carry something to draw as
    // children.
    for (int key : SwipeHint::kArrowKeys)
        EXPECT_GT(panel->findChild(key)->childCount(), 0) << key;

    // Five cards, each its own picture, drawn at the normal size in every pack.
    std::set<const vre::Texture*> faces;
    for (res::Id id : JutsuCard::kLayouts) {
        const std::unique_ptr<Node> card = made(id);
        ASSERT_NE(card, nullptr) << id.res;
        std::vector<SpriteDrawable*> found;
        sprites(*card, found);
        ASSERT_EQ(found.size(), 1u) << id.res;
        // Texture pointers go into a set, so two cards sharing a picture make the count fall below
        // five.
        faces.insert(found[0]->image().texture.get());
    }
    EXPECT_EQ(faces.size(), 5u);

    std::set<std::string> texts;
    for (res::Id id : NinjutsuPanel::kDescriptions) {
        const UString text = res::getText(id);
        // More than 20 characters rules out an empty or near-empty text.
        EXPECT_GT(text.count(), 20u) << id.res;
        // Raw bytes go into the set, so two jutsus pointing at the same text are caught.
        texts.insert(text.bytes());
    }
    EXPECT_EQ(texts.size(), 5u);

    const std::unique_ptr<Node> hint = made(UpgradeHintView::kLayout);
    ASSERT_NE(hint, nullptr);
    // Its two seals (one picture twice) and its two lines of words.
    std::vector<SpriteDrawable*> pictures;
    sprites(*hint, pictures);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures[0]->image().texture, pictures[1]->image().texture);
    EXPECT_NE(pictures[2]->image().texture, pictures[0]->image().texture);
    // Any warning logged while building the panel, the cards or the hint fails the test.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Displays, BuiltNinjutsuDataTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace vosk::test
