#pragma once

#include <optional>

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"

namespace vosk {

class ActorManager;
class ActorPlace;
struct EffectSpawn;

// Where a slash met an enemy it split, in the world.
struct EnemySlash {
    // Where the slash entered and left the hit outline; the exit is the entry when the chord is
    // longer than any enemy is wide.
    Vec2<float> entry;
    Vec2<float> exit;
    // The slash's direction in degrees, y up.
    float angle = 0;
};

// Where the segment p0 -> p1 crosses an enemy's hit outline (in the figure's frame) standing at
// `at`, mirrored while mirrored; nothing when it misses.
std::optional<EnemySlash> slashAcross(Polygon hitOutline, const Vec2<float>& at, bool mirrored,
                                      const Vec2<float>& p0, const Vec2<float>& p1);

// Whether the line through p0 and p1 splits the cut outline standing at `at` in two: a slash
// hits an enemy only when it also does this.
bool splitsInTwo(Polygon cutOutline, const Vec2<float>& at, const Vec2<float>& p0,
                 const Vec2<float>& p1);

// The slash's mark on the map: the short kind below 60 long, the long kind from there.
void spawnSlashMark(ActorPlace& map, const EnemySlash& slash);

// A kill's flash at the entry, then, at the chord's middle, a health orb at
// waveOrbFactor * healthOrbChance per cent and an XP orb at xpOrbChance per cent, in that
// order of the game's random draws.
void spawnKillRewards(ActorPlace& map, ActorManager* pool, const EnemySlash& slash,
                      float healthOrbChance, float xpOrbChance);

// An effect at position along vector, turned by angle, at scale 1.
EffectSpawn effectAt(const Vec2<float>& position, const Vec2<float>& vector, float angle);

// A piece of a cut moved into a frame at shift and unmirrored.
Polygon intoFrame(Polygon piece, const Vec2<float>& shift, bool mirrored);

}  // namespace vosk
