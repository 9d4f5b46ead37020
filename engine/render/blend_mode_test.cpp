/*
 * Checks the blend table's lookups and the GL calls that switching between blend records issues,
 * recorded under a test GL context. The switch helper applies only transitions and never the first
 * state, so the recording holds exactly the calls applyAfter chooses. Those calls also depend on
 * the pair the shared opaque record kept from earlier switches in the same process.
 */
#include "engine/render/blend_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "tests/support/gl_context.h"

namespace vosk::vre {
namespace {

using Calls = std::vector<std::string>;

TEST(BlendModeTest, TableLookups) {
    EXPECT_EQ(BlendMode::get(4, 5), BlendMode::alphaBlend());
    EXPECT_EQ(BlendMode::byIndex(50), BlendMode::alphaBlend());
    EXPECT_EQ(BlendMode::byIndex(0), BlendMode::opaque());
    // Index 73 maps to record 72, the same opaque record that get(0, 8) reaches.
    EXPECT_EQ(BlendMode::byIndex(73), BlendMode::opaque());
    EXPECT_EQ(BlendMode::get(0, 8), BlendMode::opaque());
    EXPECT_EQ(BlendMode::forColor(Rgba(1, 2, 3, 254)), BlendMode::alphaBlend());
    EXPECT_EQ(BlendMode::forColor(Rgba(1, 2, 3, 255)), BlendMode::opaque());
    // Same (GL_ONE, GL_ZERO) pair as the opaque record at first, but a separate record, so it does
    // not count as opaque.
    EXPECT_NE(BlendMode::get(1, 0), BlendMode::opaque());

    struct Case {
        int src, dst;
        GLenum s, d;
    };
    const Case cases[] = {
        {1, 1, GL_ONE, GL_ONE},
        {3, 1, GL_ONE_MINUS_DST_COLOR, GL_ONE},
        {8, 7, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_DST_ALPHA},
        {0, 0, GL_ZERO, GL_ZERO},
    };
    for (const Case& c : cases) {
        const BlendMode* m = BlendMode::get(c.src, c.dst);
        EXPECT_EQ(m->src, c.s) << c.src << "," << c.dst;
        EXPECT_EQ(m->dst, c.d) << c.src << "," << c.dst;
    }
}

class BlendSwitchTest : public ::testing::Test {
  protected:
    // The calls of switching through the states, each from the one before.
    Calls run(std::initializer_list<const BlendMode*> states) {
        const BlendMode* previous = nullptr;
        gl::Recording rec;
        for (const BlendMode* s : states) {
            // The first state only becomes the previous one; nothing puts it into GL, so the
            // recording starts with the first transition.
            if (previous)
                s->applyAfter(previous);
            previous = s;
        }
        return rec.calls();
    }

    vosk::test::GlContext gl_;
};

TEST_F(BlendSwitchTest, SwitchesByDifference) {
    const BlendMode* alpha = BlendMode::alphaBlend();
    const BlendMode* add = BlendMode::get(1, 1);
    const BlendMode* opaque = BlendMode::opaque();

    EXPECT_EQ(run({alpha, opaque, alpha}), (Calls{"glDisable(GL_BLEND)", "glEnable(GL_BLEND)"}));
    // The opaque record now holds alpha's pair, which differs from (GL_ONE, GL_ONE), so
    // glBlendFunc comes before blending is turned back on.
    EXPECT_EQ(run({alpha, opaque, add}),
              (Calls{"glDisable(GL_BLEND)", "glBlendFunc(GL_ONE, GL_ONE)", "glEnable(GL_BLEND)"}));
    EXPECT_EQ(run({add, alpha}), (Calls{"glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)"}));
    EXPECT_EQ(run({add, add}), Calls{});

    // The opaque state remembers the function GL kept while blending went off.
    run({add, opaque});
    gl::Recording rec;
    // apply turns blending off and then sets the pair remembered from add, so GL reports GL_ONE as
    // source factor while blending stays disabled.
    opaque->apply();
    EXPECT_EQ(rec.calls(), (Calls{"glDisable(GL_BLEND)", "glBlendFunc(GL_ONE, GL_ONE)"}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_ONE);
}

TEST_F(BlendSwitchTest, OneZeroRecordKeepsBlendingEnabled) {
    gl::Recording rec;
    BlendMode::get(1, 0)->apply();
    EXPECT_EQ(rec.calls(), (Calls{"glEnable(GL_BLEND)", "glBlendFunc(GL_ONE, GL_ZERO)"}));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace
}  // namespace vosk::vre
