/*
 * Tests the vertex-buffer kinds through the render fixture: their format ids, the exact GL calls
 * recorded when switching from one kind to another, and that a buffer without geometry uploads
 * nothing. Each expectation lists the recorded calls in order, so any extra, missing or reordered
 * call fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/buffers_manager.h"
#include "engine/render/gl.h"
#include "engine/render/render_test_fixture.h"

namespace vosk::vre {
namespace {

using Calls = std::vector<std::string>;

class VertexBufferTest : public test::RenderTest {
  protected:
    // The calls of switching to `to` with `from` applied before (null: from scratch).
    Calls switchCalls(VertexBufferBase* from, VertexBufferBase* to) {
        // Applying the source buffer first leaves GL really holding its state, which applyAfter
        // assumes and the later checkConsistency calls read back.
        if (from)
            from->apply();
        // Only calls made while rec lives are recorded, so the apply of from is left out.
        gl::Recording rec;
        to->applyAfter(from);
        return rec.calls();
    }
    std::string bind(GLenum target, GLuint name) {
        return "glBindBuffer(" + gl::enumName(target) + ", " + std::to_string(name) + ")";
    }

    BuffersManager& b = engine_.buffers();
    QuadsVertexBuffer<TexturedVertex>* textured = b.quadsBuffer<TexturedVertex>();
    QuadsVertexBuffer<ColoredVertex>* colored = b.quadsBuffer<ColoredVertex>();
    IndexedVertexBuffer* indexed = b.indexedBuffer();
    ClientMemoryVertexBuffer* client = b.clientMemory();
};

TEST_F(VertexBufferTest, FormatIdsAreDenseAndEachKindIsMadeOnce) {
    // Six kinds take ids from nextVertexFormatId, so the count is six, and the loop checks that
    // every id is below six and used only once.
    EXPECT_EQ(vertexFormatCount(), 6u);
    std::vector<bool> seen(vertexFormatCount());
    for (unsigned id :
         {ClientMemoryVertexBuffer::kFormatId, ArrayVertexBuffer<TexturedVertex>::kFormatId,
          QuadsVertexBuffer<TexturedVertex>::kFormatId, ArrayVertexBuffer<ColoredVertex>::kFormatId,
          IndexedVertexBuffer::kFormatId, QuadsVertexBuffer<ColoredVertex>::kFormatId}) {
        ASSERT_LT(id, seen.size());
        EXPECT_FALSE(seen[id]);
        seen[id] = true;
    }
    EXPECT_EQ(b.quadsBuffer<ColoredVertex>(), colored);
    EXPECT_EQ(b.at(IndexedVertexBuffer::kFormatId), indexed);
    // The manager holds the colored array kind, which the indexed kind draws from, but no textured
    // array kind, whose slot is null.
    EXPECT_NE(b.at(ArrayVertexBuffer<ColoredVertex>::kFormatId), nullptr);  // the indexed store
    EXPECT_EQ(b.at(ArrayVertexBuffer<TexturedVertex>::kFormatId), nullptr);
}

TEST_F(VertexBufferTest, SwitchingBetweenQuadsKindsTouchesOnlyWhatDiffers) {
    GLuint coloredArray = colored->arrayPart().glBuffer().name();
    GLuint texturedArray = textured->arrayPart().glBuffer().name();
    // From textured (vertex, color and texcoord0, stride 16) to colored (vertex and color, stride
    // 12): vertex and color stay enabled and only get new pointers with stride 12, and texcoord0
    // is disabled. No element-array bind appears between the two quads kinds.
    EXPECT_EQ(
        switchCalls(textured, colored),
        (Calls{bind(GL_ARRAY_BUFFER, coloredArray), "glVertexPointer(2, GL_FLOAT, 12, 0)",
               "glColorPointer(4, GL_UNSIGNED_BYTE, 12, 8)", "glClientActiveTexture(GL_TEXTURE0)",
               "glDisableClientState(GL_TEXTURE_COORD_ARRAY)"}));
    EXPECT_EQ(
        switchCalls(colored, textured),
        (Calls{bind(GL_ARRAY_BUFFER, texturedArray), "glVertexPointer(2, GL_FLOAT, 16, 0)",
               "glColorPointer(4, GL_UNSIGNED_BYTE, 16, 8)", "glClientActiveTexture(GL_TEXTURE0)",
               "glEnableClientState(GL_TEXTURE_COORD_ARRAY)",
               "glTexCoordPointer(2, GL_SHORT, 16, 12)"}));
    EXPECT_TRUE(textured->checkConsistency());
    // Switching a buffer to itself returns at once in applyAfter, so no calls are made.
    EXPECT_EQ(switchCalls(indexed, indexed), Calls{});
    EXPECT_EQ(switchCalls(client, client), Calls{});
}

TEST_F(VertexBufferTest, ClientMemoryKindUnbindsAndDisablesEverythingInOrder) {
    // From textured only its own three arrays are disabled; point size and unit 1 were never
    // enabled, so they are left alone.
    EXPECT_EQ(switchCalls(textured, client),
              (Calls{"glBindBuffer(GL_ARRAY_BUFFER, 0)", "glDisableClientState(GL_VERTEX_ARRAY)",
                     "glDisableClientState(GL_COLOR_ARRAY)", "glClientActiveTexture(GL_TEXTURE0)",
                     "glDisableClientState(GL_TEXTURE_COORD_ARRAY)"}));
    // With nothing known, previous is ~0, so every array is disabled, unit 1 before unit 0.
    EXPECT_EQ(
        switchCalls(nullptr, client),
        (Calls{
            "glBindBuffer(GL_ARRAY_BUFFER, 0)", "glDisableClientState(GL_VERTEX_ARRAY)",
            "glDisableClientState(GL_COLOR_ARRAY)", "glDisableClientState(GL_POINT_SIZE_ARRAY_OES)",
            "glClientActiveTexture(GL_TEXTURE1)", "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
            "glClientActiveTexture(GL_TEXTURE0)", "glDisableClientState(GL_TEXTURE_COORD_ARRAY)"}));
    // Querying GL directly confirms that the client active texture ends on unit 0.
    GLint active = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_TRUE(client->checkConsistency());

    // After the client-memory kind every array of the mask is enabled and both buffers bound.
    EXPECT_EQ(
        switchCalls(client, indexed),
        (Calls{bind(GL_ARRAY_BUFFER, b.arrayBuffer<ColoredVertex>()->glBuffer().name()),
               "glEnableClientState(GL_VERTEX_ARRAY)", "glVertexPointer(2, GL_FLOAT, 12, 0)",
               "glEnableClientState(GL_COLOR_ARRAY)", "glColorPointer(4, GL_UNSIGNED_BYTE, 12, 8)",
               bind(GL_ELEMENT_ARRAY_BUFFER, indexed->glBuffer().name())}));
    EXPECT_TRUE(indexed->checkConsistency());
}

TEST_F(VertexBufferTest, BufferWithoutGeometryUploadsNothing) {
    gl::Recording rec;
    // The indexed kind passes the upload on to its array part and then returns, because it holds
    // no indices.
    indexed->upload();
    b.arrayBuffer<ColoredVertex>()->upload();
    EXPECT_EQ(rec.calls(), Calls{});
}

}  // namespace
}  // namespace vosk::vre
