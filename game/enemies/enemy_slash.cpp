/*
 * Places an enemy's outlines in the world to test and measure a slash, then spawns the slash's
 * mark and kill rewards. slashAcross mirrors the hit outline about the figure's own origin and
 * then moves it to the enemy's position. intoFrame undoes the two steps in the reverse order for
 * the pieces of a cut.
 */
#include "game/enemies/enemy_slash.h"

#include <cmath>

#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr float kLongestChord = 200;
constexpr float kShortMark = 60;

}  // namespace

std::optional<EnemySlash> slashAcross(Polygon hitOutline, const Vec2<float>& at, bool mirrored,
                                      const Vec2<float>& p0, const Vec2<float>& p1) {
    // Mirroring before translating flips the outline about the figure's x = 0, not about the
    // world's.
    if (mirrored)
        hitOutline.mirrorX();
    hitOutline.translate(at.x, at.y);
    float tMin = 0;
    float tMax = 0;
    // The segment is rejected only when the crossing lies wholly beyond p1 (tMin > 1) or wholly
    // before p0 (tMax < 0). A partial overlap passes, so entry or exit may lie past the segment's
    // ends.
    if (!hitOutline.lineIntersection(p0, p1, tMin, tMax) || tMin > 1.0f || tMax < 0)
        return std::nullopt;
    EnemySlash slash;
    const Vec2<float> d = p1 - p0;
    slash.entry = p0 + d * tMin;
    slash.exit = p0 + d * tMax;
    // A chord over 200 collapses to the entry point.
    if (actor_math::length(slash.exit - slash.entry) > kLongestChord)
        slash.exit = slash.entry;
    // d.y is negated so that y points up: d = (1, -1) gives 45 degrees.
    slash.angle = static_cast<float>(std::atan2(-d.y, d.x) * actor_math::kRadiansToDegrees);
    return slash;
}

bool splitsInTwo(Polygon cutOutline, const Vec2<float>& at, const Vec2<float>& p0,
                 const Vec2<float>& p1) {
    cutOutline.translate(at.x, at.y);
    const Polygon::CutResult sides = cutOutline.cut(p0, p1);
    // Counts only when the cut leaves a piece on each side.
    return !sides.first.empty() && !sides.second.empty();
}

void spawnSlashMark(ActorPlace& map, const EnemySlash& slash) {
    const EffectSpawn mark = effectAt(slash.entry, slash.exit - slash.entry, slash.angle);
    // A chord of 59 spawns the short mark; one of 60 spawns the long mark.
    if (actor_math::length(slash.exit - slash.entry) < kShortMark)
        map.spawnEffect(EffectKind::ShortSlashMark, mark);
    else
        map.spawnEffect(EffectKind::LongSlashMark, mark);
}

void spawnKillRewards(ActorPlace& map, ActorManager* pool, const EnemySlash& slash,
                      float healthOrbChance, float xpOrbChance) {
    map.spawnEffect(EffectKind::Kill, effectAt(slash.entry, Vec2<float>(), slash.angle));
    const Vec2<float> middle = (slash.entry + slash.exit) * 0.5f;
    const float factor = map.waveOrbFactor();
    // The draw is 0 to 100. With factor 1 and chance 25, the 25 draws 0 to 24 spawn an orb. Both
    // draws are taken every time, the health draw first.
    if (static_cast<float>(map.context().random().next() % 101) < factor * healthOrbChance)
        pool->spawnHealthOrb(middle);
    if (static_cast<float>(map.context().random().next() % 101) < xpOrbChance)
        map.spawnOrb(OrbKind::Xp, middle);
}

EffectSpawn effectAt(const Vec2<float>& position, const Vec2<float>& vector, float angle) {
    EffectSpawn e;
    e.position = position;
    e.vector = vector;
    e.angle = angle;
    e.scale = 1.0f;
    return e;
}

Polygon intoFrame(Polygon piece, const Vec2<float>& shift, bool mirrored) {
    // The reverse of slashAcross: translating back before unmirroring.
    piece.translate(-shift.x, -shift.y);
    if (mirrored)
        piece.mirrorX();
    return piece;
}

}  // namespace vosk
