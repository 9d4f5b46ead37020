#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/scene/manager.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"

namespace vosk::res {
namespace {

using tools::PackWriter;

// Textures from packs upload for real; short pixel data is refused before any upload.
TEST(TextureLoaderTest, PackTexturesUploadAndShortDataIsRefused) {
    test::GlContext gl;
    ASSERT_TRUE(gl.ok());
    Manager::setTextureMaker(&makeTexture);
    packtest::TempBundle bundle;
    PackWriter p;
    const std::vector<uint8_t> rgba(3 * 5 * 4, 200);
    const uint16_t good = p.addTexture(1, 3, 5, rgba);
    // RGBA 4 x 4 needs 64 bytes; this entry carries 10.
    const uint16_t shortData = p.addRaw(3, 1, 4u | (4u << 16), std::vector<uint8_t>(10, 1));
    bundle.writePack("7", p);
    Manager manager;

    std::shared_ptr<vre::Texture> t = manager.loadTexture(Id(7, good), true);
    ASSERT_TRUE(t);
    EXPECT_NE(0u, t->name());
    EXPECT_EQ(4.0f, t->width());  // 3 x 5 is rounded up to 4 x 8
    EXPECT_EQ(8.0f, t->height());
    EXPECT_EQ(t, manager.loadTexture(Id(7, good), false));

    test::LogCapture log;
    EXPECT_FALSE(manager.loadTexture(Id(7, shortData), true));
    EXPECT_TRUE(log.has(
        "ERROR", "Texture pixels run past their data id.folder: 7 id.res: 1" + packtest::inPack(7)))
        << log.text();
}

}  // namespace
}  // namespace vosk::res
