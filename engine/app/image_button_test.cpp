/*
 * Tests ImageButton against hand-built node trees. They check where the touch area lands, which
 * children stay in the node, and that swaps keep sibling order. They also check the log and the
 * clicks when pictures or the node are missing. The last test goes through the app fixture,
 * checking drawn pixels and clicks.
 */
#include "engine/app/image_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/widget_test_fixture.h"
#include "engine/scene/sprite_drawable.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::colourNode;

const Rgba kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);

// A sprite of a picture with no texture page, w x h units large.
std::unique_ptr<Node> pictureNode(int key, float w, float h, float x = 0, float y = 0) {
    Image image;
    image.width = w;
    image.height = h;
    // The key chooses the role: 0 for the normal picture, 1 for the pressed one.
    auto node =
        std::make_unique<Node>(std::make_unique<SpriteDrawable>(image, Rgba(255, 255, 255, 255)));
    node->key = key;
    node->x = x;
    node->y = y;
    return node;
}

// Joins the child keys in order with spaces, so a test sees both which pictures the node holds and
// where they sit.
std::string keysOf(const Node& node) {
    std::string out;
    for (const Node& child : node.children())
        out += (out.empty() ? "" : " ") + std::to_string(child.key);
    return out;
}

class ImageButtonTest : public test::WidgetAppTest {
  protected:
    // A push controller whose click only counts into clicks.
    std::unique_ptr<PushButtonController> counting() {
        return std::make_unique<PushButtonController>(makeFunction<void()>([this] { ++clicks; }));
    }

    int clicks = 0;
};

TEST_F(ImageButtonTest, AreaIsTheNormalPictureAroundItsSummedPosition) {
    Node root(0);
    root.x = 100;
    root.y = 50;
    root.rotation = 45;  // neither rotations nor scales are applied
    root.scaleX = 2;
    auto owned = std::make_unique<Node>(7);
    owned->x = 10;
    owned->y = 20;
    owned->addChild(pictureNode(0, 40, 20, 2, 3));
    owned->addChild(pictureNode(1, 60, 60));
    Node* node = owned.get();
    root.addChild(std::move(owned));

    ImageButton button(nullptr, node, counting());
    // Sums 100 + 10 + 2 and 50 + 20 + 3 give the centre (112, 73); half of 40 x 20 moves the
    // origin to (92, 63), with the root's rotation and scale left out.
    EXPECT_EQ(button.rect(), Rect<float>(112 - 20, 73 - 10, 40, 20));
    // The pressed picture has left the node and is now held by the button.
    EXPECT_EQ(keysOf(*node), "0");
    ASSERT_NE(button.heldPicture(), nullptr);
    EXPECT_EQ(button.heldPicture()->key, 1);
}

TEST_F(ImageButtonTest, AreaChildGivesTheSizeAndIsRemoved) {
    Node root(0);
    root.x = 100;
    root.y = 50;
    auto owned = std::make_unique<Node>(7);
    owned->x = 10;
    owned->y = 20;
    owned->addChild(pictureNode(0, 40, 20));
    owned->addChild(pictureNode(1, 40, 20));
    owned->addChild(colourNode(kRed, 5, 5, 30, 16, 2));
    Node* node = owned.get();
    root.addChild(std::move(owned));

    ImageButton button(nullptr, node, counting());
    // The area child at (5, 5) puts the centre at (115, 75); half of its 30 x 16 size gives the
    // origin (100, 67).
    EXPECT_EQ(button.rect(), Rect<float>(115 - 15, 75 - 8, 30, 16));
    EXPECT_EQ(keysOf(*node), "0");
}

TEST_F(ImageButtonTest, PressAndReleaseSwapThePicturesInPlace) {
    Node node(7);
    // Keys 5 and 6 play no role for the button; they sit around the pictures to show that a swap
    // keeps the order.
    node.addChild(colourNode(kRed, 0, 0, 1, 1, 5));
    node.addChild(pictureNode(0, 10, 10));
    node.addChild(colourNode(kRed, 0, 0, 1, 1, 6));
    node.addChild(pictureNode(1, 10, 10));
    ImageButton button(nullptr, &node, counting());
    EXPECT_EQ(keysOf(node), "5 0 6");

    button.press();
    // The held 1 goes in before 0, and then 0 is taken out and held.
    EXPECT_EQ(keysOf(node), "5 1 6");
    EXPECT_EQ(button.heldPicture()->key, 0);
    button.press();  // a second press keeps the pressed picture where it is
    EXPECT_EQ(keysOf(node), "5 1 6");
    button.release();
    EXPECT_EQ(keysOf(node), "5 0 6");
    button.release();
    EXPECT_EQ(keysOf(node), "5 0 6");
    EXPECT_EQ(button.heldPicture()->key, 1);

    // Hiding reaches the held picture too, so it comes back hidden when swapped in.
    button.hide();
    EXPECT_FALSE(button.visible());
    // After the releases the normal picture is the one in the node.
    EXPECT_FALSE(node.findChild(0)->drawable->visible);
    EXPECT_FALSE(button.heldPicture()->drawable->visible);
    button.show();
    EXPECT_TRUE(node.drawable->visible);
    EXPECT_TRUE(button.heldPicture()->drawable->visible);
}

TEST_F(ImageButtonTest, NodeWithoutBothPicturesIsLoggedAndStillClicks) {
    // Only the no-node case logs the other message, because the constructor returns before it
    // looks at the pictures.
    struct Case {
        const char* name;
        bool normal, pressed, area, hasNode;
        const char* message;
    } cases[] = {
        {"no pressed picture", true, false, false, true,
         "Button node lacks its normal or pressed picture; its look will not change"},
        {"no normal picture", false, true, true, true,
         "Button node lacks its normal or pressed picture; its look will not change"},
        {"no children", false, false, false, true,
         "Button node lacks its normal or pressed picture; its look will not change"},
        {"no node", false, false, false, false, "Button made without a node; it has no area"},
    };
    for (const Case& c : cases) {
        Node node(7);
        node.x = 20;
        node.y = 20;
        if (c.normal)
            node.addChild(pictureNode(0, 10, 10));
        if (c.pressed)
            node.addChild(pictureNode(1, 10, 10));
        if (c.area)
            node.addChild(colourNode(kRed, 0, 0, 10, 10, 2));
        clicks = 0;
        test::LogCapture log;
        // Every case leaves held_ null, so no press or release can move a child.
        ImageButton button(nullptr, c.hasNode ? &node : nullptr, counting());
        EXPECT_TRUE(log.has("ERROR", c.message)) << c.name;
        EXPECT_EQ(button.heldPicture(), nullptr) << c.name;
        const std::string before = keysOf(node);
        // The button counts as pressed even without a held picture, while the children stay as
        // they were.
        button.touchBegan(0, 0, 0);
        EXPECT_FALSE(button.isUp()) << c.name;
        EXPECT_EQ(keysOf(node), before) << c.name;
        button.touchEnded(0, 0, 0);
        button.hide();
        button.show();
        // A button with no area never contains the touch, so the click is cancelled.
        const bool hasArea = button.rect().size.x > 0;
        // The first two cases get an area from the normal picture or from child 2; the last two
        // have none.
        EXPECT_EQ(clicks, hasArea ? 1 : 0) << c.name;
    }
}

TEST_F(ImageButtonTest, TouchesThroughTheAppShowThePressedPictureAndClick) {
    auto screen = std::make_unique<View>(Rect<float>(0, 0, 64, 64), nullptr, true, true);
    auto layout = std::make_unique<Node>(0);
    layout->x = 32;
    layout->y = 32;
    layout->addChild(colourNode(kRed, 0, 0, 16, 16, 0));
    layout->addChild(colourNode(kGreen, 0, 0, 16, 16, 1));
    layout->addChild(colourNode(kBlack, 0, 0, 16, 16, 2));
    Node* node = layout.get();
    screen->addNode(std::move(layout));
    View* screenView = push(std::move(screen));
    auto button = std::make_unique<ImageButton>(screenView, node, counting());
    // The area child sits at the layout's (32, 32) and is 16 wide, so the rectangle starts 8 units
    // earlier at (24, 24).
    EXPECT_EQ(button->rect(), Rect<float>(24, 24, 16, 16));

    frame();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_EQ(pixel(20, 32), kBlack);
    began(0, 30, 30);
    frame();
    // The touch at (30, 30) lies inside the button, so the pressed picture is drawn.
    EXPECT_EQ(pixel(32, 32), kGreen);
    moved(0, 50, 30);  // off the button
    frame();
    // Moving off the button shows the normal picture again, but the touch is still tracked, so
    // coming back and lifting clicks.
    EXPECT_EQ(pixel(32, 32), kRed);
    moved(0, 31, 31);
    ended(0, 31, 31);
    frame();
    EXPECT_EQ(pixel(32, 32), kRed);
    // Only the touch that ended on the button has clicked.
    EXPECT_EQ(clicks, 1);

    // A touch beside the button belongs to the screen and clicks nothing.
    began(1, 10, 10);
    ended(1, 10, 10);
    frame();
    // The count stays at 1.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vosk
