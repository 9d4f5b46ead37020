/*
 * Runs the samurai duel boss: it reads its record from configuration, with separate ghost numbers
 * and timers for the ship cargo hold, and spawns in a stance at a fixed point. In the stance it
 * summons waves of ghosts whose slots go from free (0) to waiting out a delay (1), and then to
 * slashed (2) if a slash met them while waiting, or to unhit (3) once the delay ran out. Once no
 * ghost is still waiting it dashes out past the first active ghost. Between dashes the hero
 * manager's samuraiDashTarget decides when it dashes back through a ghost: a slashed ghost turns
 * the samurai's own slash damage on him, while an unhit one strikes the heroes. When every ghost
 * is used up, samuraiDashStep sends him home to the stance, where zero health ends the fight in
 * the way the game mode or place chooses.
 */
#include "game/enemies/samurai.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/scene/animation.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_over_tips.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/config/samurai_config.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr int kGhostPicture = 27;
constexpr uint16_t kGhostFolder = pack::kGhostFolder;
constexpr int kCueSounds = 5;
constexpr uint16_t kHeroSoundFolder = pack::kHeroSoundFolder;
constexpr int kFirstHitSound = 18;
constexpr int kCrossingHitSounds = 4;
// Only x is used; setUp puts him on the manager's ground height.
constexpr Vec2<float> kStart(430, 0);
// The duel's geometry and speeds, in units and units a tick.
constexpr float kDashSpeed = 60;
// A dash out stops this far right of the first ghost, and a dash through starts this far from its
// ghost.
constexpr float kCrossDistance = 480;
// A dash through ends once he is this far past an arena edge, moving outward.
constexpr float kBeyondEdge = 60;
constexpr float kHomeFromRight = 50;
// The stance must have lasted longer than this before a new wave is summoned.
constexpr float kWaveDelay = 0.5f;
// Ghosts land in this box, from its origin to origin plus size; each pair of ghosts keeps at least
// the room distances apart on both axes.
constexpr Vec2<float> kGhostBox(100, 80);
constexpr Vec2<float> kGhostBoxSize(280, 100);
constexpr float kGhostRoomX = 40;
constexpr float kGhostRoomY = 70;
// An unhit ghost strikes heroes inside a 500 × 500 square centred on the samurai.
constexpr float kStrikeHalf = 250;
// Health shares where the second and third phases begin.
constexpr double kPhase2 = 0.66;
constexpr double kPhase3 = 0.33;
constexpr int kDefeatStoryEvent = -9994;
constexpr int kCutsceneFolder = pack::kRunnerFolder;
constexpr int kHintA = game_over_tips::kSamuraiA;
constexpr int kHintB = game_over_tips::kSamuraiB;
// A waiting ghost late in its wait draws a roll from 0 to 100 and is hidden on 0 to 49, 50 values
// of 101, so about half its frames.
constexpr uint8_t kGhostAlpha = 204;
constexpr int kFlickerDraws = 101;
constexpr int kFlickerShown = 49;

// Result lies in 0 to n − 1; n must be positive.
long randomBelow(GameRandom& random, long n) {
    return random.next() % n;
}

// Computed in doubles; with healthMax 100, health 80 is phase 0, 50 is phase 1 and 20 is phase 2.
int phaseOf(float health, float healthMax) {
    const double h = health;
    const double m = healthMax;
    if (h <= kPhase3 * m)
        return 2;
    if (h <= kPhase2 * m)
        return 1;
    return 0;
}

// Difficulty 0 and 1 choose those records and any other value chooses 2; holdSamurai selects the
// ship cargo ghost values.
SamuraiRecord gameRecord(ActorPlace* map) {
    const int d = map->context().profile().play.difficulty;
    return readSamuraiRecord(map->context().configs().samurai(d == 0   ? 0
                                                              : d == 1 ? 1
                                                                       : 2),
                             map->place().holdSamurai);
}

const EnemyKind kKind(actor_types::kSamurai, res::Id(Samurai::kArtFolder, Samurai::kShape),
                      Samurai::kArtFolder, Samurai::kClipCount,
                      {Samurai::kSoundFolder, kCueSounds});

}  // namespace

// Only the ghost numbers and timers differ between the hold and elsewhere; spawn_timer_max becomes
// enterTime.
SamuraiRecord readSamuraiRecord(const SamuraiConfig& c, bool shipCargo) {
    SamuraiRecord r;
    r.healthMax = c.health_max;
    r.weight = c.mass;
    r.slashDamage = c.slash_damage;
    r.damageTimerMax = c.damage_timer_max;
    r.damageColor = parseColor(c.damage_color);
    r.attackDamage = c.main_attack_damage;
    if (shipCargo) {
        r.ghostNumbers = {
            {c.phase1_ghost_number_ship, c.phase2_ghost_number_ship, c.phase3_ghost_number_ship}};
        r.ghostTimers = {
            {c.phase1_ghost_timer_ship, c.phase2_ghost_timer_ship, c.phase3_ghost_timer_ship}};
    } else {
        r.ghostNumbers = {{c.phase1_ghost_number, c.phase2_ghost_number, c.phase3_ghost_number}};
        r.ghostTimers = {{c.phase1_ghost_timer, c.phase2_ghost_timer, c.phase3_ghost_timer}};
    }
    r.speedRunMax = c.speed_run_max;
    r.enterTime = c.spawn_timer_max;
    r.attackDistance = c.main_attack_distance;
    r.xpKill = c.xp_kill;
    return r;
}

// The spawn position is ignored: setUp always places him at kStart.
Samurai::Samurai(ActorManager* pool, ActorPlace* map, const Vec2<float>&)
    : Samurai(pool, map, gameRecord(map)) {}

Samurai::Samurai(ActorManager* pool, ActorPlace* map, const SamuraiRecord& record)
    : SingleBodyEnemy(pool, map, kKind) {
    setUp(record);
}

Samurai::~Samurai() {
    // Frees the ghost sprite in the destructor body, before the other members and the base are
    // destroyed.
    ghostNode_.reset();
}

void Samurai::setUp(const SamuraiRecord& r) {
    for (SamuraiGhost& g : ghosts_)
        g = SamuraiGhost();
    dashTarget_ = Vec2<float>();
    int& hint = context().profile().play.gameOverTip;
    // Each setup alternates the tip between the two samurai hints; any other value becomes hint A.
    hint = hint == kHintA ? kHintB : kHintA;
    ghostNode_ = std::make_unique<Node>(std::make_unique<SpriteDrawable>(
        Image(res::Id(kGhostFolder, kGhostPicture)), Rgba(255, 255, 255, 255)));
    ghostNumbers_ = r.ghostNumbers;
    ghostTimers_ = r.ghostTimers;

    position_ = target_ = Vec2<float>(kStart.x, actorManager_->groundHeight());
    takeRecord(r);
    attackDamage_ = r.attackDamage;
    // Speed is 70 to 100 percent of speedRunMax: a roll of 20 gives 90 percent.
    speed_ = r.speedRunMax * static_cast<float>(70 + randomBelow(context().random(), 51)) / 100;
    attackDistance_ = r.attackDistance;
    xpKill_ = r.xpKill;
    standFigure();
    // Heroes flying in land before the samurai takes his stance.
    startActive(map_->place().heroesFlyIn ? kWaitForHero : kStance);
}

// Every action restarts the action timer and aims target_ at the hero's current position.
void Samurai::setAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    target_ = actorManager_->heroPosition();
    switch (action) {
        case kWaitForHero:
            playClip(0, true);
            break;
        case kDefeated:
            playClip(10, false);
            break;
        case kStance:
            facing_ = 0;
            playClip(1, false);
            break;
        case kDashOut:
        case kDashHome:
            playClip(6, true);
            break;
        case kBetweenDashes:
            // Lets the next dash through resolve its ghost once.
            passedTarget_ = false;
            break;
        case kDashThrough:
            playClip(9, true);
            break;
        default:
            break;
    }
}

// ---- Sounds ----

void Samurai::playHitSound() {
    // One of the four hero sounds 18 to 21.
    context().sound().playCue(res::Id(
        kHeroSoundFolder, static_cast<uint16_t>(kFirstHitSound + randomBelow(context().random(),
                                                                             kCrossingHitSounds))));
}

void Samurai::playCryCue() {
    // Cries use cues 0 to 2 and dashes 3 to 4, which together make the kind's five cue sounds.
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(randomBelow(context().random(), 3))));
}

void Samurai::playDashCue() {
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(3 + randomBelow(context().random(), 2))));
}

// ---- Slashes and damage ----

void Samurai::slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int) {
    // Only an active, living samurai's waiting ghosts (state 1) can be slashed.
    if (state_ != kActive || !(health_ > 0))
        return;
    for (SamuraiGhost& g : ghosts_) {
        if (g.state != 1)
            continue;
        Polygon outline = hitOutline();
        float offsetX = bodyOffset_.x;
        // A mirrored ghost uses the mirrored outline with a negated body offset, the same
        // placement drawGhosts uses.
        if (g.mirrored) {
            outline.mirrorX();
            offsetX = -bodyOffset_.x;
        }
        outline.translate(offsetX + g.position.x, bodyOffset_.y + g.position.y);
        float tMin = 0, tMax = 0;
        // The slash counts when its segment's overlap with the outline reaches the segment between
        // its ends, t from 0 to 1.
        if (outline.lineIntersection(p0, p1, tMin, tMax) && tMin <= 1.0f && tMax >= 0) {
            g.state = 2;
            g.timer = 0;
        }
    }
}

bool Samurai::hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    slashTest(p0, p1, slashId);
    // After the ghost test, a slash with both an entry and an exit on his body cuts him through
    // cutIfActive; the call always returns false.
    if (hasSlashEntry() && hasSlashExit())
        cutIfActive(Vec2<float>(slashEntry_.x, slashEntry_.y),
                    Vec2<float>(slashExit_.x, slashExit_.y));
    return false;
}

void Samurai::cutApart(const Vec2<float>&, const Vec2<float>&) {
    // Repeated cuts do not restart the defeat clip.
    if (action_ != kDefeated)
        setAction(kDefeated);
}

bool Samurai::takeDamage(float amount) {
    // No shield here: every hit takes health, which may go below zero, restarts the damage tint
    // and reports true.
    damageTimer_ = damageTimerMax_;
    health_ -= amount;
    return true;
}

// ---- The frame ----

void Samurai::update(float realDt, float dt) {
    // The clock advances first, so the actions below see this frame's time.
    advanceClock(realDt, dt);
    HeroManager* heroManager = heroes();
    switch (action_) {
        case kWaitForHero:
            if (heroManager && !heroManager->isHeroUnavailable())
                setAction(kStance);
            break;
        case kDefeated:
            // Once the defeat clip is done while he is still active, the hero manager finishes the
            // arena.
            if (clipDone() && state_ == kActive) {
                finishTimer_ = 0;
                if (heroManager)
                    heroManager->finishArena();
            }
            break;
        case kStance:
        case kDashOut:
        case kBetweenDashes:
        case kDashThrough:
        case kDashHome:
            // updateDuel may change the action, so the inner switch steps whatever action it left.
            updateDuel(realDt);
            switch (action_) {
                case kStance:
                    checkDefeat(realDt);
                    break;
                case kDashOut:
                    stepDashOut(realDt);
                    break;
                case kBetweenDashes:
                    stepWait(realDt);
                    break;
                case kDashThrough:
                    stepDashThrough(realDt);
                    break;
                default:
                    // Only kDashHome reaches this branch.
                    stepDashHome(realDt);
                    break;
            }
            break;
        default:
            break;
    }
}

void Samurai::checkDefeat(float) {
    HeroManager* heroManager = heroes();
    // Reached only from the stance; it needs no health left and at least one living hero.
    if (health_ > 0 || !heroManager || !heroManager->isAnyHeroAlive())
        return;
    if (context().profile().play.gameMode == GameMode::Challenge) {
        setAction(kDefeated);
    } else if (map_->place().samuraiEnding == SamuraiEnding::StoryEvent) {
        // The event carries the samurai's actor type as its value.
        context().post(WorldEvent::storyEvent(kDefeatStoryEvent, static_cast<float>(type_)));
    } else if (map_->place().samuraiEnding == SamuraiEnding::HoldScene) {
        // The level after the hold's first entry: with more entries the story goes on through
        // the hold's next arenas, whose end opens the next place.
        map_->stopHeroLoopSounds();
        context().post(WorldEvent::cutscene(kCutsceneFolder, pack::kCargoEndPart, kCutsceneFolder,
                                            pack::kCargoLastPart, map_->levelNumber() + 1));
    } else {
        context().post(WorldEvent::startLevel(map_->levelNumber() + 1));
    }
}

// ---- The duel ----

void Samurai::clearGhosts() {
    for (SamuraiGhost& g : ghosts_)
        g.state = 0;
}

// Counts ghosts still waiting out their delay.
int Samurai::countWaitingGhosts() const {
    return static_cast<int>(
        std::count_if(ghosts_.begin(), ghosts_.end(), [](const auto& g) { return g.state == 1; }));
}

// Counts every slot in use, whatever its state.
int Samurai::countGhosts() const {
    return static_cast<int>(
        std::count_if(ghosts_.begin(), ghosts_.end(), [](const auto& g) { return g.state != 0; }));
}

SamuraiGhost* Samurai::freeGhost() {
    for (SamuraiGhost& g : ghosts_)
        if (g.state == 0)
            return &g;
    return nullptr;
}

void Samurai::addGhostAt(const Vec2<float>& position, int mirrored, float delay) {
    SamuraiGhost* g = freeGhost();
    // With every slot in use the new ghost is dropped.
    if (!g)
        return;
    *g = SamuraiGhost{0, delay, 1, position, mirrored};
}

void Samurai::addGhostInBox(const Vec2<float>& origin, const Vec2<float>& size, int mirrored,
                            float delay) {
    SamuraiGhost* g = freeGhost();
    if (!g)
        return;
    const long x0 = static_cast<long>(origin.x);
    const long y0 = static_cast<long>(origin.y);
    // Spans include both ends: x 100 to 380 gives 281 values and y 80 to 180 gives 101.
    const long spanX = static_cast<long>(origin.x + size.x) - x0 + 1;
    const long spanY = static_cast<long>(origin.y + size.y) - y0 + 1;
    Vec2<float> at;
    // Tries up to kCandidates positions for one clear of the other used slots; if every try is
    // crowded, the last one is kept. The slot being filled is free, so it never crowds itself.
    for (int n = 1; n <= kCandidates; ++n) {
        at = Vec2<float>(
            static_cast<float>(x0 + (spanX > 0 ? context().random().next() % spanX : 0)),
            static_cast<float>(y0 + (spanY > 0 ? context().random().next() % spanY : 0)));
        const bool crowded = std::any_of(ghosts_.begin(), ghosts_.end(), [&](const auto& o) {
            return o.state != 0 && std::fabs(o.position.x - at.x) < kGhostRoomX &&
                   std::fabs(o.position.y - at.y) < kGhostRoomY;
        });
        if (!crowded)
            break;
    }
    *g = SamuraiGhost{0, delay, 1, at, mirrored};
}

void Samurai::dashToward() {
    // Sets a velocity of kDashSpeed units a tick toward dashTarget_; a straight vertical dash
    // faces right.
    velocity_ = actor_math::unit(dashTarget_ - position_) * kDashSpeed;
    facing_ = velocity_.x >= 0 ? 1 : 0;
}

void Samurai::updateDuel(float realDt) {
    HeroManager* heroManager = heroes();
    const bool heroAlive = heroManager && heroManager->isAnyHeroAlive();
    // A stance with no health left or no living hero freezes the ghosts and starts nothing.
    if (action_ == kStance && (!(health_ > 0) || !heroAlive))
        return;

    firstGhost_ = -1;
    int active = 0;
    int waiting = 0;
    // A ghost whose delay runs out becomes unhit and counts as active in the same frame;
    // firstGhost_ ends as the lowest active slot.
    for (int i = 0; i < kGhostSlots; ++i) {
        SamuraiGhost& g = ghosts_[static_cast<size_t>(i)];
        if (g.state == 1) {
            g.timer += realDt;
            if (g.timer < g.delay) {
                ++waiting;
                continue;
            }
            g.state = 3;
            g.timer = 0;
        } else if (g.state == 2 || g.state == 3) {
            g.timer += realDt;
        } else {
            continue;
        }
        if (active++ == 0)
            firstGhost_ = i;
    }

    // A wave needs the stance, no ghosts in any state and more than 0.5 s in the stance; the phase
    // of the current health picks its size and delay.
    if (active == 0 && waiting == 0 && action_ == kStance && actionTimer_ > kWaveDelay) {
        const int p = phaseOf(health_, healthMax_);
        playCryCue();
        // A number past the slots adds no more ghosts than there are slots.
        const int n = std::min(ghostNumbers_[static_cast<size_t>(p)], kGhostSlots);
        for (int i = 0; i < n; ++i)
            addGhostInBox(kGhostBox, kGhostBoxSize, i % 2, ghostTimers_[static_cast<size_t>(p)]);
    }

    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    const float ground = map_->groundHeight();
    // No dash starts while any ghost is still waiting.
    if (waiting == 0 && active > 0 && firstGhost_ >= 0) {
        const Vec2<float> p = ghosts_[static_cast<size_t>(firstGhost_)].position;
        if (action_ == kStance) {
            setAction(kDashOut);
            // The dash out aims 480 right of the first ghost at its height, and the hero manager
            // is told of that ghost.
            dashTarget_ = Vec2<float>(p.x + kCrossDistance, p.y);
            dashToward();
            if (heroManager)
                heroManager->samuraiDashTarget(p);
        } else if (action_ == kBetweenDashes && heroManager && heroManager->samuraiDashTarget(p)) {
            dashTarget_ = p;
            // The angle is a whole number of degrees from −15 to 15.
            const double a = static_cast<double>(randomBelow(context().random(), 31) - 15) *
                             actor_math::kDegreesToRadians;
            const Vec2<float> away(static_cast<float>(kCrossDistance * std::cos(a)),
                                   static_cast<float>(kCrossDistance * std::sin(a)));
            // Left of the arena he starts left of the ghost and dashes right; otherwise he starts
            // right and dashes left. The y offset flips too, so the path crosses the ghost at the
            // same angle either way. At 0 degrees he starts 480 straight to one side.
            position_ = left > position_.x ? Vec2<float>(p.x - away.x, p.y + away.y)
                                           : Vec2<float>(p.x + away.x, p.y - away.y);
            setAction(kDashThrough);
            dashToward();
        }
    }
    // With every ghost used up, the hero manager's step lets him return to 50 left of the right
    // edge, on the ground.
    if (active == 0 && waiting == 0 && action_ == kBetweenDashes && heroManager &&
        heroManager->samuraiDashStep()) {
        dashTarget_ = Vec2<float>(right - kHomeFromRight, ground);
        setAction(kDashHome);
        dashToward();
    }
}

// Moves by velocity times ticks and reports true on the first step that leaves him farther from
// the target, that is, once he has passed it.
bool Samurai::dashStep(float realDt) {
    const float before = actor_math::length(dashTarget_ - position_);
    position_ += velocity_ * static_cast<float>(actor_math::ticks(realDt));
    return actor_math::length(dashTarget_ - position_) > before;
}

void Samurai::stepDashOut(float realDt) {
    if (!dashStep(realDt))
        return;
    setAction(kBetweenDashes);
    // Snaps to the exact target after overshooting it; the same holds for the dash home.
    position_ = dashTarget_;
}

void Samurai::stepDashHome(float realDt) {
    if (!dashStep(realDt))
        return;
    setAction(kStance);
    position_ = dashTarget_;
}

void Samurai::stepDashThrough(float realDt) {
    // Only the first pass of the target resolves the first ghost, because passedTarget_ is reset
    // only when the action returns to between dashes.
    if (dashStep(realDt) && !passedTarget_) {
        passedTarget_ = true;
        if (firstGhost_ >= 0) {
            SamuraiGhost& g = ghosts_[static_cast<size_t>(firstGhost_)];
            playDashCue();
            if (g.state == 2) {
                playHitSound();
                EffectSpawn e;
                e.position = dashTarget_;
                e.mirrored = facing_ == 0 ? 1 : 0;
                e.scale = 1.0f;
                map_->spawnEffect(EffectKind::HitOther, e);
                // A slashed ghost turns his own slash damage on him.
                takeDamage(slashDamage_);
            } else if (g.state == 3) {
                playHitSound();
                // An unhit ghost strikes every hero in the square around him.
                actorManager_->hitHeroesInRect(
                    attackDamage_, Rect<float>(position_.x - kStrikeHalf, position_.y - kStrikeHalf,
                                               2 * kStrikeHalf, 2 * kStrikeHalf));
            }
            // The ghost's slot is freed whether it was slashed or unhit.
            g.state = 0;
        }
    }
    const double x = position_.x;
    const double left = map_->currentArenaLeft();
    const double right = map_->currentArenaRight();
    // The dash carries on past the ghost until he is 60 beyond an edge and still moving outward.
    if ((x < left - kBeyondEdge && velocity_.x < 0) || (x > right + kBeyondEdge && velocity_.x > 0))
        setAction(kBetweenDashes);
}

// ---- Drawing ----

void Samurai::draw(const Vec2<float>& offset, const Rect<float>& context,
                   const Transform& transform) {
    // Ghosts are drawn first, so the body appears over them.
    drawGhosts(offset, context, transform);
    SingleBodyEnemy::draw(offset, context, transform);
}

void Samurai::drawGhosts(const Vec2<float>& offset, const Rect<float>&,
                         const Transform& transform) {
    for (const SamuraiGhost& g : ghosts_) {
        Rgba colour;
        if (g.state == 2) {
            // Slashed ghosts are tinted green and unhit ones red, both at alpha 204.
            colour = Rgba(0, 255, 0, kGhostAlpha);
        } else if (g.state == 3) {
            colour = Rgba(255, 0, 0, kGhostAlpha);
        } else if (g.state == 1) {
            // The waiting ghost flickers through the second half of its wait.
            if (!(g.timer / g.delay < 0.5f) &&
                randomBelow(context().random(), kFlickerDraws) <= kFlickerShown)
                continue;
            colour = Rgba(255, 255, 255, kGhostAlpha);
        } else {
            continue;
        }
        // The sprite colour is shared context state; after the loop it is set back to the stage
        // colour for later draws.
        actor_colour::setSpriteColour(Actor::context(), colour);
        const bool mirrored = g.mirrored != 0;
        ghostNode_->scaleX = mirrored ? -1.0f : 1.0f;
        ghostNode_->scaleY = 1;
        const Vec2<float> o(mirrored ? -bodyOffset_.x : bodyOffset_.x, bodyOffset_.y);
        // The ghost is drawn with the same body offset the slash test uses.
        ghostNode_->drawAt(transform, g.position + o + drawOffset_ + offset);
    }
    actor_colour::setSpriteColour(Actor::context(), actorManager_->stageColor());
}

}  // namespace vosk
