#include "tools/democontent/demo_content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/core/config.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "tests/support/log_capture.h"

namespace vosk::tools::democontent {
namespace {

void expectNear(const Rgba& got, const Landmark& want) {
    EXPECT_NEAR(got.r, want.colour.r, want.tolerance);
    EXPECT_NEAR(got.g, want.colour.g, want.tolerance);
    EXPECT_NEAR(got.b, want.colour.b, want.tolerance);
}

Rgba landmark(const Picture& p, const Landmark& l) {
    return sampleLandmark(p.rgba, p.width, p.height, l);
}

TEST(DemoContentTest, TitleCardShowsPaperInkAndSeal) {
    const Picture card = drawTitleCard();
    ASSERT_EQ(card.width, kCardWidth);
    ASSERT_EQ(card.height, kCardHeight);
    expectNear(landmark(card, kTitlePaper), kTitlePaper);
    expectNear(landmark(card, kTitleInk), kTitleInk);
    expectNear(landmark(card, kTitleSeal), kTitleSeal);
    // The second card is a different picture: dark where the first is paper.
    const Rgba night = landmark(drawSecondCard(), kTitlePaper);
    EXPECT_LT(night.r, 80);
}

TEST(DemoContentTest, PackIsTheSameEveryRun) {
    EXPECT_EQ(openingPack(), openingPack());
}

TEST(DemoContentTest, PicturesLoadAsImagesOverTheirPages) {
    test::LogCapture log;
    const std::vector<uint8_t> bytes = openingPack();
    res::Manager manager;
    manager.installFolder(std::make_unique<res::Folder>(1, bytes.data(), bytes.size()));
    for (res::Id id : {kTitleCard, kSecondCard}) {
        SCOPED_TRACE(id.res);
        const res::ImageSource image = manager.loadImageSource(id, false);
        EXPECT_EQ(image.width, kCardWidth);
        EXPECT_EQ(image.height, kCardHeight);
        EXPECT_EQ(image.x, 0);
        EXPECT_EQ(image.y, 0);
        const res::PackEntry& page = manager.entry(res::Id(1, static_cast<uint16_t>(id.res + 2)));
        EXPECT_EQ(page.type(), res::ENTRY_TEXTURE);
        // Unpacked page: the title's top left pixel sits in the page's row kCardHeight - 1.
        const SharedBuffer texels = manager.data(res::Id(1, static_cast<uint16_t>(id.res + 2)));
        ASSERT_EQ(texels.size(), size_t(kPageSize) * kPageSize * 4);
        const Picture card = id == kTitleCard ? drawTitleCard() : drawSecondCard();
        const uint8_t* topLeft = texels.begin() + size_t(kCardHeight - 1) * kPageSize * 4;
        EXPECT_EQ(Rgba(topLeft[0], topLeft[1], topLeft[2], topLeft[3]), card.at(0, 0));
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST(DemoContentTest, ConfigSetsTheFrameLimit) {
    test::LogCapture log;
    Config fps("fps", "");
    ConfigField<float> limit("limit", fps, "Limit", false, 30.0f);
    std::istringstream in(engineConfig());
    ConfigRegistry::instance().load(in);
    EXPECT_EQ(limit.value(), 60.0f);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace vosk::tools::democontent
