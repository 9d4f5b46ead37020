/*
 * Checks the built story packs by loading them into real views and sound players. The fixture
 * copies the needed packs by folder number before each test. expectPlays starts a cue's sound on
 * the device. The tests check several things: cutscene steps and sound cues fall inside their
 * timelines and name children that exist; the opening cutscene shows one caption per stretch;
 * story events draw guides inside the view and have valid closing animations; each story folder
 * has an @2x pack; and a cutscene's track plays and then stops once the view leaves the stack.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/sound/manager.h"
#include "game/config/pack_numbers.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/scripted_hero_test_support.h"
#include "game/ingame/story_event_view.h"
#include "tools/democontent/story_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

// The story's packs as the build wrote them, played on OpenAL Soft's null device.
class StoryDataTest : public test::HudTest {
  protected:
    // Story folders, the story's sound folders and a fixed list of further folders are all copied
    // by name.
    StoryDataTest() {
        for (uint16_t f : pack::kStoryFolders)
            copyBuiltPack(std::to_string(f));
        for (uint16_t f : content::storySoundFolders())
            copyBuiltPack(std::to_string(f));
        for (const char* f :
             {"119", "120", "122", "123", "124", "127", "129", "130", "131", "132", "133", "134"})
            copyBuiltPack(f);
    }
    // The sound decodes into a player on the device.
    void expectPlays(const CutsceneCue& cue) {
        // A negative folder marks a cue with no sound.
        if (cue.folder < 0)
            return;
        const res::Id id(static_cast<uint16_t>(cue.folder), static_cast<uint16_t>(cue.res));
        // Stopping every sound first keeps earlier cues' players off the device while this one
        // starts.
        app->stopAllSounds();
        snd::Remote r = app->playSound(res::getFile(id), cue.loop, true);
        EXPECT_TRUE(r.alive()) << cue.folder << "/" << cue.res;
    }
};

// Folder and part pairs to check; 98/2 is also opened on its own at the end of the test.
const std::pair<int, int> kCutscenes[] = {
    {86, 0}, {86, 3}, {89, 0}, {89, 1},  {89, 4},  {92, 0},  {92, 1},  {95, 0},  {95, 3}, {98, 0},
    {98, 1}, {98, 2}, {98, 3}, {101, 0}, {104, 0}, {104, 2}, {104, 3}, {107, 0}, {107, 1}};

TEST_F(StoryDataTest, CutscenesHoldTheirChildrenAndOutlastTheirTimelines) {
    for (const auto& [folder, part] : kCutscenes) {
        SCOPED_TRACE(std::to_string(folder) + "/" + std::to_string(part));
        CutsceneView view(*app, 0, 0, 480, 320, folder, part, -1, -1, -1);
        // Steps and cues must start strictly before this length, or they would never be reached.
        const float length = AnimationControl(view.node()).length();
        for (int i = 0; i < view.stepCount(); ++i) {
            EXPECT_LT(view.step(i).time, length);
            for (int key : view.step(i).childKeys) {
                // Negative keys name no child and are skipped.
                if (key >= 0) {
                    EXPECT_NE(view.node()->findChild(key), nullptr) << "key " << key;
                }
            }
        }
        for (int i = 0; i < view.cueCount(); ++i) {
            EXPECT_LT(view.cue(i).time, length);
            expectPlays(view.cue(i));
        }
    }
    CutsceneView cargo(*app, 0, 0, 480, 320, 98, 2, -1, -1, -1);
    Node* runner = cargo.node()->findChild(9);
    ASSERT_NE(runner, nullptr);
    // Child 9 of 98/2 must itself hold child 0, so nested children survive loading.
    EXPECT_NE(runner->findChild(0), nullptr);
}

// The opening cutscene tells who the hero is and why he fights: one caption in sight in each
// stretch that a tap skips over (to 2 s, to 3.84 s, to the end), each its own.
TEST_F(StoryDataTest, TheOpeningCutsceneCaptionsEachStretch) {
    CutsceneView view(*app, 0, 0, 480, 320, 86, 0, -1, -1, -1);
    const float length = AnimationControl(view.node()).length();
    EXPECT_GE(length, 5.5f) << "the last caption stays up long enough to read";
    std::vector<const SpriteDrawable*> shown;
    // The length of at least 5.5 checked above puts length − 0.5 at 5 s or later, past the 3.84 s
    // stretch boundary.
    for (float t : {1.0f, 3.0f, length - 0.5f}) {
        SCOPED_TRACE(t);
        AnimationControl(view.node()).setTime(t);
        // A zero-length update applies the set time without moving it on.
        view.node()->update(0);
        std::vector<const SpriteDrawable*> captions;
        for (const Node& child : view.node()->children()) {
            const auto* sprite = dynamic_cast<const SpriteDrawable*>(child.drawable.get());
            // Captions sit on the band at the picture's foot, below the painted scene's middle.
            const bool onTheBand = child.y < -100;
            // A caption counts only if it is a sprite wider than 150 on the band with alpha above
            // 200, so hidden and faded sprites are ignored.
            if (sprite && onTheBand && sprite->image().width > 150 && sprite->color.a > 200)
                captions.push_back(sprite);
        }
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_LE(captions[0]->image().width, 470) << "inside the picture";
        shown.push_back(captions[0]);
    }
    // Only neighbouring samples are compared; the first and third captions could be the same
    // sprite.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
}

TEST_F(StoryDataTest, EventOpeningsDrawTheirGuidesInsideTheView) {
    // Seven events, -10000 through -9994.
    for (int event = -10000; event <= -9994; ++event) {
        SCOPED_TRACE(event);
        test::ScriptedHero hero;
        StoryEventView view(*app, 0, 0, 480, 320, &hero, event, 0);
        EXPECT_GE(view.guideCount(), 1);
        EXPECT_LE(view.guideCount(), 2);
        for (const HeroSegment& s : hero.guides) {
            // Both ends of every guide must lie strictly inside the 480 × 320 view.
            for (const Vec2<float>& p : {s.from, s.to}) {
                EXPECT_GT(p.x, 0);
                EXPECT_LT(p.x, 480);
                EXPECT_GT(p.y, 0);
                EXPECT_LT(p.y, 320);
            }
        }
        // The id is built even when closingRes is negative, but it is used only when closingRes is
        // zero or more.
        const res::Id closing(static_cast<uint16_t>(view.folder()),
                              static_cast<uint16_t>(view.closingRes()));
        if (view.closingRes() >= 0) {
            std::shared_ptr<Animation> a = getAnimation(closing);
            ASSERT_NE(a, nullptr);
            EXPECT_GT(a->length, 0);
            for (int i = 0; i < view.closingCueCount(); ++i) {
                EXPECT_LT(view.closingCue(i).time, a->length);
                expectPlays(view.closingCue(i));
            }
        }
        const float opening = AnimationControl(view.node()).length();
        for (int i = 0; i < view.openingCueCount(); ++i) {
            EXPECT_LT(view.openingCue(i).time, opening);
            expectPlays(view.openingCue(i));
        }
    }
}

TEST_F(StoryDataTest, EveryStoryFolderHasItsFinerPack) {
    for (uint16_t f : pack::kStoryFolders) {
        // The fine pack sits beside the others as "<folder>@2x.mp" in the data directory.
        std::ifstream in(std::string(INKBLADE_DATA_DIR) + "/" + std::to_string(f) + "@2x.mp",
                         std::ios::binary);
        EXPECT_TRUE(in) << f;
    }
}

// A cutscene played through with its sounds on the device: the track plays, then stops with
// the view.
TEST_F(StoryDataTest, ACutscenePlaysOnTheDevice) {
    // A base view under the cutscene keeps a top on the stack once the cutscene leaves it.
    auto base = std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true);
    app->viewStack_.push(std::move(base));
    auto view = std::make_unique<CutsceneView>(*app, 0, 0, 480, 320, 86, 0, -1, -1, -1);
    CutsceneView* raw = view.get();
    app->viewStack_.push(std::move(view));
    for (int i = 0; i < 3; ++i)
        app->frame(1.0f / 60);
    EXPECT_TRUE(raw->track().isPlaying());
    // The remote is copied before the loop so the track can be checked afterwards without going
    // through raw.
    const snd::Remote track = raw->track();
    // At most 360 frames, 6 s at 60 per second, stopping as soon as the cutscene is no longer on
    // top.
    for (int i = 0; i < 60 * 6 && app->viewStack_.top() == raw; ++i)
        app->frame(1.0f / 60);
    EXPECT_NE(app->viewStack_.top(), raw);
    EXPECT_FALSE(track.isPlaying());
}

}  // namespace
}  // namespace vosk
