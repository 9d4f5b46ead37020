/*
 * Builds the part shared by the hangman's bullet and mine. It makes an enemy kind with the small
 * shape, the flight clip and a random facing. It then sets up a body from a record read out of the
 * config for the profile, and applies the caller's position and velocity. Every action change is
 * handed to setProjectileAction.
 */
#include "game/enemies/hangman_projectile.h"

#include "game/config/minor_configs.h"
#include "game/enemies/play_record.h"

namespace vosk {

namespace {

constexpr int kShape = 8;

// The small shape and one clip, the flight picture; no sounds of its own; a random side.
EnemyKind projectileKind(int type) {
    EnemyKind k(type, res::Id(HangmanProjectile::kFolder, kShape), HangmanProjectile::kFolder, 1,
                {});
    k.clips.first = HangmanProjectile::kFlightClip;
    k.randomFacing = true;
    return k;
}

}  // namespace

BodyRecordValues gameHangmanBulletRecord(const WorldContext& world) {
    return readBodyRecord(playRecord<HangmanBulletConfig>(world, false));
}

BodyRecordValues gameHangmanMineRecord(const WorldContext& world) {
    return readBodyRecord(playRecord<HangmanMineConfig>(world, false));
}

HangmanProjectile::HangmanProjectile(ActorManager* pool, ActorPlace* map, int type,
                                     const Vec2<float>& position, const Vec2<float>& velocity,
                                     const BodyRecordValues& record)
    : SingleBodyEnemy(pool, map, projectileKind(type)) {
    // Position and velocity are assigned after the body is set up, so the caller's values are the
    // ones set last.
    setUpBody(record);
    position_ = position;
    velocity_ = velocity;
}

HangmanProjectile::~HangmanProjectile() = default;

void HangmanProjectile::setAction(int action) {
    setProjectileAction(action);
}

}  // namespace vosk
