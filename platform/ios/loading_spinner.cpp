#include "platform/ios/loading_spinner.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/gl_canvas.h"
#include "platform/ios/saved_gl_state.h"

namespace vosk {

namespace {

constexpr int kSpokes = 12;

void fill(const std::vector<GLfloat>& points, GLenum mode) {
    glVertexPointer(2, GL_FLOAT, 0, points.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(points.size() / 2));
}

}  // namespace

void drawLoadingSpinner(GLCanvas& canvas, int step) {
    SavedGlState saved;
    const Rect<int> viewport = canvas.viewport();
    glViewport(viewport.origin.x, viewport.origin.y, viewport.size.x, viewport.size.y);
    canvas.setProjection();
    glMatrixMode(GL_MODELVIEW);
    canvas.applyOrientation();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);

    const Vec2<float> size = canvas.size();
    const float cx = size.x * 0.5f, cy = size.y * 0.5f;
    const float unit = std::min(size.x, size.y) / 320.0f;
    // The panel: a rounded square, corners of quarter circles.
    const float half = 40.0f * unit, corner = 10.0f * unit;
    std::vector<GLfloat> panel = {cx, cy};
    for (int c = 0; c < 4; ++c) {
        const float ox = (c == 0 || c == 3) ? half - corner : -(half - corner);
        const float oy = (c < 2) ? half - corner : -(half - corner);
        for (int i = 0; i <= 6; ++i) {
            const float a = static_cast<float>(M_PI) * 0.5f * (static_cast<float>(c) + i / 6.0f);
            panel.push_back(cx + ox + corner * std::cos(a));
            panel.push_back(cy + oy + corner * std::sin(a));
        }
    }
    panel.push_back(panel[2]);
    panel.push_back(panel[3]);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    fill(panel, GL_TRIANGLE_FAN);

    // The spokes, clockwise; the lead spoke is white and those behind it fade.
    const int lead = ((step % kSpokes) + kSpokes) % kSpokes;
    const float inner = 12.0f * unit, outer = 26.0f * unit, width = 2.5f * unit;
    for (int i = 0; i < kSpokes; ++i) {
        const float a = static_cast<float>(M_PI) * 0.5f -
                        2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kSpokes;
        const float dx = std::cos(a), dy = std::sin(a);
        const float nx = -dy * width, ny = dx * width;
        const std::vector<GLfloat> spoke = {
            cx + dx * inner + nx, cy + dy * inner + ny, cx + dx * inner - nx, cy + dy * inner - ny,
            cx + dx * outer + nx, cy + dy * outer + ny, cx + dx * outer - nx, cy + dy * outer - ny};
        const int behind = ((lead - i) % kSpokes + kSpokes) % kSpokes;
        const float alpha = 1.0f - 0.8f * static_cast<float>(behind) / (kSpokes - 1);
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        fill(spoke, GL_TRIANGLE_STRIP);
    }
}

}  // namespace vosk
