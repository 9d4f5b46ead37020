#pragma once

#include <array>
#include <memory>

#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

class Node;
class SamuraiConfig;

// One mark of a ghost wave. States: 0 free, 1 waiting (the player may slash it while timer runs
// up to delay), 2 slashed, 3 left unslashed after its wait. mirrored flips its picture and
// outline.
struct SamuraiGhost {
    float timer = 0;
    float delay = 0;
    int state = 0;
    Vec2<float> position;
    int mirrored = 0;
};

// What the samurai takes from its record: the enemy's fields and the three phases' ghost
// numbers and waits (the "_ship" set on the ship cargo map).
struct SamuraiRecord : KillRecordValues {
    std::array<int, 3> ghostNumbers{{3, 5, 7}};
    std::array<float, 3> ghostTimers{{1, 1, 1}};
};

SamuraiRecord readSamuraiRecord(const SamuraiConfig& config, bool shipCargo);

// The boss of the duel arenas (type 32). It is never cut: it calls up waves of ghosts for the
// player to slash, then dashes through them one by one while it drags the first player's hero
// the other way, so the two cross at each ghost; a slashed ghost wounds the samurai, an
// unslashed one the hero. Its defeat ends the level as the place wants it. The duel runs on
// the real frame time.
class Samurai : public SingleBodyEnemy {
  public:
    static constexpr int kGhostSlots = 20;
    static constexpr int kArtFolder = pack::kSamuraiFolder;
    static constexpr int kClipCount = 21;
    static constexpr uint16_t kShape = pack::kHeroBodyLayout;
    static constexpr uint16_t kSoundFolder = pack::kSamuraiSoundFolder;
    // Actions: waiting for the hero (ship cargo), defeated, and the duel's five.
    static constexpr int kWaitForHero = 0;
    static constexpr int kDefeated = 109;
    static constexpr int kStance = 112;
    static constexpr int kDashOut = 113;
    static constexpr int kBetweenDashes = 114;
    static constexpr int kDashThrough = 115;
    static constexpr int kDashHome = 116;
    // Drawn positions of a wave, and the room a ghost keeps from the others.
    static constexpr int kCandidates = 62;

    // The record of the profile's difficulty; the position is not used.
    Samurai(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    Samurai(ActorManager* pool, ActorPlace* map, const SamuraiRecord& record);
    ~Samurai() override;

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    // Every segment tests the ghosts, without the root's cooldown and ignored id.
    bool hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    // No damage boost and no kill count.
    bool takeDamage(float amount) override;
    void update(float realDt, float dt) override;
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    void setAction(int action) override;
    void playHitSound() override;

    void clearGhosts();
    int countWaitingGhosts() const;
    int countGhosts() const;
    void updateDuel(float realDt);
    void addGhostAt(const Vec2<float>& position, int mirrored, float delay);
    void addGhostInBox(const Vec2<float>& origin, const Vec2<float>& size, int mirrored,
                       float delay);
    void drawGhosts(const Vec2<float>& offset, const Rect<float>& context,
                    const Transform& transform);
    void checkDefeat(float realDt);
    void stepDashOut(float realDt);
    void stepWait(float realDt) {}
    void stepDashThrough(float realDt);
    void stepDashHome(float realDt);

    void playCryCue();
    void playDashCue();

    // Inspection.
    const std::array<SamuraiGhost, kGhostSlots>& ghosts() const { return ghosts_; }
    const std::array<int, 3>& ghostNumbers() const { return ghostNumbers_; }
    const std::array<float, 3>& ghostTimers() const { return ghostTimers_; }
    const Vec2<float>& dashTarget() const { return dashTarget_; }
    int firstGhost() const { return firstGhost_; }
    bool passedTarget() const { return passedTarget_; }
    float attackDamage() const { return attackDamage_; }
    float slashDamage() const { return slashDamage_; }

  protected:
    std::array<int, 3> ghostNumbers_{};
    std::array<float, 3> ghostTimers_{};
    std::array<SamuraiGhost, kGhostSlots> ghosts_{};
    Vec2<float> dashTarget_;
    bool passedTarget_ = false;
    int firstGhost_ = -1;
    std::unique_ptr<Node> ghostNode_;

  private:
    void setUp(const SamuraiRecord& record);
    // Moves by the velocity; true once the target lies behind.
    bool dashStep(float realDt);
    // velocity_ 60 a tick toward dashTarget_, facing by its x.
    void dashToward();
    SamuraiGhost* freeGhost();
};

}  // namespace vosk
