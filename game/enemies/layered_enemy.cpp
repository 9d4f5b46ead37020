/*
 * Implements the shared enemy base that the layered families build on. The constructor preloads
 * the shared sounds, takeRecord copies a kind's stats, and the figure wrappers read the outlines
 * and the anchor from the figure by type_. A blow goes through landSlash, which refuses it while
 * inactive or during the hit cooldown, and walkerSlashTest then pays a kill and leaves the sound,
 * line and mark. Drawing wraps each family's drawFigure either in the damage tint and fade or in
 * the entrance colour.
 */
#include "game/enemies/layered_enemy.h"

#include <sstream>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/enemy_kind.h"
#include "game/enemies/enemy_slash.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Seconds after a landed blow during which landSlash refuses another.
constexpr float kHitCooldownAfterSplit = 0.05f;
constexpr float kXpMessageTime = 2.5f;
constexpr int kXpDigits = 9;

// A default transform, so outlineOf reads a picture's outline in the picture's own frame.
const Transform kIdentity;

// "+500XP": the XP in up to nine significant digits, no trailing zeros.
std::string xpMessage(float xp) {
    std::ostringstream text;
    // Precision 9 in the default float format prints significant digits without trailing zeros:
    // 500.0f gives "+500XP" and 12.5f gives "+12.5XP".
    text.precision(kXpDigits);
    text << "+" << xp << "XP";
    return text.str();
}

}  // namespace

LayeredEnemy::LayeredEnemy(ActorManager* manager, ActorPlace* map, const FigureSpec& spec,
                           const EnemyKind& kind)
    : Actor(manager, map),
      kind_(kind),
      figure_(spec.family, spec.part, spec.children),
      unreadable_(spec.unreadable),
      entranceLastPart_(spec.entranceLastPart) {
    preloadKindSounds(context().sound(), KindSounds{kSoundFolder, kSharedSounds});
}

LayeredEnemy::~LayeredEnemy() {
    // The figure is reset in the body, before the Actor base is destroyed.
    figure_.reset();
}

void LayeredEnemy::takeRecord(const BodyRecordValues& record) {
    // Health starts full, since both the current and the maximum take healthMax.
    health_ = healthMax_ = record.healthMax;
    weight_ = record.weight;
    enterTime_ = record.enterTime;
    slashDamage_ = record.slashDamage;
    damageTimerMax_ = record.damageTimerMax;
    damageColor_ = record.damageColor;
}

void LayeredEnemy::takeRecord(const OrbRecordValues& record) {
    // The body fields come through the base-record overload, so the orb record only adds the XP
    // and the orb chances.
    takeRecord(static_cast<const BodyRecordValues&>(record));
    xpKill_ = record.xpKill;
    xpOrbChance_ = record.xpOrbChance;
    healthOrbChance_ = record.healthOrbChance;
}

void LayeredEnemy::makeClipTable() {
    makeKindClips(clips_, kind_.clips, variant_);
}

void LayeredEnemy::setupClip(int index, int res, float speed) {
    setKindClip(clips_, kind_.clips, variant_, index, res, speed);
}

void LayeredEnemy::releaseClips() {
    releaseKindClips(clips_);
}

// The figure

void LayeredEnemy::setFigure(res::Id id) {
    figure_.load(type_, id, unreadable_);
}

Polygon LayeredEnemy::cutOutline() const {
    return figure_.cutOutline(type_);
}

Polygon LayeredEnemy::hitOutline() const {
    return figure_.hitOutline(type_);
}

Vec2<float> LayeredEnemy::anchorPoint() const {
    return figure_.anchorPoint(type_);
}

Node* LayeredEnemy::layerPicture(const Node& layer, int what, const char* text) const {
    // spriteChild takes a non-const node, so const is cast away for the lookup alone.
    if (Node* child = spriteChild(const_cast<Node&>(layer), 0))
        return child;
    // Without a sprite child, the figure warns once per kind and null is returned, which outlineOf
    // and imageOf turn into empty results.
    figure_.warnOnce(type_, what, text);
    return nullptr;
}

Polygon LayeredEnemy::outlineOf(const Node* picture) {
    return picture ? picture->drawable->outline(kIdentity) : Polygon();
}

Image LayeredEnemy::imageOf(const Node* picture) {
    // The cast relies on the picture's drawable being a sprite, as layerPicture hands back only
    // sprite children.
    return picture ? static_cast<const SpriteDrawable&>(*picture->drawable).image() : Image();
}

// Layers

Vec2<float> LayeredEnemy::facingOffset() const {
    // facing_ 1 is right: a bodyOffset_ of (10, 5) becomes (-10, 5), while facing 0 keeps it.
    return Vec2<float>(facing_ == 1 ? -bodyOffset_.x : bodyOffset_.x, bodyOffset_.y);
}

Vec2<float> LayeredEnemy::mirroredChildOffset(const Node& top) const {
    Vec2<float> p;
    // Climbs from top's key-0 child through every parent to the root. At each node it folds p into
    // the parent's frame.
    for (const Node* n = const_cast<Node&>(top).findChild(0); n; n = n->parent()) {
        const bool isTop = n == &top;
        // At top, the scale left by the last draw is ignored: x flips by facing alone and y stays
        // 1, so a turn since that draw still counts.
        const float sx = isTop ? (facing_ == 1 ? -1.0f : 1.0f) : n->scaleX;
        const float sy = isTop ? 1.0f : n->scaleY;
        // p is scaled, then turned by the node's rotation, then moved by the node's position.
        p = Vec2<float>(n->x, n->y) +
            actor_math::turn(Vec2<float>(p.x * sx, p.y * sy), n->rotation);
    }
    return p;
}

void LayeredEnemy::playHitSound() {
    // random % kHitSounds picks cue 0 to 5, which are the hit cues of the shared folder.
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(context().random().next() % kHitSounds)));
}

// The slash

std::optional<EnemySlash> LayeredEnemy::landSlash(const Vec2<float>& p0, const Vec2<float>& p1,
                                                  bool& damaged) {
    if (state_ != kActive || hitTimer_ > 0)
        return std::nullopt;
    // The outlines are tested where the figure stands: the position plus the body offset mirrored
    // by facing.
    const Vec2<float> at = position_ + facingOffset();
    std::optional<EnemySlash> slash = slashAcross(hitOutline(), at, facing_ == 1, p0, p1);
    // A slash that crosses the hit outline but does not split the cut outline in two does nothing,
    // not even damage.
    if (!slash || !splitsInTwo(cutOutline(), at, p0, p1))
        return std::nullopt;
    // damaged reports whether takeDamage accepted the blow; the cooldown starts either way.
    damaged = takeDamage(slashDamage_);
    hitTimer_ = kHitCooldownAfterSplit;
    return slash;
}

void LayeredEnemy::payKill(const EnemySlash& slash, const Vec2<float>& p0, const Vec2<float>& p1) {
    if (HeroManager* heroManager = heroes())
        heroManager->addQuestXp(xpKill_);
    if (actor_types::isBoss(type_))
        context().post(WorldEvent::message(xpMessage(xpKill_), kXpMessageTime));
    spawnKillRewards(*map_, actorManager_, slash, healthOrbChance_, xpOrbChance_);
    // The raw slash ends are kept here, not the entry and exit on the outline.
    slashEntry_ = SlashPoint{p0.x, p0.y, 1};
    slashExit_ = SlashPoint{p1.x, p1.y, 1};
}

void LayeredEnemy::walkerSlashTest(const Vec2<float>& p0, const Vec2<float>& p1,
                                   bool cutLineOnEveryBlow) {
    bool damaged = false;
    const std::optional<EnemySlash> slash = landSlash(p0, p1, damaged);
    if (!slash)
        return;
    // The cut line runs between the slash's entry and exit on the outline.
    const CutLine line{slash->entry.x, slash->entry.y, slash->exit.x, slash->exit.y};
    // Read after landSlash dealt the damage, so it reflects this blow.
    const bool killed = health_ <= 0;
    if (killed) {
        payKill(*slash, p0, p1);
        if (!cutLineOnEveryBlow)
            cutLine_ = line;
    }
    if (HeroManager* heroManager = heroes())
        heroManager->onEnemySlashed(type_, killed);
    // A parried blow (the kind's takeDamage refused it) is heard and marked nowhere.
    if (!damaged)
        return;
    // The hit sound plays only for a killing blow that was taken.
    if (killed)
        playHitSound();
    if (cutLineOnEveryBlow)
        cutLine_ = line;
    // Every blow that was taken leaves a mark, whether it killed or not.
    spawnSlashMark(*map_, *slash);
}

// Powers

void LayeredEnemy::applyPowerEffect(float duration) {
    if (state_ != kEntering && state_ != kActive)
        return;
    // The flag lets the next frame's step react to the stun; a second stun overwrites the timer
    // instead of adding to it.
    powerEffectHit_ = true;
    stunTimer_ = duration;
}

// Drawing

bool LayeredEnemy::beginTint() {
    // The damage tint is set first and the family's fade second, so the fade wins when both apply.
    const bool tinted = damageTimer_ > 0;
    if (tinted)
        actor_colour::setSpriteColour(Actor::context(), damageColor_);
    const std::optional<Rgba> fade = fadeColour();
    if (fade)
        actor_colour::setSpriteColour(Actor::context(), *fade);
    // True when either colour was set, so endTint puts the stage colour back.
    return tinted || fade;
}

void LayeredEnemy::endTint(bool tinted) {
    if (tinted)
        actor_colour::setSpriteColour(Actor::context(), actorManager_->stageColor());
}

void LayeredEnemy::draw(const Vec2<float>& offset, const Rect<float>&, const Transform& transform) {
    drawTinted([&] { drawFigure(1, facingOffset(), offset, transform); });
}

void LayeredEnemy::drawEntering(const Vec2<float>& offset, const Rect<float>&,
                                const Transform& transform) {
    // An entrance of no length is over at once.
    const float d = enterTime_ > 0 ? enteredFor() / enterTime_ : 1.0f;
    // d is the entrance's progress. For example, 0.3 s into a 1.2 s entrance d is 0.25, so the
    // figure draws at a quarter scale with a quarter of its offset, coloured by the entrance.
    actor_colour::setSpriteColour(
        Actor::context(), actor_colour::entranceColour(*actorManager_, d, entranceLastPart_));
    drawFigure(d, facingOffset() * d, offset, transform);
}

ShadowParams LayeredEnemy::shadowParams() const {
    return shadowOnGround(map_->groundHeight());
}

}  // namespace vosk
