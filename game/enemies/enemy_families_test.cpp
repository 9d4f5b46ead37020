// What the three enemy families do alike, checked on each family's test enemy: the drawing
// with the damage tint, the entrance, the shadow and the stun; for the two that attack, the
// cut's end of an attack and the fire strike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/parted_test_support.h"
#include "game/enemies/single_body_test_support.h"

namespace vosk::test {
namespace {

// The recording map's colours.
const Rgba kBegin(1, 2, 3, 255);
// The entrance colour at 80 % of the entrance; it reaches kEnd from kBegin by then and goes on to
// kStage at the end.
const Rgba kEnd(4, 5, 6, 255);
// The stage colour: where an entrance ends, and what a damaged draw leaves as the sprite colour.
const Rgba kStage(200, 190, 180, 255);

// Each family's test enemy stands at (100, 40) with its figure 10 right of and 50 above it
// (10 left while facing right); its pictures are 40 x 50 about their places on the layers.
struct CrewFamily {
    // Read by FamilyName as the suite's name.
    static constexpr const char* kName = "Crew";
    using Start = CrewSetup;
    using Enemy = TestCrew;
    // Gives each family's fixture one add, so the typed tests need not know the family's own
    // adder.
    class Fixture : public CrewFixture {
      protected:
        Enemy* add(const Start& start) { return addCrew(start); }
    };
    // The pictures' places in the order they are drawn: the back layer, then the front.
    static std::vector<Vec2<float>> places() { return {kBackAt, kFrontAt}; }
    // Crew and parted enemies time their entrance on the action timer; the single body has an
    // enter timer of its own.
    static void setEntranceTimer(Enemy& e, float t) { e.setActionTimer(t); }
};

struct SingleBodyFamily {
    static constexpr const char* kName = "SingleBody";
    using Start = BodySetup;
    using Enemy = TestSingleBody;
    class Fixture : public SingleBodyFixture {
      protected:
        Enemy* add(const Start& start) { return addBody(start); }
    };
    // A single body draws one picture.
    static std::vector<Vec2<float>> places() { return {kBodyPictureAt}; }
    static void setEntranceTimer(Enemy& e, float t) { e.setEnterTimer(t); }
};

struct PartedFamily {
    static constexpr const char* kName = "Parted";
    using Start = PartedSetup;
    using Enemy = TestParted;
    class Fixture : public PartedFixture {
      protected:
        Enemy* add(const Start& start) { return addParted(start); }
    };
    // C, B, A: layer A on top.
    static std::vector<Vec2<float>> places() { return {kLayerCAt, kLayerBAt, kLayerAAt}; }
    static void setEntranceTimer(Enemy& e, float t) { e.setActionTimer(t); }
};

// The typed tests reach the fixture's members through this, as they belong to a dependent base
// class.
template <typename Family>
class EnemyFamilyTest : public Family::Fixture {};

// The suite's names say the family: EnemyFamilyTest/Crew.
struct FamilyName {
    // Called by gtest for each listed type; the index is not needed, as each family gives its own
    // name.
    template <typename Family>
    static std::string GetName(int) {
        return Family::kName;
    }
};

using Families = ::testing::Types<CrewFamily, SingleBodyFamily, PartedFamily>;
TYPED_TEST_SUITE(EnemyFamilyTest, Families, FamilyName);

TYPED_TEST(EnemyFamilyTest, TheDamageTintLastsOnlyForTheDrawAndTheFigureMirrorsByFacing) {
    // A colour draw never sets, so an undamaged draw can be seen to leave the sprite colour as it
    // was.
    const Rgba untouched(9, 9, 9, 9);
    const std::vector<Vec2<float>> places = TypeParam::places();
    for (const int facing : {0, 1}) {
        for (const bool damaged : {true, false}) {
            SCOPED_TRACE(std::to_string(facing) + (damaged ? " damaged" : " untouched"));
            typename TypeParam::Start setup;
            setup.facing = facing;
            auto* enemy = this->add(setup);
            // A damage timer above 0 makes the draw tint the pictures red.
            enemy->setDamageTimer(damaged ? 0.1f : 0);
            this->world_.spriteColour = untouched;
            this->world_.overrideSpriteColour = false;
            this->newFrame();
            enemy->draw({0, 0}, {}, {});
            const auto elements = this->drawn();
            ASSERT_EQ(elements.size(), places.size());
            // Each picture at its place on its layer, mirrored about the origin facing right.
            const float m = facing == 1 ? -1.0f : 1.0f;
            for (size_t i = 0; i < places.size(); ++i) {
                const Vec2<float> at = places[i];
                // The figure is 10 right of x 100 (10 left when facing right) and 50 above y 40; a
                // place of (0, 0) would give (90, 65, 40, 50) facing left and (70, 65, 40, 50)
                // facing right.
                EXPECT_EQ(elements[i]->bounds(),
                          Rect<float>(100 + (10 + at.x) * m - 20, 90 + at.y - 25, 40, 50))
                    << i;
            }
            if (damaged) {
                for (vre::DrawElement* e : elements)
                    EXPECT_EQ(static_cast<SpriteElement*>(e)->color(), Rgba(255, 0, 0, 255));
                // After a damaged draw, the sprite colour is the stage colour and its override is
                // on, whatever was set before.
                EXPECT_EQ(this->world_.spriteColour, kStage);
                EXPECT_TRUE(this->world_.overrideSpriteColour);
            } else {
                // What draw did not change it leaves.
                EXPECT_EQ(this->world_.spriteColour, untouched);
                EXPECT_FALSE(this->world_.overrideSpriteColour);
            }
        }
    }
}

TYPED_TEST(EnemyFamilyTest, TheEntranceGrowsAndFadesIntoTheStage) {
    const struct {
        float enterTime, timer;
        int facing;
        Rgba colour;
        float scale;
    } cases[] = {
        {0.5f, 0, 0, kBegin, 0},
        {0.5f, 0.2f, 0, Rgba(2, 3, 4, 255), 0.4f},
        {0.5f, 0.4f, 1, kEnd, 0.8f},
        {0.5f, 0.45f, 1, Rgba(102, 97, 93, 255), 0.9f},
        {0.5f, 0.5f, 0, kStage, 1},
        // An entrance of no length counts as done.
        {0, 0, 0, kStage, 1},
        {-1, 0.3f, 1, kStage, 1},
    };
    const std::vector<Vec2<float>> places = TypeParam::places();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        typename TypeParam::Start setup;
        setup.state = Actor::kEntering;
        setup.enterTime = c.enterTime;
        setup.facing = c.facing;
        auto* enemy = this->add(setup);
        TypeParam::setEntranceTimer(*enemy, c.timer);
        // Cleared first, so the check below shows that drawEntering turns the override on.
        this->world_.overrideSpriteColour = false;
        this->newFrame();
        enemy->drawEntering({0, 0}, {}, {});
        // Left on for what is drawn next.
        EXPECT_TRUE(nearColour(this->world_.spriteColour, c.colour))
            << colourText(this->world_.spriteColour);
        EXPECT_TRUE(this->world_.overrideSpriteColour);
        const auto elements = this->drawn();
        // At scale 0 every picture is drawn with no size, so only their sizes are checked.
        if (c.scale == 0) {
            for (vre::DrawElement* e : elements)
                EXPECT_EQ(e->bounds().size, Vec2<float>());
            continue;
        }
        ASSERT_EQ(elements.size(), places.size());
        // Each picture grown about the enemy's position, its place with it.
        const float side = c.facing == 1 ? -1.0f : 1.0f;
        for (size_t i = 0; i < places.size(); ++i) {
            const Vec2<float> at = places[i];
            const Rect<float> picture = elements[i]->bounds();
            EXPECT_NEAR(picture.size.x, 40 * c.scale, 1e-3) << i;
            // Each place is scaled about the position: at scale 0.4 facing left, a place of (0, 0)
            // puts the left edge at 100 + 4 - 8 = 96.
            EXPECT_NEAR(picture.left(), 100 + side * (10 + at.x) * c.scale - 20 * c.scale, 1e-3)
                << i;
            EXPECT_NEAR(picture.bottom(), 40 + (50 + at.y) * c.scale - 25 * c.scale, 1e-3) << i;
        }
    }
}

TYPED_TEST(EnemyFamilyTest, TheShadowShrinksWithHeightAndHidesFrom400Up) {
    const struct {
        float height;
        bool shown;
        float scale;
    } cases[] = {
        {0, true, 1}, {200, true, 0.5f}, {399, true, 0.0025f}, {400, false, 0}, {500, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        typename TypeParam::Start setup;
        setup.position = {70, this->map_.ground + c.height};
        const ShadowParams s = this->add(setup)->shadowParams();
        EXPECT_EQ(s.hidden, c.shown ? 0 : -1);
        if (!c.shown)
            continue;
        EXPECT_EQ(s.x, 70);
        EXPECT_EQ(s.y, this->map_.ground);
        EXPECT_NEAR(s.scaleY, c.scale, 1e-5);
        // The full shadow is 32 wide, shrinking with the same scale.
        EXPECT_NEAR(s.width, 32 * c.scale, 1e-4);
    }
}

TYPED_TEST(EnemyFamilyTest, TheStunReachesOnlyEnteringAndActiveEnemies) {
    const struct {
        int state;
        bool stunned;
    } cases[] = {{Actor::kEntering, true},
                 {Actor::kActive, true},
                 {Actor::kFinishing, false},
                 {Actor::kCutApart, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        typename TypeParam::Start setup;
        setup.state = c.state;
        auto* enemy = this->add(setup);
        // A stun of 2.5 s sets the timer and counts as a hit only while entering or active.
        enemy->applyPowerEffect(2.5f);
        EXPECT_EQ(enemy->powerEffectHit(), c.stunned);
        EXPECT_EQ(enemy->stunTimer(), c.stunned ? 2.5f : 0);
    }
}

// The crew and parted families attack besides acting, and fly off a fire strike.
template <typename Family>
class AttackingFamilyTest : public Family::Fixture {};

using AttackingFamilies = ::testing::Types<CrewFamily, PartedFamily>;
TYPED_TEST_SUITE(AttackingFamilyTest, AttackingFamilies, FamilyName);

TYPED_TEST(AttackingFamilyTest, CutIfActiveEndsTheFirstThreeAttacks) {
    // x 100 crosses the enemy's position and x 110 its figure; the vertical slash cuts at either.
    for (const float x : {100.0f, 110.0f}) {
        for (int attack : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::to_string(x) + " attack " + std::to_string(attack));
            typename TypeParam::Start setup;
            setup.attack = attack;
            auto* enemy = this->add(setup);
            enemy->cutIfActive({x, 0}, {x, 200});
            // Attacks 1 to 3 are ended through the attacks record (a 0 is logged) before the cut;
            // attack 4 is cut without it.
            EXPECT_EQ(enemy->attacks, attack <= 3 ? std::vector<int>{0} : std::vector<int>{});
            EXPECT_EQ(enemy->state(), Actor::kCutApart);
        }
        typename TypeParam::Start entering;
        entering.state = Actor::kEntering;
        auto* enemy = this->add(entering);
        // An entering enemy is not cut and sends no cut.
        enemy->cutIfActive({x, 0}, {x, 200});
        EXPECT_EQ(enemy->state(), Actor::kEntering);
        EXPECT_EQ(enemy->sentCut().y1, 0);
    }
}

TYPED_TEST(AttackingFamilyTest, TheFireStrikeThrowsTheEnemyAwayFromItsOrigin) {
    constexpr int kFlight = TypeParam::Enemy::kFireFlight;
    const struct {
        const char* name;
        int state, action, attack;
        float originX;
        long xDraw, yDraw;
        bool thrown;
        Vec2<float> velocity;
        std::vector<int> attacks;
    } cases[] = {
        {"from the left", Actor::kActive, 0, 0, 50, 0, 0, true, {1, 30}, {}},
        {"from the right, attack 1 ended", Actor::kActive, 0, 1, 150, 1, 2, true, {-2, 34}, {0}},
        {"attack 2 ended", Actor::kActive, 0, 2, 50, 1, 1, true, {2, 32}, {0}},
        {"attack 3 goes on", Actor::kActive, 0, 3, 50, 0, 0, true, {1, 30}, {}},
        {"already flying", Actor::kActive, kFlight, 1, 50, 0, 0, false, {}, {}},
        {"entering", Actor::kEntering, 0, 1, 50, 0, 0, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typename TypeParam::Start setup;
        setup.state = c.state;
        setup.action = c.action;
        setup.attack = c.attack;
        auto* enemy = this->add(setup);
        ScriptedRandom random({c.xDraw, c.yDraw});
        enemy->powerStrike({c.originX, 0});
        EXPECT_EQ(enemy->attacks, c.attacks);
        // An enemy already in flight or still entering gets no action and keeps its attack.
        if (!c.thrown) {
            EXPECT_TRUE(enemy->actions.empty());
            continue;
        }
        EXPECT_EQ(enemy->actions, std::vector<int>{kFlight});
        EXPECT_EQ(enemy->velocity(), c.velocity);
    }
}

}  // namespace
}  // namespace vosk::test
