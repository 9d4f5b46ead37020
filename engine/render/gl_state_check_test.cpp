/*
 * Tests GL buffer behaviour and the consistency checks, using the RenderTest fixture's engine.
 * Each check test first sets GL state directly, behind the engine's back. It then captures the log
 * to see which mismatches are reported and in what order. A check returns false exactly when it
 * logs.
 */
#include "engine/render/gl_state_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/gl_buffer.h"
#include "engine/render/render_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk::vre {
namespace {

using GlStateCheckTest = test::RenderTest;
using Lines = std::vector<std::string>;

TEST_F(GlStateCheckTest, NewBufferIsLeftBoundWithNoData) {
    GLBuffer buffer(GL_ELEMENT_ARRAY_BUFFER);
    GLint bound = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_NE(buffer.name(), 0u);
    EXPECT_EQ(static_cast<GLuint>(bound), buffer.name());
    EXPECT_EQ(buffer.size(), 0u);
}

TEST_F(GlStateCheckTest, StreamedDataReusesStorageUntilItGrows) {
    GLBuffer buffer(GL_ARRAY_BUFFER);
    const char bytes[64] = {};
    // The recording starts after the buffer is constructed, so only the three uploads below appear
    // in it.
    gl::Recording rec;
    buffer.streamData(32, bytes, GL_DYNAMIC_DRAW);
    buffer.streamData(16, bytes, GL_DYNAMIC_DRAW);
    buffer.streamData(64, bytes, GL_DYNAMIC_DRAW);
    // 16 bytes fit the 32 already allocated, so the second upload only writes at offset 0. 64
    // exceeds 32 and reallocates, which sets the size to 64.
    EXPECT_EQ(rec.calls(), (Lines{"glBufferData(GL_ARRAY_BUFFER, 32, GL_DYNAMIC_DRAW)",
                                  "glBufferSubData(GL_ARRAY_BUFFER, 0, 16)",
                                  "glBufferData(GL_ARRAY_BUFFER, 64, GL_DYNAMIC_DRAW)"}));
    EXPECT_EQ(buffer.size(), 64u);
}

TEST_F(GlStateCheckTest, ClientMemoryCheckReportsBindingThenArrays) {
    ClientMemoryVertexBuffer* client = engine_.buffers().clientMemory();
    client->apply();
    // A new buffer is left bound, as the first test shows. This puts a stray array buffer in place
    // while the client-memory kind expects none.
    GLBuffer stray(GL_ARRAY_BUFFER);
    glEnableClientState(GL_VERTEX_ARRAY);
    vosk::test::LogCapture log;
    // The binding is reported before the array enablement.
    EXPECT_FALSE(client->checkConsistency());
    EXPECT_EQ(log.messages(),
              (Lines{"GL context inconsistency: vertex buffer binded for non vertex buffer context",
                     "GL context inconsistency: vertex array enablence"}));
    EXPECT_TRUE(log.has("ERROR", "GL context inconsistency: vertex array enablence"));
}

TEST_F(GlStateCheckTest, ArrayChecksNameTheUnitAndLeaveClientUnitZero) {
    engine_.buffers().clientMemory()->apply();
    // Only unit 1's texture-coord array and the colour array are switched on. With mask 0, the
    // test expects exactly these two mismatches, so the vertex and point-size arrays must already
    // be off after the client-memory apply.
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    vosk::test::LogCapture log;
    EXPECT_FALSE(checkClientArrays(0));
    EXPECT_EQ(log.messages(),
              (Lines{"GL context inconsistency: color array enablence",
                     "GL context inconsistency: texture coord array enablence on unit 1"}));
    GLint active = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &active);
    // The check walks unit 1 down to 0, which leaves client unit 0 active even though the test
    // selected unit 1.
    EXPECT_EQ(active, GL_TEXTURE0);
}

TEST_F(GlStateCheckTest, EachKindReportsTheBindingItExpects) {
    BuffersManager& b = engine_.buffers();
    QuadsVertexBuffer<ColoredVertex>* quads = b.quadsBuffer<ColoredVertex>();
    IndexedVertexBuffer* indexed = b.indexedBuffer();

    quads->apply();
    {
        vosk::test::LogCapture log;
        EXPECT_TRUE(quads->checkConsistency());
        EXPECT_EQ(log.text(), "");
    }
    // Binds the indexed kind's element buffer in place of the shared quads index buffer the quads
    // kind expects.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexed->glBuffer().name());
    {
        vosk::test::LogCapture log;
        EXPECT_FALSE(quads->checkConsistency());
        EXPECT_EQ(log.messages(),
                  Lines{"GL context inconsistency: quads element array buffer binding"});
    }
    {
        // The indexed kind sees its own element buffer, but the quads' array buffer is bound.
        vosk::test::LogCapture log;
        // Each kind checks the array binding before the element binding here: only the array
        // mismatch is logged.
        EXPECT_FALSE(indexed->checkConsistency());
        EXPECT_EQ(log.messages(), Lines{"GL context inconsistency: array buffer binding"});
    }
    indexed->apply();
    // After the indexed kind's own apply, removing its element buffer leaves that binding as the
    // only mismatch.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    {
        vosk::test::LogCapture log;
        EXPECT_FALSE(indexed->checkConsistency());
        EXPECT_EQ(log.messages(), Lines{"GL context inconsistency: element array buffer binding"});
    }
}

}  // namespace
}  // namespace vosk::vre
