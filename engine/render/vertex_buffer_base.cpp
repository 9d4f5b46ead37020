/*
 * Hands out dense vertex-format ids from a counter and switches the fixed-function client arrays
 * by the difference between two masks. The pointer offsets follow the vertex layouts: position at
 * 0, color at 8, and texture coordinates at 12 for unit 0 and at 16 for unit 1.
 */
#include "engine/render/vertex_buffer_base.h"

#include "engine/render/gl.h"

namespace vosk::vre {

namespace {
// Ids are 0, 1, 2 and so on, in call order; vertexFormatCount reads the next one.
unsigned gNextFormatId = 0;

const void* offset(intptr_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void switchArray(unsigned bit, GLenum array, unsigned want, unsigned previous) {
    if (want & bit) {
        if (!(previous & bit))
            gl::enableClientState(array);
    } else if (previous & bit) {
        gl::disableClientState(array);
    }
}
}  // namespace

unsigned nextVertexFormatId() {
    return gNextFormatId++;
}
unsigned vertexFormatCount() {
    return gNextFormatId;
}

void switchClientArrays(unsigned want, unsigned previous, GLsizei stride) {
    switchArray(ARRAY_VERTEX, GL_VERTEX_ARRAY, want, previous);
    if (want & ARRAY_VERTEX)
        gl::vertexPointer(2, GL_FLOAT, stride, offset(0));
    switchArray(ARRAY_COLOR, GL_COLOR_ARRAY, want, previous);
    if (want & ARRAY_COLOR)
        gl::colorPointer(4, GL_UNSIGNED_BYTE, stride, offset(8));
    switchArray(ARRAY_POINT_SIZE, GL_POINT_SIZE_ARRAY_OES, want, previous);
    // Unit 1 comes before unit 0, so whenever unit 0's bit is in either mask, the client active
    // texture is left on GL_TEXTURE0.
    for (int unit = 1; unit >= 0; --unit) {
        unsigned bit = ARRAY_TEXCOORD0 << unit;
        // A unit that is in neither mask costs no glClientActiveTexture call.
        if (!((want | previous) & bit))
            continue;
        if (!(want & bit)) {
            gl::clientActiveTexture(GL_TEXTURE0 + unit);
            gl::disableClientState(GL_TEXTURE_COORD_ARRAY);
            continue;
        }
        gl::clientActiveTexture(GL_TEXTURE0 + unit);
        if (!(previous & bit))
            gl::enableClientState(GL_TEXTURE_COORD_ARRAY);
        gl::texCoordPointer(2, GL_SHORT, stride, offset(12 + 4 * unit));
    }
}

}  // namespace vosk::vre
