#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/image.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/scene/ustring.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/game_over_tips.h"
#include "game/config/pack_numbers.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/tutorial_test_support.h"
#include "tools/democontent/tutorial_content.h"

namespace vosk::test {
namespace {

int indexedQuads(const Composition& layout) {
    std::unique_ptr<Node> node = createNode(layout, Placement{});
    int n = 0;
    for (const Node& child : node->children()) {
        const auto* quad = dynamic_cast<const ColorQuadDrawable*>(child.drawable.get());
        n += quad && quad->indexed();
    }
    return n;
}

TEST_F(MapDataTest, BuiltArenaPicturesClipsPointerAndSkipPanel) {
    for (uint16_t res = 11; res <= 13; ++res) {
        auto arena = getComposition(res::Id(10, res));
        ASSERT_TRUE(arena) << res;
        EXPECT_GE(arena->width, 512) << res << ": fills the tablet's playfield";
        EXPECT_GE(indexedQuads(*arena), 1) << res << ": spawn areas";
    }
    // Each step clip says its instruction in words: a picture of its own on the words page,
    // narrower than the clip's panel.
    const std::vector<uint16_t>& clips = tools::democontent::tutorialStepClips();
    EXPECT_EQ(clips, (std::vector<uint16_t>{9,  10, 11, 12, 15, 16, 17, 18, 21, 22, 23, 24,
                                            25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 39, 40}));
    std::set<std::string> said;
    for (size_t i = 0; i < clips.size(); ++i) {
        auto clip = getAnimation(res::Id(109, clips[i]));
        ASSERT_TRUE(clip) << clips[i];
        EXPECT_FALSE(clip->loop) << clips[i];
        EXPECT_GT(clip->length, 0) << clips[i];
        const auto words = static_cast<uint16_t>(pack::kStepWordsPage + 1 + i);
        const Image picture = res::Manager::instance().loadImage(res::Id(109, words), true);
        EXPECT_TRUE(picture.texture) << clips[i];
        EXPECT_GT(picture.width, 20) << clips[i];
        EXPECT_LT(picture.width, tools::democontent::kStepPanelWidth) << clips[i];
        said.insert(tools::democontent::stepClipWords(clips[i]));
    }
    EXPECT_EQ(said.size(), clips.size()) << "every clip says something of its own";
    // The power-gesture overlay's instruction strip carries its words too.
    const Image gesture =
        res::Manager::instance().loadImage(tools::democontent::gestureInstructionWords(), true);
    EXPECT_TRUE(gesture.texture);
    EXPECT_GT(gesture.width, 100);
    auto strip = getAnimation(res::Id(109, 37));
    ASSERT_TRUE(strip);
    EXPECT_GT(strip->width, gesture.width) << "the words fit on the strip";
    EXPECT_TRUE(getAnimation(res::Id(84, 97)));

    auto panel = getComposition(res::Id(109, 43));
    ASSERT_TRUE(panel);
    std::unique_ptr<Node> node = createNode(*panel, Placement{});
    ASSERT_NE(node->findChild(0), nullptr) << "the caption's place";
    Node* button = node->findChild(1);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->findChild(0), nullptr);
    EXPECT_NE(button->findChild(1), nullptr) << "the pressed picture";
    // A small button near the middle of the screen's foot, its caption on it.
    EXPECT_EQ(node->findChild(0)->x, button->x);
    auto face = getComposition(res::Id(109, 42));
    ASSERT_TRUE(face);
    EXPECT_LE(face->width, 150);
    EXPECT_LE(face->height, 30);
    EXPECT_LE(button->x + face->width / 2, 240) << "inside the screen";
    // Neither the first lesson's tap on the ground to the right (x above 300) nor its run
    // toward the left (x below 160) may land on it.
    EXPECT_GE(240 + button->x - face->width / 2, 160);
    EXPECT_LE(240 + button->x + face->width / 2, 300);
    // On the phone the panel's centre is the screen's: the button stands at the screen's foot,
    // below the ground the hero walks on, clear of the HUD's top row (where the status bars at
    // their longest leave it no room), the instructions, the orb pointer and the field where
    // the lessons ask for strokes; as far from the edge as any captioned button.
    const float bottom = 160 + button->y - face->height / 2.0f;
    const float top = 160 + button->y + face->height / 2.0f;
    EXPECT_GE(bottom, 8) << "clear of the screen's edge";
    EXPECT_LE(top, 40) << "at the screen's foot";
    EXPECT_NE(tools::democontent::stepClipWords(9).find("ground on the right"), std::string::npos);
}

// A prompt that asks for a tap says what the tap is for; none stops on a lone verb or a word
// that needs another after it.
TEST_F(MapDataTest, NoPromptEndsInADanglingWord) {
    for (uint16_t clip : tools::democontent::tutorialStepClips()) {
        std::string words = tools::democontent::stepClipWords(clip);
        while (!words.empty() && (words.back() == '!' || words.back() == '.'))
            words.pop_back();
        const std::string last = words.substr(words.find_last_of(' ') + 1);
        for (const char* dangling : {"Touch", "Tap", "the", "to", "a", "and"})
            EXPECT_NE(last, dangling) << clip << ": " << tools::democontent::stepClipWords(clip);
    }
}

// A picture clip stays up until the next one, so the words seen while a lesson waits for an
// orb are those of the last picture clip the script played: they must ask for that stroke,
// and the orb pointer over the orb names the orb.
TEST_F(MapDataTest, OrbLessonsShowTheirOwnInstruction) {
    TutorialPlace map(0, 1);
    uint16_t picture = 0, pointer = 0;
    for (int step = 9; step <= 30; ++step) {
        map.notes.clear();
        map.setStep(step);
        for (const std::string& note : map.notes) {
            if (note.rfind("picture ", 0) == 0)
                picture = static_cast<uint16_t>(std::stoi(note.substr(8)));
            if (note.rfind("pointer ", 0) == 0)
                pointer = static_cast<uint16_t>(std::stoi(note.substr(8)));
        }
        if (step != 13 && step != 25)
            continue;
        SCOPED_TRACE("step " + std::to_string(step));
        const std::string says = tools::democontent::stepClipWords(picture);
        EXPECT_NE(says.find("Stroke through the"), std::string::npos) << says;
        EXPECT_NE(says.find(step == 13 ? "XP orb" : "red orb"), std::string::npos) << says;
        EXPECT_NE(tools::democontent::stepClipWords(pointer).find(step == 13 ? "XP" : "Red"),
                  std::string::npos);
    }
    // What each orb lesson gave is said once it is over, in the next picture clip. The XP
    // lesson's words come while the taken orb's clip still glows on the hero, stopped with the
    // world: they point at the counter, which holds the XP already.
    EXPECT_EQ(tools::democontent::stepClipWords(21).rfind("XP counted!", 0), 0u);
    EXPECT_EQ(tools::democontent::stepClipWords(31).rfind("Healed!", 0), 0u);
    // The game-over tip on red orbs asks for the heal lesson's stroke: an orb is taken where
    // the hero reaches it, and a stroke through it carries the hero there.
    int redOrbTips = 0;
    for (int tip = game_over_tips::kFirstGeneral;
         tip < game_over_tips::kFirstGeneral + game_over_tips::kGeneralCount; ++tip) {
        const std::string text = res::getText(res::Id(pack::kMessageFolder, tip)).bytes();
        if (text.find("Red orb") == std::string::npos)
            continue;
        ++redOrbTips;
        EXPECT_NE(text.find("stroke through"), std::string::npos) << text;
    }
    EXPECT_EQ(redOrbTips, 1);
}

TEST_F(MapDataTest, BuiltQuestTableStartsWithTheTutorialsThreeEntries) {
    const std::unique_ptr<ArenaTable> table = builtStoryTable();
    ASSERT_GE(table->entryCount, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table->entries[i].group, 0) << i;
        EXPECT_EQ(table->entries[i].arena, i + 1) << i;
    }
    EXPECT_NE(table->entries[3].group, 0);
    // The waves of each tutorial entry: {duration, skippers, boatswains, orb factor}.
    struct Wave {
        float duration;
        float skippers, boatswains, orbFactor;
    };
    std::vector<Wave> waves[3];
    for (int r = 0; r < table->rowCount; ++r) {
        const float* row = table->rows[r];
        for (int i = 0; i < 3; ++i) {
            if (row[0] == static_cast<float>(table->entries[i].number)) {
                float others = 0;
                for (int g = 2; g < 13; ++g)
                    others += row[2 + g * 5];
                EXPECT_EQ(others, 0) << "entry " << i << ": crew enemies only";
                waves[i].push_back({row[1], row[2], row[7], row[kRowOrbFactor]});
            }
        }
    }
    // The first arena: one enemy-free wave that outlasts the lesson's opening steps.
    ASSERT_EQ(waves[0].size(), 1u);
    EXPECT_GE(waves[0][0].duration, 3600);
    EXPECT_EQ(waves[0][0].skippers + waves[0][0].boatswains, 0);
    // The second: two skippers, then two boatswains that drop a health orb each.
    ASSERT_EQ(waves[1].size(), 2u);
    EXPECT_EQ(waves[1][0].skippers, 2);
    EXPECT_EQ(waves[1][1].boatswains, 2);
    EXPECT_GT(waves[1][1].orbFactor, 0.1f);
    // The third: a crew wave for the power lesson.
    ASSERT_GE(waves[2].size(), 1u);
    EXPECT_GT(waves[2][0].skippers + waves[2][0].boatswains, 0);
}

}  // namespace
}  // namespace vosk::test
