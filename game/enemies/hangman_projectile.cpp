#include "game/enemies/hangman_projectile.h"

#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/config/minor_configs.h"

namespace vosk {

namespace {

constexpr float kShadowShare = 0.8f;
constexpr int kShape = 8;

// The small shape and one clip, the flight picture; no sounds of its own.
EnemyKind projectileKind(int type) {
    EnemyKind k(type, res::Id(HangmanProjectile::kFolder, kShape), HangmanProjectile::kFolder, 1,
                {});
    k.clips.first = HangmanProjectile::kFlightClip;
    return k;
}

template <typename Record>
BodyRecordValues gameRecord(const WorldContext& world) {
    const Profile& p = world.profile();
    return readBodyRecord(world.configs().choose<Record>(p.play.difficulty,
                                                         static_cast<int>(p.play.gameMode), false));
}

}  // namespace

BodyRecordValues gameHangmanBulletRecord(const WorldContext& world) {
    return gameRecord<HangmanBulletConfig>(world);
}

BodyRecordValues gameHangmanMineRecord(const WorldContext& world) {
    return gameRecord<HangmanMineConfig>(world);
}

HangmanProjectile::HangmanProjectile(ActorManager* pool, ActorPlace* map, int type,
                                     const Vec2<float>& position, const Vec2<float>& velocity,
                                     const BodyRecordValues& record)
    : SingleBodyEnemy(pool, map, projectileKind(type)) {
    takeBodyRecord(record);
    speed_ = record.speedRunMax;
    enterTimer_ = 0;
    position_ = target_ = position;
    drawOffset_ = Vec2<float>();
    damageTimer_ = 0;
    setShape(kind_.shape);
    // The picture stands on the position.
    bodyOffset_ = Vec2<float>(0, -cutOutline().boundingRect().origin.y);
    facing_ = static_cast<int>(gameRandom() & 1);
    velocity_ = velocity;
}

HangmanProjectile::~HangmanProjectile() = default;

void HangmanProjectile::start() {
    makeClipTable();
    state_ = kActive;
    setAction(0);
    shadowWidth_ = kShadowShare * hitOutline().boundingRect().size.x;
}

double HangmanProjectile::ticks(float dt) {
    return static_cast<double>(dt) * 33.333333333333336;
}

}  // namespace vosk
