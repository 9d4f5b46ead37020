#include "game/enemies/crew_enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/app.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/sound/pcm.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/crew_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

using CrewEnemyTest = CrewFixture;

// The test crew stands at (100, 40) with its body 10 right of and 50 above it (10 left while
// facing right): facing left the cut outline spans x 85..125, the hit outline 85..150; facing
// right the cut outline (never mirrored) spans 65..105, the mirrored hit outline 50..115. Both
// span y 40..140 and 40..150.
struct SlashCase {
    const char* name;
    int facing;
    res::Id body;
    float health;
    Vec2<float> p0, p1;
    float orbFactor, healthChance, xpChance;
    // 0 untouched, 1 damaged, 2 killed.
    int outcome;
    int mark;  // 0 none, else the effect kind
    Vec2<float> entry, exit;
    int healthOrbs, xpOrbs;
};

const SlashCase kSlashCases[] = {
    {"touches only the hit outline",
     0,
     kCrewBody,
     4,
     {135, 60},
     {135, 70},
     1,
     100,
     100,
     0,
     0,
     {},
     {},
     0,
     0},
    {"meets the cut outline at one corner",
     0,
     kCrewBody,
     4,
     {120, 145},
     {130, 135},
     1,
     100,
     100,
     0,
     0,
     {},
     {},
     0,
     0},
    {"splits without killing",
     0,
     kCrewBody,
     10,
     {60, 100},
     {160, 100},
     1,
     100,
     100,
     1,
     11,
     {85, 100},
     {150, 100},
     0,
     0},
    {"kills; health orb by chance",
     0,
     kCrewBody,
     4,
     {60, 100},
     {160, 100},
     1,
     50,
     0,
     2,
     11,
     {85, 100},
     {150, 100},
     1,
     0},
    {"kills across a corner: short mark, no factor no health orb, XP chance over 100",
     0,
     kCrewBody,
     4,
     {80, 60},
     {100, 30},
     0,
     100,
     101,
     2,
     10,
     {85, 52.5f},
     {93.333336f, 40},
     0,
     1},
    {"a chord over 200 collapses to its entry",
     0,
     kTallCrewBody,
     4,
     {100, -100},
     {100, 300},
     1,
     100,
     0,
     2,
     10,
     {100, -60},
     {100, -60},
     1,
     0},
    {"facing right: touches only the mirrored hit outline",
     1,
     kCrewBody,
     4,
     {110, 60},
     {110, 70},
     1,
     100,
     100,
     0,
     0,
     {},
     {},
     0,
     0},
    {"facing right: a short segment that reaches only the mirrored hit outline",
     1,
     kCrewBody,
     4,
     {56, 100},
     {64, 100},
     1,
     0,
     0,
     2,
     11,
     {50, 100},
     {115, 100},
     0,
     0},
    {"facing right: the cut outline stays unmirrored",
     1,
     kCrewBody,
     10,
     {70, 95},
     {70, 105},
     1,
     0,
     0,
     1,
     11,
     {70, 40},
     {70, 150},
     0,
     0},
};

TEST_F(CrewEnemyTest, SlashTestDamagesOnlyASplitAndOnlyAKillCuts) {
    for (const SlashCase& c : kSlashCases) {
        SCOPED_TRACE(c.name);
        clearSlashRecords(c.orbFactor);
        CrewSetup setup;
        setup.facing = c.facing;
        setup.body = c.body;
        setup.health = c.health;
        setup.healthOrbChance = c.healthChance;
        setup.xpOrbChance = c.xpChance;
        TestCrew* crew = addCrew(setup);
        ScriptedRandom random({30, 100, 3, 0});

        const bool cut = crew->hitBySlash(c.p0, c.p1, 0);

        EXPECT_EQ(cut, c.outcome == 2);
        EXPECT_FLOAT_EQ(crew->health(), c.outcome == 0 ? c.health : c.health - 4);
        EXPECT_FLOAT_EQ(crew->hitTimer(), c.outcome == 2 ? 0.4f : c.outcome == 1 ? 0.05f : 0);
        ASSERT_EQ(map_.heroes.slashed.size(), c.outcome == 0 ? 0u : 1u);
        if (c.outcome != 0) {
            EXPECT_EQ(map_.heroes.slashed[0].killed, c.outcome == 2);
        }
        EXPECT_EQ(crew->state(), c.outcome == 2 ? Actor::kCutApart : Actor::kActive);
        EXPECT_EQ(map_.heroes.questXp, c.outcome == 2 ? 7 : 0);
        std::vector<int> expected;
        if (c.outcome == 2)
            expected.push_back(9);
        if (c.mark)
            expected.push_back(c.mark);
        ASSERT_EQ(map_.kinds(), expected);
        if (c.outcome == 0) {
            EXPECT_TRUE(played().empty());
            continue;
        }
        expectSlashMark(c.p0, c.p1, c.entry, c.exit);
        EXPECT_NEAR(crew->cutLine().x1, c.exit.x, 1e-3);
        EXPECT_NEAR(crew->cutLine().y1, c.exit.y, 1e-3);
        EXPECT_EQ(map_.healthOrbs.size(), static_cast<size_t>(c.healthOrbs));
        EXPECT_EQ(map_.xpOrbs.size(), static_cast<size_t>(c.xpOrbs));
        expectOrbsAtTheMiddle(c.entry, c.exit);
        if (c.outcome == 1) {
            EXPECT_TRUE(played().empty());
            continue;
        }
        expectKillFlash(c.p0, c.p1, c.entry);
        // The slash points were the whole segment, not where it met the outline.
        EXPECT_EQ(crew->sentCut().x0, c.p0.x);
        EXPECT_EQ(crew->sentCut().y1, c.p1.y);
        EXPECT_EQ(played(), std::vector<res::Id>({res::Id(120, 3)}));
    }
}

TEST_F(CrewEnemyTest, ASplitThatDoesNotKillLeavesTheSlashPointsUnset) {
    TestCrew* crew = addCrew();
    crew->slashTest({60, 100}, {160, 100}, 0);
    EXPECT_FALSE(crew->hasSlashEntry());
    EXPECT_FALSE(crew->hasSlashExit());
    // The short cooldown holds off the next segment; nothing is tested while it runs.
    crew->slashTest({60, 100}, {160, 100}, 0);
    EXPECT_FLOAT_EQ(crew->health(), 6);
}

// What the pool is handed for each piece.
class RecordedCuts {
  public:
    RecordedCuts() {
        previous_ = ActorKinds::installCrewCutPiece(
            [this](ActorManager*, ActorPlace*, const CrewCutRecord& r) -> std::unique_ptr<Actor> {
                records.push_back(r);
                return nullptr;
            });
    }
    ~RecordedCuts() { ActorKinds::installCrewCutPiece(std::move(previous_)); }
    std::vector<CrewCutRecord> records;

  private:
    CrewCutFactory previous_;
};

// Whether every point of a record's body piece, put back in the world, lies on its side of
// the slash.
bool onItsSide(const CrewCutRecord& r) {
    const Vec2<float> d = r.slashEnd - r.slashStart;
    for (Vec2<float> p : r.bodyPoints.points()) {
        if (r.facing == 1)
            p.x = -p.x;
        const float side = cross(d, p + r.origin - r.slashStart);
        if (r.firstSide ? side < -1e-2f : side > 1e-2f)
            return false;
    }
    return true;
}

struct CutCase {
    const char* name;
    int facing;
    Vec2<float> p0, p1;
    bool killFirst;  // else the cut is asked for directly
    bool fullPool;
    int records;
    // Of the first and the second record.
    bool firstFront, firstBack, secondFront, secondBack;
};

const CutCase kCutCases[] = {
    {"across both layers", 0, {100, 0}, {100, 200}, true, false, 2, true, true, true, true},
    {"across the legs only", 0, {60, 60}, {160, 60}, true, false, 2, true, true, false, true},
    {"facing right, across the legs the other way",
     1,
     {160, 60},
     {60, 60},
     true,
     false,
     2,
     false,
     true,
     true,
     true},
    {"a line that misses the body gives up",
     0,
     {0, 0},
     {1, 0},
     false,
     false,
     0,
     false,
     false,
     false,
     false},
    {"a full pool makes no piece",
     0,
     {100, 0},
     {100, 200},
     true,
     true,
     0,
     false,
     false,
     false,
     false},
};

TEST_F(CrewEnemyTest, CutApartHandsOneRecordPerSide) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        RecordedCuts cuts;
        CrewSetup setup;
        setup.facing = c.facing;
        setup.health = 4;
        TestCrew* crew = addCrew(setup);
        if (c.fullPool)
            fillPool(5);
        if (c.killFirst)
            EXPECT_TRUE(crew->hitBySlash(c.p0, c.p1, 0));
        else
            crew->cutApart(c.p0, c.p1);

        expectCutLeaves(*crew, c.p0, c.p1, c.killFirst);
        ASSERT_EQ(cuts.records.size(), static_cast<size_t>(c.records));
        if (!c.killFirst || c.records == 0)
            continue;
        const Vec2<float> origin(c.facing == 1 ? 90 : 110, 90);
        const CrewCutRecord* sides[] = {&cuts.records[0], &cuts.records[1]};
        const bool fronts[] = {c.firstFront, c.secondFront};
        const bool backs[] = {c.firstBack, c.secondBack};
        float area = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const CrewCutRecord& r = *sides[i];
            EXPECT_EQ(r.firstSide, i == 0);
            EXPECT_TRUE(onItsSide(r));
            area += r.bodyPoints.signedArea();
            EXPECT_EQ(r.type, types::kSkipper + 1);
            EXPECT_EQ(r.facing, c.facing);
            EXPECT_EQ(r.origin, origin);
            EXPECT_EQ(r.frontOffset, kFrontAt);
            EXPECT_EQ(r.backOffset, kBackAt);
            EXPECT_EQ(r.weight, 10);
            EXPECT_EQ(r.totalArea, 4000);
            EXPECT_EQ(r.generation, 0);
            EXPECT_EQ(r.slashStart, c.p0);
            EXPECT_EQ(r.slashEnd, c.p1);
            EXPECT_NEAR(r.chordStart.x, crew->cutLine().x0 - origin.x, 1e-4);
            EXPECT_NEAR(r.chordEnd.y, crew->cutLine().y1 - origin.y, 1e-4);
            EXPECT_EQ(r.hasFront, fronts[i]);
            EXPECT_EQ(r.hasBack, backs[i]);
            EXPECT_EQ(r.frontImage.id, res::Id(kCrewPictures, 0));
            EXPECT_EQ(r.backImage.id, res::Id(kCrewPictures, 1));
            // A layer present here is in its picture's frame; an absent one is the whole
            // picture as placed in the world.
            const Rect<float> front = r.frontPoints.boundingRect();
            if (r.hasFront) {
                EXPECT_GE(front.left(), -20.01f);
                EXPECT_LE(front.top(), 25.01f);
            } else {
                EXPECT_EQ(front, Rect<float>(origin.x + kFrontAt.x - 20, origin.y + kFrontAt.y - 25,
                                             40, 50));
            }
        }
        EXPECT_NEAR(area, 4000, 2);
    }
}

TEST_F(CrewEnemyTest, PiecesOfARightFacingEnemyAreMirroredBack) {
    RecordedCuts cuts;
    CrewSetup setup;
    setup.facing = 1;
    setup.health = 4;
    TestCrew* crew = addCrew(setup);
    // A vertical cut 10 right of the origin at 90.
    ASSERT_TRUE(crew->hitBySlash({100, 200}, {100, 0}, 0));
    ASSERT_EQ(cuts.records.size(), 2u);
    // Heading down, the first side is the one of larger x: body frame x 10..15, mirrored back
    // -15..-10; the second 25..10 wide on the other side.
    const Rect<float> first = cuts.records[0].bodyPoints.boundingRect();
    EXPECT_NEAR(first.left(), -15, 1e-3);
    EXPECT_NEAR(first.right(), -10, 1e-3);
    const Rect<float> second = cuts.records[1].bodyPoints.boundingRect();
    EXPECT_NEAR(second.left(), -10, 1e-3);
    EXPECT_NEAR(second.right(), 25, 1e-3);
}

// The pieces of a right-facing enemy whose front picture sits 15 right of its layer's origin,
// cut at x 80 and drawn at once on real GL: each layer's piece lies where the enemy's facing
// at the cut puts it, whatever scale the layers were last drawn with.
TEST_F(CrewEnemyTest, PiecesPlaceTheirLayersByTheFacingAtTheCutNotByTheLastDraw) {
    struct Case {
        const char* name;
        bool drawn;
        int drawnFacing;
        float entrance;  // the entrance's share shown by that draw; 1 for a plain draw
    };
    const Case reference{"drawn facing right", true, 1, 1};
    const Case cases[] = {
        {"turned since its last draw", true, 0, 1},
        {"last drawn growing in", true, 1, 0.4f},
        {"never drawn", false, 1, 1},
    };
    // The 64 x 64 pixels from (60, 85): facing right the front picture spans x 55..95 and
    // y 90..140 in the world, mirrored it would span x 85..125.
    const Vec2<float> view(-60, -85);
    vre::Engine& engine = *vre::Engine::current();
    const auto piecesDrawn = [&](const Case& c) {
        pool_->clear();
        CrewSetup setup;
        setup.facing = 1;
        setup.health = 4;
        setup.frontAt = {15, 25};
        TestCrew* crew = addCrew(setup);
        if (c.drawn) {
            crew->setFacing(c.drawnFacing);
            crew->setActionTimer(c.entrance * setup.enterTime);
            newFrame();
            if (c.entrance < 1)
                crew->drawEntering({0, 0}, {}, {});
            else
                crew->draw({0, 0}, {}, {});
            crew->setFacing(1);
            // The entrance leaves its colour on for what is drawn next.
            world_.overrideSpriteColour = false;
        }
        EXPECT_TRUE(crew->hitBySlash({80, 200}, {80, 0}, 0));
        EXPECT_EQ(actorsOfType(types::kSkipper + 1).size(), 2u);
        newFrame();
        world_.gl.setPixelProjection();
        engine.setViewport(Rect<float>(0, 0, 64, 64));
        vre::gl::clearColor(0, 0, 0, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        pool_->draw(view, {}, {});
        engine.flush();
        return world_.gl.readPixels(0, 0, 64, 64);
    };
    const std::vector<Rgba> expected = piecesDrawn(reference);
    // The front picture's middle at (75, 115), none of it past x 95.
    const auto at = [](const std::vector<Rgba>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * 64 + x)];
    };
    EXPECT_GT(at(expected, 15, 30).r, 100);
    EXPECT_EQ(at(expected, 45, 30), Rgba(0, 0, 0, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rgba> pixels = piecesDrawn(c);
        int differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            differing += pixels[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

// Powers (the stun by state, the fire strike and the cut of an attack: enemy_families_test.cpp)

TEST_F(CrewEnemyTest, FireFlightTrailsDependOnTheFrameRate) {
    world_.fps = 30;
    EXPECT_EQ(addCrew()->sparkCount(), 8);
    world_.fps = 59.9f;
    EXPECT_EQ(addCrew()->sparkCount(), 8);
    world_.fps = 60;
    EXPECT_EQ(addCrew()->sparkCount(), 4);
}

// Drawing, the entrance, the shadow and the stun: enemy_families_test.cpp.

// Bad pack data

TEST_F(CrewEnemyTest, ABodyWithoutItsChildrenIsNeverHitAndWarnsOncePerKind) {
    LogCapture log;
    CrewSetup setup;
    setup.body = kBareCrewBody;
    TestCrew* crew = addCrew(setup);
    crew->slashTest({0, 100}, {300, 100}, 0);
    crew->slashTest({100, 0}, {100, 300}, 0);
    EXPECT_FLOAT_EQ(crew->health(), 10);
    EXPECT_EQ(crew->anchorPoint(), Vec2<float>());
    TestCrew* second = addCrew(setup);
    second->slashTest({0, 100}, {300, 100}, 0);
    second->anchorPoint();
    // One for the hit outline (the cut outline is never reached) and one for the anchor.
    EXPECT_EQ(log.count("WARNING", "{201, 1}"), 2);
}

TEST_F(CrewEnemyTest, ALayerWithoutAPictureCutsWithAnEmptyPicture) {
    LogCapture log;
    RecordedCuts cuts;
    CrewSetup setup;
    setup.clips = false;
    setup.health = 4;
    TestCrew* crew = addCrew(setup);
    EXPECT_EQ(crew->frontWorldPoint(), Vec2<float>(110, 90));
    ASSERT_TRUE(crew->hitBySlash({100, 0}, {100, 200}, 0));
    ASSERT_EQ(cuts.records.size(), 2u);
    for (const CrewCutRecord& r : cuts.records) {
        EXPECT_FALSE(r.hasFront);
        EXPECT_FALSE(r.hasBack);
        EXPECT_EQ(r.frontImage.texture, nullptr);
        EXPECT_EQ(r.frontOffset, Vec2<float>());
    }
    // A second enemy of the kind cuts the same way without a word more.
    TestCrew* second = addCrew(setup);
    ASSERT_TRUE(second->hitBySlash({100, 0}, {100, 200}, 0));
    int warnings = 0;
    for (const std::string& m : log.lines()) {
        if (m.find("[WARNING]") != std::string::npos && m.find("{201, 0}") != std::string::npos &&
            m.find("layer") != std::string::npos)
            ++warnings;
    }
    // One for each layer.
    EXPECT_EQ(warnings, 2);
}

TEST(CrewDataTest, TheBuiltDataHoldsTheTwelveEnemySounds) {
    const std::vector<uint8_t> bytes = test::readFileBytes(INKBLADE_DATA_DIR "/120.mp");
    ASSERT_FALSE(bytes.empty()) << INKBLADE_DATA_DIR "/120.mp";
    TestWorld world;
    res::Manager::instance().installFolder(
        std::make_unique<res::Folder>(120, bytes.data(), bytes.size()));
    LogCapture log;
    for (uint16_t i = 0; i < CrewEnemy::kSharedSounds; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(res::getFile(res::Id(120, i)), nullptr);
        const SharedBuffer data = res::getData(res::Id(120, i));
        snd::Pcm pcm;
        ASSERT_TRUE(snd::decodeWave(data.begin(), data.size(), pcm));
        EXPECT_EQ(pcm.channels, 1);
        // Short cues: a tenth to half a second.
        EXPECT_GT(pcm.frames(), static_cast<size_t>(pcm.rate / 10));
        EXPECT_LT(pcm.frames(), static_cast<size_t>(pcm.rate / 2));
    }
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace vosk::test
