/*
 * Implements what every slashable actor shares: the slash path from test to cut to cooldown, loss
 * of health with the hero's damage boost, the shadow's size, the fire power's factor and counters,
 * keeping an actor inside the arena, and the two-player exchange of state. On the host,
 * writeSnapshot appends a record per frame for each type that writes world state. On the guest,
 * applyRemoteState finds a queued record by frame and index, checks its id and kind, and takes
 * over its fields. It cuts the actor when the host cut it, and shows the hit when health changed.
 */
#include "game/enemies/actor.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// A replayed hit's slash mark: the short one below this length, else the long one.
constexpr float kLongMark = 60;
// A shadow shrinks to nothing this high above the ground.
constexpr double kShadowFade = 400.0;
// The death cries are the first six of the enemies' shared sounds.
constexpr uint16_t kSharedSoundFolder = pack::kEnemySoundFolder;
constexpr long kDeathCries = 6;

// Health as the record carries it: truncated toward zero, kept within an int (NaN gives 0).
int recordHealth(float health) {
    if (std::isnan(health))
        return 0;
    // Clamped in double, since INT_MAX rounds up to 2147483648 as a float and would overflow the
    // cast; 3.9 gives 3 and -2.7 gives -2.
    return static_cast<int>(std::clamp(static_cast<double>(health), static_cast<double>(INT_MIN),
                                       static_cast<double>(INT_MAX)));
}

}  // namespace

// Only the host draws an id; elsewhere the actor keeps -1 until setNetworkId, so no received
// record matches it.
Actor::Actor(ActorManager* manager, ActorPlace* map)
    : map_(map), actorManager_(manager), context_(&map->context()) {
    // Within a pool the id skips the ones its actors hold.
    if (context_->isHost())
        networkId_ =
            manager ? manager->takeNetworkId() : context_->twoPlayer().takeActorId(nullptr);
}

Actor::~Actor() = default;

HeroManager* Actor::heroes() const {
    return map_ ? map_->heroManager() : nullptr;
}

ShadowParams Actor::shadowOnGround(float ground) const {
    // At 100 above the ground, scale is 1 - 100/400 = 0.75; from 400 up it reaches 0 and the
    // shadow is hidden.
    const auto scale =
        static_cast<float>(1.0 - (static_cast<double>(position_.y) - ground) / kShadowFade);
    if (scale <= 0)
        return ShadowParams{0, 0, 0, 0, -1};
    return ShadowParams{position_.x, ground, shadowWidth_ * scale, scale, 0};
}

TwoPlayerState* Actor::twoPlayer() const {
    return actorManager_ ? actorManager_->twoPlayerState() : &context_->twoPlayer();
}

float Actor::fireStrikeFactor() const {
    const GameTables& t = context_->tables();
    // The save file may hold any level: it is kept inside the table.
    const int count = std::min(t.powerPriceCount, GameTables::kPowerPriceLevels);
    // An empty table gives the range 0 to 0, and a saved level 9 with 5 levels becomes 4.
    const int level =
        std::clamp(context_->profile().upgrades.powerLevel[0], 0, std::max(count, 1) - 1);
    return t.powerPrices[0][level].value;
}

void Actor::countFireKill() {
    Profile& profile = context_->profile();
    ++profile.achievements.fireKills;
    ++profile.play.fireKills;
    ++profile.achievements.zombiesKilledWithFirePowerUpGlobal;
}

float Actor::healthRatio() const {
    // A record without a maximum leaves it 0; the boss bar reads the ratio.
    return healthMax_ > 0 ? health_ / healthMax_ : 0.0f;
}

void Actor::clearSlashPoints() {
    slashEntry_.set = 0;
    slashExit_.set = 0;
}

bool Actor::hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    return slashAndCut(p0, p1, slashId, false);
}

bool Actor::hitBySlashCounting(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    // An actor already cut apart is skipped, so a second slash cannot count its kill again.
    return state_ != kCutApart && slashAndCut(p0, p1, slashId, true);
}

bool Actor::slashAndCut(const Vec2<float>& p0, const Vec2<float>& p1, int slashId, bool countKill) {
    // After each cut hitTimer_ is set to hitTimerMax_ (0.4 s by default) and update counts it
    // down, so one stroke cuts at most once per cooldown.
    if (slashId == ignoredSlashId_ || hitTimer_ > 0)
        return false;
    slashTest(p0, p1, slashId);
    if (!hasSlashEntry() || !hasSlashExit())
        return false;
    cutIfActive(Vec2<float>(slashEntry_.x, slashEntry_.y), Vec2<float>(slashExit_.x, slashExit_.y));
    // The state was not kCutApart on entry in the counting path, so kCutApart here means this
    // slash cut it.
    if (countKill && actor_types::countsAsPlayerKill(type_) && state_ == kCutApart)
        context_->post(WorldEvent::kill(type_, slashId));
    hitTimer_ = hitTimerMax_;
    return true;
}

HeroManager* Actor::loseHealth(float amount) {
    damageTimer_ = damageTimerMax_;
    health_ -= amount;
    HeroManager* h = heroes();
    // The boost adds a fixed 3 × slashDamage_: a blow of 10 with slashDamage_ 4 costs 22.
    if (h && h->isDamageBoostActive())
        health_ -= 3 * slashDamage_;
    return h;
}

bool Actor::takeDamage(float amount) {
    HeroManager* h = loseHealth(amount);
    if (health_ <= 0 && h)
        h->countKill(type_);
    return true;
}

void Actor::update(float realDt, float dt) {
    // Real time, so that slow motion does not stretch the cooldown.
    hitTimer_ -= realDt;
}

void Actor::keepInView(float dt) {
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    if (left > target_.x)
        target_.x = left;
    else if (right < target_.x)
        target_.x = right;
    // Outside the arena the actor turns back: left of it faces right (1) with positive x velocity,
    // right of it faces left (0) with negative; inside, both stay as they are.
    if (left > position_.x) {
        facing_ = 1;
        velocity_.x = std::fabs(velocity_.x);
    } else if (right < position_.x) {
        facing_ = 0;
        velocity_.x = -std::fabs(velocity_.x);
    }
}

// The two-player world state

void Actor::writeSnapshot() {
    if (!actor_types::writesWorldState(type_))
        return;
    TwoPlayerState* state = twoPlayer();
    WorldStateRecord* r = state ? state->appendWorldStateRecord() : nullptr;
    if (!r)
        return;
    r->id = networkId_;
    r->kind = type_;
    r->x = position_.x;
    r->y = position_.y;
    r->targetX = target_.x;
    r->targetY = target_.y;
    r->velocityX = velocity_.x;
    r->velocityY = velocity_.y;
    r->facing = facing_;
    r->state = state_;
    r->health = recordHealth(health_);
    r->slashEntryX = sentCut_.x0;
    r->slashEntryY = sentCut_.y0;
    r->slashExitX = sentCut_.x1;
    r->slashExitY = sentCut_.y1;
}

void Actor::applyRemoteState(int frame, int record) {
    TwoPlayerState* state = twoPlayer();
    const WorldStateRecord* found = state ? state->queuedRecord(frame, record) : nullptr;
    // A record for another actor or kind leaves this one untouched.
    if (!found || found->id != networkId_ || found->kind != type_)
        return;
    const WorldStateRecord r = *found;
    // Read before the first takeOver, so the comparison below sees the host's change of health.
    const float before = health_;
    if (r.state != state_) {
        if (r.state == kCutApart) {
            // The host's position and health are taken first, so the cut happens where the host
            // cut it and only when the received health is 0 or below.
            takeOver(r);
            const Vec2<float> start(r.slashEntryX, r.slashEntryY);
            const Vec2<float> end(r.slashExitX, r.slashExitY);
            // A projectile that ended keeps its health and just stops being sent.
            if (health_ <= 0) {
                // A line without length cannot cut, so the actor is only marked cut apart.
                if (actor_math::length(end - start) > 0) {
                    // Cut here along the line that cut it on the host: its own pieces.
                    cutLine_ = CutLine{start.x, start.y, end.x, end.y};
                    cutIfActive(start, end);
                } else {
                    markCutApart();
                }
            }
        } else {
            setState(r.state);
        }
    }
    // Runs again after the change of state, so the record's fields hold at the end whatever
    // setState or the cut changed.
    takeOver(r);
    if (health_ != before)
        showRemoteHit();
    seen_ = true;
}

void Actor::takeOver(const WorldStateRecord& r) {
    position_ = Vec2<float>(r.x, r.y);
    target_ = Vec2<float>(r.targetX, r.targetY);
    velocity_ = Vec2<float>(r.velocityX, r.velocityY);
    facing_ = r.facing;
    health_ = static_cast<float>(r.health);
    sentCut_ = CutLine{r.slashEntryX, r.slashEntryY, r.slashExitX, r.slashExitY};
}

void Actor::showRemoteHit() {
    if (health_ <= 0) {
        long r = context().random().next() % kDeathCries;
        // The remainder takes the sign of next(): -4 % 6 is -4, and adding 6 gives entry 2.
        if (r < 0)
            r += kDeathCries;
        context_->sound().playCue(res::Id(kSharedSoundFolder, static_cast<uint16_t>(r)));
    }
    damageTimer_ = damageTimerMax_;
    const Vec2<float> start(sentCut_.x0, sentCut_.y0);
    const Vec2<float> d = Vec2<float>(sentCut_.x1, sentCut_.y1) - start;
    const float length = actor_math::length(d);
    // The negated test also stops on a NaN length.
    if (!(length > 0) || !map_)
        return;
    EffectSpawn mark;
    mark.position = start;
    mark.vector = d;
    // The y component is negated before atan2: d = (10, -10) gives atan2(10, 10), 45 degrees.
    mark.angle = static_cast<float>(std::atan2(-d.y, d.x) * actor_math::kRadiansToDegrees);
    mark.mirrored = 0;
    mark.scale = 1.0f;
    // A cut 50 long draws the short mark, one 80 long the long mark.
    if (length < kLongMark)
        map_->spawnEffect(EffectKind::ShortSlashMark, mark);
    else
        map_->spawnEffect(EffectKind::LongSlashMark, mark);
}

}  // namespace vosk
