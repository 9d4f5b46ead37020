#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/free_slots.h"
#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_pool.h"

namespace vosk {

class Node;
class Actor;
class HeroManager;
class ActorPlace;
struct TwoPlayerState;
struct WorldStateRecord;
struct BodyCutRecord;
struct CrewCutRecord;
struct PartedCutRecord;

// The per-map pool of actors: a fixed array of entries, reused as actors come and go. It spawns
// by type code under a cap on living enemies, runs and deletes the actors each frame, draws them
// in layers with their shadows, hands them the hero's slashes and powers and answers the
// queries of the map, the level and the HUD.
class ActorManager final : public ActorPool {
  public:
    static constexpr int kCapacity = 100;
    static constexpr int kLayerCount = 4;
    // Living enemies allowed before a spawn in a single-player and a two-player game.
    static constexpr int kSinglePlayerCap = kCapacity / 2;
    static constexpr int kTwoPlayerCap = 8;
    // Drawn under every actor that has a shadow, in black.
    static constexpr res::Id kShadowPicture{pack::kPicturesFolder, pack::kShadowPicture};

    // Loads the shadow picture; the map owns the pool for its lifetime.
    explicit ActorManager(ActorPlace* owner);
    ~ActorManager() override;

    ActorManager(const ActorManager&) = delete;
    ActorManager& operator=(const ActorManager&) = delete;

    // The fixed storage of every pool alive (its slots and layers, not the actors in them),
    // for memory reports.
    static size_t liveBytes();

    bool spawnSimple(int type, const Vec2<float>& position, bool enter);
    // False when the pool is full or the living-enemy cap is reached. A code that names no
    // built kind creates nothing and still reports true.
    bool spawn(int type, const Vec2<float>& position, const Vec2<float>& second, bool enter);
    // The first null entry below count(), else -1 (constant time: the entries' free slots are
    // kept beside them).
    int findFreeSlot();

    // Cut parts ignore the cap; false only when the pool is full or the part is not built.
    bool spawnCutBody(const BodyCutRecord& record);
    bool spawnCrewCutPiece(const CrewCutRecord& record);
    bool spawnCutPiece(const PartedCutRecord& record);
    // What the three share: the part made by make goes into a free entry or at the end; false
    // when the pool is full (make is not called) or make returns nothing.
    bool placeCutPart(const std::function<std::unique_ptr<Actor>()>& make);

    bool spawnGorilla(const Vec2<float>& position) override;
    bool cutGorilla(const BodyCutRecord& record);
    bool spawnBurningStick(const Vec2<float>& position) override;
    bool cutBurningStick(const BodyCutRecord& record);
    bool spawnGunslinger(const Vec2<float>& position) override;
    bool cutGunslinger(const BodyCutRecord& record);
    bool spawnGunslingerBullet(const Vec2<float>& position, const Vec2<float>& second);
    bool spawnPhantom(const Vec2<float>& position) override;
    bool cutPhantom(const BodyCutRecord& record);
    bool spawnLittleMonkey(const Vec2<float>& position) override;
    bool cutLittleMonkey(const BodyCutRecord& record);
    bool spawnHangman(const Vec2<float>& position) override;
    bool cutHangman(const BodyCutRecord& record);
    bool spawnHangmanBullet(const Vec2<float>& position, const Vec2<float>& second);
    bool spawnHangmanMine(const Vec2<float>& position, const Vec2<float>& second);
    bool spawnSamurai(const Vec2<float>& position) override;
    bool cutSamurai(const BodyCutRecord& record);
    bool spawnSkipper(const Vec2<float>& position, bool enter) override;
    bool cutSkipper(const CrewCutRecord& record);
    bool spawnBoatswain(const Vec2<float>& position, bool enter) override;
    bool cutBoatswain(const CrewCutRecord& record);
    bool spawnChief(const Vec2<float>& position, bool enter) override;
    bool cutChief(const CrewCutRecord& record);
    bool spawnBrute(const Vec2<float>& position, bool enter) override;
    bool cutBrute(const PartedCutRecord& record);
    bool spawnCaptain(const Vec2<float>& position, bool enter) override;
    bool cutCaptain(const PartedCutRecord& record);
    bool spawnSwordsman(const Vec2<float>& position, bool enter) override;
    bool cutSwordsman(const PartedCutRecord& record);

    void spawnHealthOrb(const Vec2<float>& point);
    bool slashActors(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    void clearSlashPoints() override;
    void clear() override;
    void update(float realDt, float dt) override;
    void drawEntering(const Vec2<float>& offset, const Rect<float>& context,
                      const Transform& transform) override;
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    void drawShadows(const Vec2<float>& offset, const Rect<float>& context,
                     const Transform& transform) override;
    void broadcastPowerEffect(float duration) override;
    void broadcastPowerStrike(const Vec2<float>& origin) override;
    bool isSlowMotion();
    void shakeMedium();
    // A random crew, parted or burning-stick enemy at a spawn point, or nothing.
    void spawnRandom();

    int countActiveEnemies() override;
    Vec2<float> firstEnemyPosition() override;
    int countNotCutApart() override;
    // Includes the computer-driven heroes.
    int liveEnemyCount();
    // count() shrinks at the next update.
    void deleteType(int type) override;
    // The boss queries fall back on the computer-driven samurai hero, then the hero.
    int bossTypeCode() override;
    float bossHealthRatio() override;
    Vec2<float> bossPosition() override;
    bool bossHoldsHero() override;
    bool anyLiveSummons() override;
    Vec2<float> actorPosition(int index) override;
    std::pair<int, int> countEnemiesOutside(const float& left, const float& right) override;

    // Bridges for the actors to their map and its heroes.
    float heroHealthRatio();
    Rgba spawnBeginColor();
    Rgba spawnEndColor();
    Rgba stageColor();
    Rgba deathColor();
    float groundHeight();
    float arenaLeft();
    float arenaRight();
    bool hitHeroesPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                       float speed, int kind);
    bool hitHeroesKnockBack(float damage, const Rect<float>& area, float fall, float time);
    bool hitHeroesInRect(float damage, const Rect<float>& area);
    bool isHeroInAction();
    bool isHeroFacingLeft();
    bool isHeroKnockedBack();
    bool isHeroTargetable();
    Vec2<float> firstStrokePoint();
    Vec2<float> heroVelocity();
    Vec2<float> heroPosition();
    // Little monkeys that have entered and are not finishing.
    int countLittleMonkeys();
    bool standsOnSide(int typeCode, ArenaSide side) override;

    // Entries in use are those below count(); some may be null.
    int count() const { return count_; }
    int capacity() const { return kCapacity; }
    Actor* actorAt(int index) const;
    int lastSpawnIndex() const { return lastSpawnIndex_; }
    float elapsed() const { return elapsed_; }
    float shadowImageWidth() const { return shadowImageWidth_; }
    ActorPlace* map() const { return map_; }

    // The two-player state whose table the host's actors write and whose queue the guest's
    // pool replays: the map's context's unless one is set (a test's device).
    TwoPlayerState* twoPlayerState() const;
    void setTwoPlayerState(TwoPlayerState* state) { twoPlayer_ = state; }
    // The host's next network id that none of this pool's actors holds.
    int takeNetworkId();
    bool holdsNetworkId(int id) const;

  private:
    // The map's hero manager; every map has one.
    HeroManager& heroes() const;
    int countLivingForCap() const;
    // Deletes the actor of entry i when it is cut apart.
    void deleteIfCutApart(int i);
    // Every entry is set and emptied through these two, which keep slots_ in step.
    void put(int index, std::unique_ptr<Actor> actor);
    void remove(int index);
    void updateHost(float realDt, float dt);
    void updateSinglePlayer(float realDt, float dt);
    // Replays the queued frames onto the actors, then runs them.
    void updateGuest(float realDt, float dt);
    void replayFrame(TwoPlayerState& state, int frame);
    // Whether the guest takes a received record: one the host writes for an actor. Hero
    // records are left alone quietly, any other is reported once per level.
    bool takesRecord(TwoPlayerState& state, const WorldStateRecord& record) const;
    // The first actor of a boss code, in any state.
    Actor* firstBoss() const;

    ActorPlace* map_;
    std::array<std::unique_ptr<Actor>, kCapacity> actors_;
    // Null entries are free; the lowest free one is where the next actor goes.
    FreeSlots slots_{kCapacity};
    int count_ = 0;
    float elapsed_ = 0;
    int lastSpawnIndex_ = -1;
    std::unique_ptr<Node> shadowNode_;
    float shadowImageWidth_ = 0;
    TwoPlayerState* twoPlayer_ = nullptr;
};

}  // namespace vosk
