/*
 * Checks the texture environment modes against a GL context. It covers the exact glTexEnvi calls
 * each apply() records, that applyAfter() skips an unchanged mode, that check() reads back and
 * logs on a mismatch, and that settings belong to a single texture unit.
 */
#include "engine/render/tex_env_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"

namespace vosk::vre {
namespace {

using Calls = std::vector<std::string>;

// The fixture member gives each test an 8 by 8 GL context.
class TexEnvModeTest : public ::testing::Test {
  protected:
    vosk::test::GlContext gl_{8, 8};
};

// The message logInconsistency produces for a mode mismatch, as LogCapture returns it.
const char kInconsistent[] = "GL context inconsistency: texturing environment";

TEST_F(TexEnvModeTest, CombineSendsItsNineSettingsInOrder) {
    gl::Recording rec;
    texEnvCombine.apply();
    EXPECT_EQ(rec.calls(), (Calls{"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PREVIOUS)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA)"}));
    rec.clear();
    // Replace needs only its mode entry, so one call.
    texEnvReplace.apply();
    EXPECT_EQ(rec.calls(), (Calls{"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)"}));
}

// The same pointer sends nothing. Another mode, or null, sends modulate's single setting once
// each, so two calls.
TEST_F(TexEnvModeTest, ApplyAfterTheSameModeSendsNothing) {
    gl::Recording rec;
    texEnvModulate.applyAfter(&texEnvModulate);
    EXPECT_TRUE(rec.calls().empty());
    texEnvModulate.applyAfter(&texEnvCombine);
    texEnvModulate.applyAfter(nullptr);
    EXPECT_EQ(rec.calls().size(), 2u);
}

TEST_F(TexEnvModeTest, ChecksAgainstRealState) {
    texEnvCombine.apply();
    {
        vosk::test::LogCapture log;
        EXPECT_TRUE(texEnvCombine.check());
        // Modulate's one setting reads GL_COMBINE here, so it fails and logs the single line.
        EXPECT_FALSE(texEnvModulate.check());
        EXPECT_EQ(log.messages(), (std::vector<std::string>{kInconsistent}));
    }
    texEnvModulate.apply();
    {
        vosk::test::LogCapture log;
        gl::Recording rec;
        // All nine are read even though the first already differs; one line only.
        EXPECT_FALSE(texEnvCombine.check());
        EXPECT_EQ(rec.calls().size(), 9u);
        EXPECT_TRUE(log.has("ERROR", kInconsistent));
        EXPECT_EQ(log.messages().size(), 1u);
    }
    {
        vosk::test::LogCapture log;
        EXPECT_TRUE(texEnvModulate.check());
        texEnvReplace.apply();
        EXPECT_TRUE(texEnvReplace.check());
        EXPECT_TRUE(log.messages().empty());
    }
}

// Each unit keeps its own environment: unit 1 stays combine while unit 0 is set to replace, and
// check() reads whichever unit is active.
TEST_F(TexEnvModeTest, SettingsBelongToTheActiveUnit) {
    glActiveTexture(GL_TEXTURE1);
    texEnvCombine.apply();
    glActiveTexture(GL_TEXTURE0);
    texEnvReplace.apply();
    vosk::test::LogCapture log;
    EXPECT_TRUE(texEnvReplace.check());
    glActiveTexture(GL_TEXTURE1);
    EXPECT_TRUE(texEnvCombine.check());
    // Leaves unit 0 active again.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace vosk::vre
