// Hostile packs: layouts and animations nested past the limit, and layouts whose nodes double
// at every level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/render_test_fixture.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/load_mark.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_build_scope.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"
#include "tools/packwriter/hostile_packs.h"

namespace vosk {
namespace {

using res::Id;

std::string tooDeep(uint16_t res) {
    return std::string(LoadMark::kTooDeep) + " id.folder: 0 id.res: " + std::to_string(res) +
           " in " + res::Manager::instance().folder(0).fileName();
}

// Nodes in the tree under node, node itself included.
int treeSize(const Node& node) {
    int n = 1;
    for (const Node& child : node.children()) {
        n += treeSize(child);
    }
    return n;
}

class HostilePackTest : public vre::test::RenderTest {
  protected:
    HostilePackTest() {
        res::Manager::setTextureMaker(&res::makeTexture);
        res::Manager::setCompositionMaker(&makeComposition);
        res::Manager::setAnimationMaker(&makeAnimation);
    }

    res::packtest::TempBundle bundle_;
    res::Manager manager_;
};

TEST_F(HostilePackTest, LayoutsNestUpToTheLimitAndNoDeeper) {
    bundle_.writePack("0", tools::nestedLayouts(kMaxNesting + 1));
    {
        test::LogCapture log;
        // A chain of exactly the limit, read from its second layout, is fine and builds.
        std::shared_ptr<Composition> atLimit = getComposition(Id(0, 1));
        ASSERT_TRUE(atLimit);
        EXPECT_EQ(kMaxNesting, atLimit->nesting);
        EXPECT_EQ(kMaxNesting + 1, treeSize(*createNode(*atLimit, Placement())));
        // One level more, with the rest already in the cache: refused all the same.
        EXPECT_FALSE(getComposition(Id(0, 0)));
        EXPECT_EQ(std::vector<std::string>{tooDeep(0)}, log.messages());
    }
    // Nothing cached now (a new manager, which has said nothing yet): the reader stops at the
    // limit, with one line naming what was asked.
    res::Manager fresh;
    test::LogCapture log;
    EXPECT_FALSE(getComposition(Id(0, 0)));
    EXPECT_EQ(std::vector<std::string>{tooDeep(0)}, log.messages());
    EXPECT_EQ(0, LoadMark::depth());
}

TEST_F(HostilePackTest, ChainsFarPastTheLimitAreRefusedQuickly) {
    struct Case {
        tools::PackWriter pack;
        bool animation;
    } cases[] = {{tools::nestedLayouts(8000), false}, {tools::nestedAnimations(8000), true}};
    for (const Case& c : cases) {
        bundle_.writePack("0", c.pack);
        res::Manager manager;
        test::LogCapture log;
        if (c.animation) {
            EXPECT_FALSE(getAnimation(Id(0, 0)));
            // The chain from far down its length fits again.
            EXPECT_TRUE(getAnimation(Id(0, 8000 - kMaxNesting)));
        } else {
            EXPECT_FALSE(getComposition(Id(0, 0)));
            EXPECT_TRUE(getComposition(Id(0, 8000 - kMaxNesting)));
        }
        EXPECT_EQ(std::vector<std::string>{tooDeep(0)}, log.messages()) << c.animation;
    }
}

TEST_F(HostilePackTest, DoublingLayoutsStopAtTheNodeLimit) {
    // j levels above the colour quad make 3 * 2^j - 2 nodes, and createNode one more: 50
    // million asked for from entry 0, while the tree from entry 8 still builds whole.
    bundle_.writePack("0", tools::doublingLayouts(24));
    const int smallTree = 3 * (1 << 15) - 1;
    ASSERT_LT(smallTree, kMaxBuiltNodes);
    std::shared_ptr<Composition> small = getComposition(Id(0, 8));
    ASSERT_TRUE(small);
    EXPECT_EQ(smallTree, treeSize(*createNode(*small, Placement())));

    std::shared_ptr<Composition> huge = getComposition(Id(0, 0));
    ASSERT_TRUE(huge);
    test::LogCapture log;
    std::unique_ptr<Node> node = createNode(*huge, Placement());
    EXPECT_EQ(0, node->childCount());
    EXPECT_EQ(std::vector<std::string>{"Content makes more than 100000 nodes; none built "
                                       "id.folder: 0 id.res: 0"},
              log.messages());
    // The next build counts afresh.
    EXPECT_EQ(smallTree, treeSize(*createNode(*small, Placement())));
}

TEST_F(HostilePackTest, ApplyKeepsEarlierChildrenWhenItsContentIsDiscarded) {
    bundle_.writePack("0", tools::doublingLayouts(20));
    Node node(-1);
    node.addChild(std::make_unique<Node>(7));
    test::LogCapture log;
    getComposition(Id(0, 0))->apply(node, Placement());
    ASSERT_EQ(1, node.childCount());
    EXPECT_EQ(7, node.children().front().key);
    EXPECT_EQ(1u, log.messages().size());
}

}  // namespace
}  // namespace vosk
