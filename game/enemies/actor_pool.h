#pragma once

#include <utility>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

// A side of the current arena's middle.
enum class ArenaSide { Left, Right };

// What a place's waves ask of its actors: one enemy of a kind at a point. Each answers whether
// the enemy was taken (a full pool or the living-enemy cap refuses it).
class EnemySpawner {
  public:
    virtual bool spawnGorilla(const Vec2<float>& position) = 0;
    virtual bool spawnBurningStick(const Vec2<float>& position) = 0;
    virtual bool spawnGunslinger(const Vec2<float>& position) = 0;
    virtual bool spawnPhantom(const Vec2<float>& position) = 0;
    virtual bool spawnLittleMonkey(const Vec2<float>& position) = 0;
    virtual bool spawnHangman(const Vec2<float>& position) = 0;
    virtual bool spawnSamurai(const Vec2<float>& position) = 0;
    // The crew and parted kinds walk in when enter is set.
    virtual bool spawnSkipper(const Vec2<float>& position, bool enter) = 0;
    virtual bool spawnBoatswain(const Vec2<float>& position, bool enter) = 0;
    virtual bool spawnChief(const Vec2<float>& position, bool enter) = 0;
    virtual bool spawnBrute(const Vec2<float>& position, bool enter) = 0;
    virtual bool spawnCaptain(const Vec2<float>& position, bool enter) = 0;
    virtual bool spawnSwordsman(const Vec2<float>& position, bool enter) = 0;

  protected:
    ~EnemySpawner() = default;
};

// What a place's frame, its slashes and the heroes' powers do with the actors in play.
class ActorStage {
  public:
    // realDt is the real frame time, dt the game time.
    virtual void update(float realDt, float dt) = 0;
    virtual void drawEntering(const Vec2<float>& offset, const Rect<float>& context,
                              const Transform& transform) = 0;
    // Finishing actors of every layer first, then the living ones layer by layer.
    virtual void draw(const Vec2<float>& offset, const Rect<float>& context,
                      const Transform& transform) = 0;
    virtual void drawShadows(const Vec2<float>& offset, const Rect<float>& context,
                             const Transform& transform) = 0;
    // Passes the segment to every active actor; true when any was cut.
    virtual bool slashActors(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) = 0;
    virtual void clearSlashPoints() = 0;
    // Deletes every actor.
    virtual void clear() = 0;
    // Deletes every actor of that code.
    virtual void deleteType(int type) = 0;
    virtual void broadcastPowerEffect(float duration) = 0;
    virtual void broadcastPowerStrike(const Vec2<float>& origin) = 0;

  protected:
    ~ActorStage() = default;
};

// What the place, the level's camera, goals and HUD, and the hint ask about the enemies in play.
class EnemyCensus {
  public:
    virtual int countActiveEnemies() = 0;
    // (0, -100000) when there is none.
    virtual Vec2<float> firstEnemyPosition() = 0;
    virtual int countNotCutApart() = 0;
    // The first boss's type code (-1 without one) and its health, place and grip on the hero.
    virtual int bossTypeCode() = 0;
    virtual float bossHealthRatio() = 0;
    virtual Vec2<float> bossPosition() = 0;
    virtual bool bossHoldsHero() = 0;
    virtual bool anyLiveSummons() = 0;
    // (0, -10000) for an index without an actor.
    virtual Vec2<float> actorPosition(int index) = 0;
    // Indicator enemies left of left and right of right; (0, 0) once one of them is between.
    virtual std::pair<int, int> countEnemiesOutside(const float& left, const float& right) = 0;
    // Whether an actor of the type code in play stands on that side of the current arena's
    // middle.
    virtual bool standsOnSide(int typeCode, ArenaSide side) = 0;

    // Entry of the enemy whose update took the hero's health to 0 (single-player); -1 none.
    int killerIndex() const { return killerIndex_; }
    void setKillerIndex(int index) { killerIndex_ = index; }

  protected:
    ~EnemyCensus() = default;
    int killerIndex_ = -1;
};

// The actors a place holds: the pool of the game, or a test's stand-in.
class ActorPool : public EnemySpawner, public ActorStage, public EnemyCensus {
  public:
    virtual ~ActorPool() = default;
};

}  // namespace vosk
