// The kind descriptor's clip table over the brute's packs the build writes (looks 0 and 2
// installed, look 1 left out, so a wrong folder shows), and its sound preload.

#include "game/enemies/enemy_kind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/app/world_context.h"
#include "tests/support/temp_dir.h"

namespace vosk::test {
namespace {

// Looks 0 and 2 of a kind with lookStep 2 read these two folders (49 + 2 * 2 = 53). Look 1 reads
// 51, which is never installed, so a clip read from a wrong folder shows up as missing.
constexpr uint16_t kLook0 = 49;
constexpr uint16_t kLook2 = 53;

class EnemyKindTest : public ::testing::Test {
  protected:
    EnemyKindTest() {
        for (const uint16_t folder : {kLook0, kLook2}) {
            // Growing packs_ moves the inner vectors, which keep their buffers, so bytes.data()
            // stays valid for the folder made from it.
            std::vector<uint8_t>& bytes = packs_.emplace_back(
                test::readFileBytes(INKBLADE_DATA_DIR "/" + std::to_string(folder) + ".mp"));
            // A missing pack is reported with its folder number; the clip checks that need it then
            // fail as well.
            EXPECT_FALSE(bytes.empty()) << folder;
            res::Manager::instance().installFolder(
                std::make_unique<res::Folder>(folder, bytes.data(), bytes.size()));
        }
    }

    // This member is constructed before the constructor body installs the folders.
    res::Manager resources_;
    std::vector<std::vector<uint8_t>> packs_;
};

// A look-0 table of count entries with the other defaults: starting at picture 0, lookStep 2, any
// look allowed and every entry at speed 1.
KindClips brute(int count) {
    KindClips c;
    c.folder = kLook0;
    c.count = count;
    return c;
}

TEST_F(EnemyKindTest, TheTableReadsTheLooksFolderFromItsFirstPictureAtItsSpeeds) {
    struct Case {
        const char* name;
        KindClips clips;
        int look;
        // The folder and first picture the entries read; 0 where they must stay empty.
        uint16_t folder;
        int first;
    };
    KindClips bounded = brute(4);
    bounded.looks = 2;
    KindClips offset = brute(2);
    offset.first = 16;
    KindClips slowWalk = brute(4);
    slowWalk.speedFirst = 1;
    slowWalk.speedLast = 2;
    slowWalk.speed = 1.5f;
    // Look 1 reads folder 51, which is not installed. The bounded cases leave looks 2 and -1 empty
    // even though folder 53 exists.
    const Case cases[] = {
        {"look 0", brute(4), 0, kLook0, 0},
        {"look 1, its folder missing", brute(4), 1, 0, 0},
        {"look 2, two folders on", brute(4), 2, kLook2, 0},
        {"look 2 beyond the kind's two", bounded, 2, 0, 0},
        {"a negative look beyond them", bounded, -1, 0, 0},
        {"from picture 16", offset, 0, kLook0, 16},
        {"entries 1 and 2 faster", slowWalk, 0, kLook0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table starts with 7 entries, so the size check proves makeKindClips resizes it to
        // count instead of keeping stale entries.
        std::vector<AnimationClip> table(7);
        makeKindClips(table, c.clips, c.look);
        ASSERT_EQ(static_cast<size_t>(c.clips.count), table.size());
        for (int i = 0; i < c.clips.count; ++i) {
            const AnimationClip& entry = table[static_cast<size_t>(i)];
            // The expected speed follows the same inclusive range: in slowWalk, entries 1 and 2
            // play at 1.5 and entries 0 and 3 at 1.
            EXPECT_FLOAT_EQ(i >= c.clips.speedFirst && i <= c.clips.speedLast ? c.clips.speed : 1,
                            entry.speed)
                << i;
            if (c.folder == 0) {
                EXPECT_FALSE(entry.animation) << i;
                continue;
            }
            const std::shared_ptr<Animation> shared =
                getAnimation(res::Id(c.folder, static_cast<uint16_t>(c.first + i)));
            ASSERT_TRUE(shared) << i;
            ASSERT_TRUE(entry.animation) << i;
            // A private copy: the kind's playing never moves the pack's animation.
            EXPECT_NE(shared, entry.animation) << i;
            // Equal lengths and track counts show the copy is of the same picture, while the
            // inequality above shows it is a separate object.
            EXPECT_EQ(shared->length, entry.animation->length) << i;
            EXPECT_EQ(shared->tracks.size(), entry.animation->tracks.size()) << i;
        }
        releaseKindClips(table);
        EXPECT_TRUE(table.empty());
    }
}

// Indices -1, 2 (equal to the size) and 100 all fall outside the two entries; speed 3 would show
// if any of them were written.
TEST_F(EnemyKindTest, AnEntryOutsideTheTableIsLeftAlone) {
    std::vector<AnimationClip> table;
    makeKindClips(table, brute(2), 0);
    for (const int index : {-1, 2, 100})
        setKindClip(table, brute(2), 0, index, 0, 3.0f);
    ASSERT_EQ(2u, table.size());
    for (const AnimationClip& entry : table) {
        // Both entries keep the animation and speed 1 that makeKindClips gave them.
        EXPECT_TRUE(entry.animation);
        EXPECT_FLOAT_EQ(1, entry.speed);
    }
}

class PreloadRecorder : public SilentWorldSound {
  public:
    // Records each id in call order instead of loading anything.
    void preload(res::Id id) override { loaded.push_back(id); }
    std::vector<res::Id> loaded;
};

TEST(EnemyKindSoundsTest, PreloadsTheFoldersFirstSoundsInOrder) {
    PreloadRecorder sound;
    preloadKindSounds(sound, KindSounds{124, 2});
    // A zero count adds nothing, so only the two ids from folder 124 are expected.
    preloadKindSounds(sound, KindSounds{});
    const std::vector<res::Id> expected = {res::Id(124, 0), res::Id(124, 1)};
    EXPECT_EQ(expected, sound.loaded);
}

}  // namespace
}  // namespace vosk::test
