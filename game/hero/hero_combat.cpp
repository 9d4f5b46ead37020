// The hero's slash interface, its combo bonus, the hits it takes, the orbs it collects and its
// reaction to the end of a story event.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_pool.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// The hero box: 20 wide, 50 high, its bottom centre at the position.
constexpr float kBoxWidth = 20;
constexpr float kBoxHeight = 50;
// A slash that reaches the hero takes this much health.
constexpr float kSlashDamage = 10;
// The story events the hero answers.
constexpr int kFirstStoryEvent = -10000;
constexpr int kRestingEvents = -9998;   // up to here the pool is cleared and nothing more
constexpr int kStandingEvents = -9996;  // up to here the hero also stands again
constexpr int kMapStoryEvent = -9995;

// The hero's own values per orb, by the place's row; 0 outside quest mode and where the row
// names none (the sakura variant, a stand-in).
struct OrbValues {
    float health = 0;
    float xp = 0;
};

OrbValues orbValues(const WorldContext& world, HeroPlace& map) {
    const Place& place = map.place();
    if (world.profile().play.gameMode != GameMode::Quest || !place.orbHealth)
        return {};
    const HeroConfig& c = world.configs().hero();
    return {c.*place.orbHealth, c.*place.orbXp};
}

bool canBeThrown(int state) {
    return (state >= kHeroRunning && state <= kHeroStanding) ||
           (state >= kHeroRunToStroke && state <= 24);
}

}  // namespace

// ---- The slash interface ----

bool Hero::slash(const Vec2<float>& p0, const Vec2<float>& p1, int) {
    // The outline comes from the overridable targetOutline(); an empty one means there is nothing
    // to cut, so the slash misses before any health is taken.
    Polygon outline = targetOutline();
    if (outline.empty())
        return false;
    // Facing 1 mirrors the outline about the anchor, so a shape lying right of the anchor lies
    // left of it instead.
    if (motion_.facing == 1)
        outline.mirrorX();
    const Vec2<float> at = motion_.position + motion_.bodyOffset;
    outline.translate(at.x, at.y);
    float tMin = 0;
    // lineIntersection reports where the infinite line enters and leaves the outline as fractions
    // of p0 to p1. The check keeps only overlaps with the segment itself. Example: a cut from y
    // -20 to 80 through a box 0 to 50 high gives tMin 0.2 and tMax 0.7.
    float tMax = 0;
    if (!outline.lineIntersection(p0, p1, tMin, tMax) || tMin > 1.0f || tMax < 0)
        return false;
    const Vec2<float> d = p1 - p0;
    // Clamping tMin and tMax to [0, 1] keeps both points on the drawn segment even when it starts
    // or ends inside the outline. Flag 1 marks each point as set for hasSlashEntry and
    // hasSlashExit.
    stroke_.slashEntry = HeroSlashPoint{p0 + d * std::max(tMin, 0.0f), 1};
    stroke_.slashExit = HeroSlashPoint{p0 + d * std::min(tMax, 1.0f), 1};
    // Leaping to and slashing along a stroke parries.
    if (phase_.state < kHeroLeap || phase_.state > kHeroLeapToCut) {
        vitals_.health -= kSlashDamage;
        vitals_.hitFlash.time = vitals_.hitFlash.length;
        spawnEffect(identity_.skin == 0 ? kEffectHit : kEffectHitOther);
    }
    return true;
}

bool Hero::hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    // The hero's own slash id never harms it. The check is here because slash() ignores its id
    // argument.
    if (slashId == identity_.slashId)
        return false;
    slash(p0, p1, slashId);
    // The result of slash() is not used. hitBySlash goes by the entry and exit flags, which
    // slash() sets only on a hit and which stay set until clearSlashPoints.
    if (!hasSlashEntry() || !hasSlashExit())
        return false;
    onSlashed(stroke_.slashEntry, stroke_.slashExit);
    return true;
}

void Hero::clearSlashPoints() {
    stroke_.slashEntry = HeroSlashPoint();
    stroke_.slashExit = HeroSlashPoint();
}

void Hero::beginSlash(int slashId) {
    // A slash with a new id drops the points left by an earlier one. The hero's own id keeps them.
    if (slashId != identity_.slashId)
        clearSlashPoints();
}

// ---- Combo ----

int Hero::comboBonusFor(int count) const {
    const GameTables& tables = context().tables();
    // The table's count is clamped so that a bad count can never read past the fixed array. A
    // count of 0 skips the loop.
    const int ranges = std::clamp(tables.comboRangeCount, 0, GameTables::kComboRanges);
    for (int i = 0; i < ranges; ++i) {
        const ComboRange& r = tables.comboRanges[i];
        if (r.minCombo <= count && count <= r.maxCombo)
            return r.bonusXp;
    }
    // A count that falls in no range pays range 0. With ranges 3–5 and 6–9, both 2 and 40 earn
    // range 0's bonus.
    return tables.comboRanges[0].bonusXp;
}

void Hero::earnXp(int amount) {
    if (context().profile().addXp(amount))
        context().post(WorldEvent::upgradeHint());
}

void Hero::payComboBonus() {
    // The bonus is zeroed first, so a combo of 0 or 1 shows no bonus and earns no XP.
    score_.combo.bonus = 0;
    if (score_.combo.count > 1) {
        score_.combo.bonus = comboBonusFor(score_.combo.count);
        earnXp(score_.combo.bonus);
    }
}

void Hero::closeCombo() {
    // Closing pays for 2 or more slashes. It resets the count, timer and limit but leaves bonus as
    // last set, so the paid bonus stays visible.
    if (score_.combo.count >= 2) {
        score_.combo.bonus = comboBonusFor(score_.combo.count);
        earnXp(score_.combo.bonus);
    }
    score_.combo.count = 0;
    score_.combo.timer = 0;
    score_.combo.timeLimit = 4.0f;
}

void Hero::closeComboForArena() {
    payComboBonus();
    // The arena close pays like payComboBonus. It then resets everything except the best count,
    // which is carried over.
    score_.combo = HeroCombo{0, 0, 4.0f, 0, score_.combo.best};
}

void Hero::countComboSlash() {
    ++score_.combo.count;
    score_.combo.timer = 0;
    // best records the highest count any combo has reached.
    score_.combo.best = std::max(score_.combo.best, score_.combo.count);
}

void Hero::closeComboAndHeal(float amount) {
    closeCombo();
    // Zeroing after closeCombo means the heal still pays the combo XP but shows no bonus. Health
    // is capped at maxHealth.
    score_.combo.bonus = 0;
    vitals_.health = std::min(vitals_.maxHealth, vitals_.health + amount);
}

void Hero::reviveBeside(const Hero& living) {
    // The revived hero gets a quarter of the partner's top maximum, capped by its own top.
    // Example: partner top 300 gives 75, while an own top of 60 gives 60.
    vitals_.health = std::min(vitals_.topMaxHealth, 0.25f * living.vitals_.topMaxHealth);
    setState(kHeroStanding);
}

bool Hero::powersIdle() const {
    // Returns true when no power timer is running. An empty timer list also counts as idle.
    return std::all_of(powers_.timers.begin(), powers_.timers.end(),
                       [](float t) { return t <= 0; });
}

// ---- Hits ----

bool Hero::takeHit(float damage, const Rect<float>& area, int effect) {
    // A hero with no health left, a running first power timer, or a power code from kPowerWater to
    // kPowerFire takes no hit at all.
    if (vitals_.health <= 0 || powers_.timers[0] > 0 ||
        (powers_.code >= kPowerWater && powers_.code <= kPowerFire))
        return false;
    const Vec2<float> centre = area.origin + area.size * 0.5f;
    // Overlap is tested as centre distance below half the summed sizes. Example: a 10 × 10 area
    // gives reachX (10 + 20) / 2 = 15 and reachY (10 + 50) / 2 = 30.
    const float reachX = (area.size.x + kBoxWidth) * 0.5f;
    const float reachY = (area.size.y + kBoxHeight) * 0.5f;
    const Vec2<float> moved = motion_.position - motion_.previousPosition;
    bool hit = false;
    // The frame's movement is sampled at five points so a fast hero cannot pass through a small
    // area. t = 0, the previous position itself, is not sampled. Example: from x 0 to 100, an area
    // centred at x 50 is first met at t 0.4 (|50 − 40| < 15).
    for (float t : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        const Vec2<float> p = motion_.previousPosition + moved * t;
        // The box centre is half its height above the feet, at p.y + 25.
        if (std::fabs(centre.x - p.x) < reachX &&
            std::fabs(centre.y - (p.y + kBoxHeight * 0.5f)) < reachY) {
            hit = true;
            break;
        }
    }
    if (!hit)
        return false;

    // The flash plays even on a guest, whose health is left for the host to set.
    vitals_.hitFlash.time = vitals_.hitFlash.length;
    // The guest's heroes take their health from the host.
    if (!context().isGuest()) {
        vitals_.hurt = true;
        vitals_.health -= damage;
    }
    // Effect 0 spawns the hit effect and cries. Effect 1 only cries. Any other value does neither,
    // which lets callers add their own effect and cry.
    if (effect == 0)
        spawnEffect(identity_.skin == 0 ? kEffectHit : kEffectHitOther);
    if (effect == 0 || effect == 1)
        playHurtCry();
    // A zero-damage hit leaves the combo running.
    if (damage > 0)
        closeCombo();
    return true;
}

bool Hero::takeHitKnockBack(float damage, const Rect<float>& area, float lift, float length) {
    // Effect 1 makes takeHit cry but spawn nothing, so the knock-back spawns the only effect
    // below.
    if (!takeHit(damage, area, 1))
        return false;
    if (canBeThrown(phase_.state)) {
        // Only throwable states are thrown. Other states keep their velocity and knock-back
        // length.
        vitals_.knockBackLength = length;
        motion_.velocity = Vec2<float>(0, -lift);
        setState(kHeroKnockedBack);
    }
    if (damage > 0)
        spawnEffect(identity_.skin == 0 ? kEffectHit : kEffectHitOther);
    return true;
}

bool Hero::takeHitPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                       float speed, int variant) {
    // Effect 2 makes takeHit neither cry nor spawn; the push supplies both itself.
    if (!takeHit(damage, area, 2))
        return false;
    if (canBeThrown(phase_.state)) {
        // A push without a direction has nowhere to go.
        const float length = heroLength(direction);
        // The direction is normalised and scaled to speed. Example: direction (3, 4) at speed 10
        // gives (6, 8). A zero direction gives zero velocity rather than a division by zero.
        motion_.velocity = length > 0 ? direction * (speed / length) : Vec2<float>();
        // A positive x turns the hero to facing 0 and a negative x to facing 1. A purely vertical
        // push keeps the facing.
        if (motion_.velocity.x > 0)
            motion_.facing = 0;
        else if (motion_.velocity.x < 0)
            motion_.facing = 1;
        setState(variant == 0 ? kHeroPushed : kHeroPushedFar);
    }
    if (damage > 0)
        spawnEffect(identity_.skin == 0 ? kEffectHit : kEffectHitOther);
    // The pushed cry follows every landed push, even one that does not throw.
    playPushedCry();
    return true;
}

// ---- Orbs ----

bool Hero::addHealthOrbs(int n) {
    // Zero or negative counts change nothing and play no sound.
    if (n < 1)
        return false;
    score_.healthOrbs += n;
    const float perOrb = orbValues(context(), *map_).health;
    // Example: 8 orbs at 3 health each raise 50 to 74. The sum is capped at maxHealth.
    vitals_.health = std::min(vitals_.maxHealth, vitals_.health + static_cast<float>(n) * perOrb);
    playOrbSound();
    return true;
}

bool Hero::addXpOrbs(int n) {
    if (n < 1)
        return false;
    score_.xpOrbs += n;
    const WorldContext& world = context();
    const float xp = static_cast<float>(n) * orbValues(world, *map_).xp;
    // The XP is truncated when earned, but the message shows the exact float. Example: one orb
    // worth 2.5 earns 2 and posts "+2.5XP".
    earnXp(static_cast<int>(xp));
    // In quest mode the message is posted even when the place gives 0 XP, for example "+0XP".
    if (world.profile().play.gameMode == GameMode::Quest) {
        char text[32];
        std::snprintf(text, sizeof text, "+%.9gXP", static_cast<double>(xp));
        world.post(WorldEvent::message(text, 2.0f));
    }
    playOrbSound();
    return true;
}

// ---- Story events ----

void Hero::onStoryEvent(int eventId, bool finished, float) {
    // Ids outside kFirstStoryEvent to kMapStoryEvent (−10000 to −9995) are ignored.
    if (eventId < kFirstStoryEvent || eventId > kMapStoryEvent)
        return;
    if (finished) {
        // When an event finishes, the actor pool is cleared if the map has one.
        if (ActorStage* actors = map_->actorManager())
            actors->clear();
        // Only −9997 and −9996 make the hero stand again and restart its loop sounds.
        if (eventId > kRestingEvents && eventId <= kStandingEvents) {
            setState(kHeroStanding);
            restartLoopSounds();
        }
        return;
    }
    // An opening map event goes to the map instead of the hero. Every other opening event restarts
    // the hero's loop sounds.
    if (eventId == kMapStoryEvent)
        map_->onStoryEvent(kMapStoryEvent, false);
    else
        restartLoopSounds();
}

}  // namespace vosk
