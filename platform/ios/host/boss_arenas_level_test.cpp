// The later places' boss arenas over the built data on EASY: the village's gunslinger and the
// stairway's gorilla and gunslinger. Each arena is started as a restart (no cutscene over it)
// and played by a newcomer who strokes across the nearest foe on screen four times a second
// (or dashes toward the boss when none is in sight); the first frame where the boss acts on
// screen is kept as a PNG in the build folder (level-pictures), and the newcomer's strokes
// wound it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/event.h"
#include "game/app/game_random.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/gorilla.h"
#include "game/enemies/gunslinger.h"
#include "game/hero/hero_manager.h"
#include "game/ingame/story_event_view.h"
#include "game/level/level.h"
#include "game/maps/arena_records.h"
#include "game/maps/stairway_map.h"
#include "game/maps/village_map.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace types = actor_types;

constexpr float kFrame = 1.0f / 60;
// A newcomer's pace: a stroke every quarter of a second at most.
constexpr int kFramesBetweenStrokes = 15;

struct BossArena {
    const char* name;
    int place;
    int boss;
    // The story event's opening clip: {89, 2} for -9997, {89, 5} for -9996, {86, 6} for -9998.
    int eventFolder;
    int eventOpening;
    // The boss's darkest paint (the gunslinger's coat, the gorilla's hide), in the picture.
    Rgba paint;
};

class BossArenasLevelTest : public test::LevelPictureTest {
  protected:
    // The story entry of the place's arena whose waves bring the boss, or -1.
    int bossEntry(int place, int boss) const {
        const ArenaTable& story = app->tables().arenaTables[0];
        int group = -1;
        for (int g = 0; g < kRowGroups; ++g)
            if (kRowGroupCodes[g] == boss)
                group = g;
        for (int i = 0; i < story.entryCount; ++i) {
            const ArenaEntry& e = story.entries[i];
            if (e.group != place || e.number == 0)
                continue;
            for (int r = 0; r < story.rowCount; ++r)
                if (static_cast<int>(story.rows[r][0]) == e.number &&
                    story.rows[r][2 + group * 5] > 0)
                    return i;
        }
        return -1;
    }

    Actor* find(int type) {
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i)
            if (Actor* a = p->actorAt(i); a && a->typeCode() == type)
                return a;
        return nullptr;
    }

    // The point on the canvas where the level shows p.
    Vec2<float> onCanvas(const Vec2<float>& p) {
        auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
        auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
        const Vec2<float> offset = level ? level->viewOffset() : Vec2<float>();
        return {p.x + offset.x, p.y - offset.y};
    }

    // The nearest foe the player can see (not a bullet), or null.
    Actor* nearestSeen() {
        ActorManager* p = pool();
        Actor* best = nullptr;
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; p && i < p->count(); ++i) {
            Actor* a = p->actorAt(i);
            if (!a || !types::isLiveEnemy(a->typeCode()) || a->state() != Actor::kActive)
                continue;
            const Vec2<float> c = onCanvas(a->position());
            if (c.x < 10 || c.x > static_cast<float>(w) - 10 || c.y < 0 || c.y > 250)
                continue;
            const float d = std::abs(a->position().x - p->heroPosition().x);
            if (d < nearest) {
                nearest = d;
                best = a;
            }
        }
        return best;
    }

    // A stroke across the foe's body, drawn as a finger draws it; the frames it took.
    int strokeAcross(const Actor& foe) {
        return stroke(foe.position() + Vec2<float>(-70, 40), foe.position() + Vec2<float>(70, 50));
    }
    // A stroke along the ground to the screen's edge on one side, where the boss stands out of
    // sight: the hero dashes after it and the view follows.
    int strokeToEdge(const Vec2<float>& hero, bool right) {
        const float edge = (right ? static_cast<float>(w) - 10 : 10) - onCanvas({0, 0}).x;
        const float from = right ? edge - 150 : edge + 150;
        return stroke({from, hero.y + 40}, {edge, hero.y + 50});
    }
    // A stroke between two level points, over five frames; the frames.
    int stroke(const Vec2<float>& levelFrom, const Vec2<float>& levelTo) {
        const Vec2<float> from = onCanvas(levelFrom);
        const Vec2<float> to = onCanvas(levelTo);
        queue.touch(Event::TOUCH_BEGAN, 1, from.x, from.y);
        app->frame(kFrame);
        for (int step = 1; step <= 3; ++step) {
            const float f = static_cast<float>(step) / 3;
            queue.touch(Event::TOUCH_MOVED, 1, from.x + (to.x - from.x) * f,
                        from.y + (to.y - from.y) * f);
            app->frame(kFrame);
        }
        queue.touch(Event::TOUCH_ENDED, 1, to.x, to.y);
        app->frame(kFrame);
        return 5;
    }

    // Whether the boss acts on screen: the gunslinger's bullet flies, the gorilla lands its
    // blow.
    bool bossActs(int boss) {
        Actor* b = find(boss);
        const float x = b ? onCanvas(b->position()).x : -1;
        if (x < 40 || x > static_cast<float>(w) - 40)
            return false;
        if (boss == types::kGunslinger)
            return find(types::kGunslingerBullet) != nullptr;
        auto* gorilla = static_cast<Gorilla*>(find(types::kGorilla));
        return gorilla && gorilla->action() == Gorilla::kLanding;
    }

    float heroHealth() {
        Map* m = map();
        return m && m->heroManager() ? m->heroManager()->healthRatio() : 0;
    }

    StoryEventView* storyEvent() { return dynamic_cast<StoryEventView*>(app->viewStack_.top()); }
};

TEST_F(BossArenasLevelTest, EachLaterBossActsOnScreenAndANewcomerWoundsIt) {
    const BossArena arenas[] = {
        {"village-gunslinger", VillageMap::kPlace, types::kGunslinger, 89, 2,
         Rgba(70, 52, 40, 255)},
        {"stairway-gorilla", StairwayMap::kPlace, types::kGorilla, 86, 6, Rgba(46, 44, 48, 255)},
        {"stairway-gunslinger", StairwayMap::kPlace, types::kGunslinger, 89, 5,
         Rgba(70, 52, 40, 255)},
    };
    for (const BossArena& a : arenas) {
        SCOPED_TRACE(a.name);
        const int level = bossEntry(a.place, a.boss);
        ASSERT_GT(level, 0);
        app->profile().play.difficulty = 0;
        app->profile().story.resumeCheckpoint = true;
        seedGameRandom(7);
        play(level, 1);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(map()->place().id == PlaceId::Stairway, a.place == StairwayMap::kPlace);

        bool kept = false;
        float bossHealth = -1, bossHealthMax = -1;
        int frames = 0, nextStroke = 0;
        while (frames < 60 * 60 && heroHealth() > 0 && !storyEvent() &&
               !(kept && bossHealth >= 0 && bossHealth < bossHealthMax)) {
            if (Actor* boss = find(a.boss)) {
                bossHealth = boss->health();
                bossHealthMax = bossHealthMax < 0 ? bossHealth : bossHealthMax;
            }
            if (!kept && bossActs(a.boss)) {
                EXPECT_EQ(pool()->bossTypeCode(), a.boss);
                EXPECT_GT(keep(a.name, a.paint), 30) << "see level-pictures/" << a.name << ".png";
                kept = true;
            }
            // With no foe in sight the player dashes toward the boss, wherever it stands.
            Actor* seen = nearestSeen();
            Actor* boss = find(a.boss);
            const Vec2<float> hero = pool()->heroPosition();
            const float toBoss = boss ? boss->position().x - hero.x : 0;
            if (frames >= nextStroke && (seen || std::abs(toBoss) > 80)) {
                frames += seen ? strokeAcross(*seen) : strokeToEdge(hero, toBoss > 0);
                nextStroke = frames + kFramesBetweenStrokes;
            } else {
                app->frame(kFrame);
                ++frames;
            }
        }
        EXPECT_TRUE(kept) << "the boss acted on screen";
        EXPECT_GT(bossHealthMax, 0) << "the boss came";
        EXPECT_LT(bossHealth, bossHealthMax) << "the newcomer's strokes wounded it within a minute";
        EXPECT_GT(heroHealth(), 0) << "the newcomer still stands";
        // The boss's story event is the only overlay its fight may open: its own.
        if (StoryEventView* event = storyEvent()) {
            EXPECT_EQ(event->folder(), a.eventFolder);
            EXPECT_EQ(event->openingRes(), a.eventOpening);
        }
    }
}

}  // namespace
}  // namespace vosk
