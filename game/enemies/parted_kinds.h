#pragma once

#include "engine/core/rect.h"
#include "game/app/game_over_tips.h"
#include "game/enemies/parted_enemy.h"

namespace vosk {

// What the brute and the captain share: a stand, start, walk and stop cycle on layer B toward the
// hero, turning to it every turn period, and one close blow rolled by chance when the hero (or
// where it is heading) is in reach and not behind.
class PartedWalker : public PartedEnemy {
  public:
    static constexpr int kStand = 0, kStartWalk = 1, kWalk = 2, kStop = 3;

    // The action's clip on layer B and its entry steps, then the kind's clips on A and C.
    void setAction(int action) override;

  protected:
    // The rules each walker keeps for itself.
    struct WalkerRules {
        // The walk's time is drawn when the walk starts, else once it is under way.
        bool walkTimeOnStart;
        // A fall while moving stops on the ground.
        bool landsOnGround;
        // Standing, it stops its sideways move and keeps falling.
        bool fallsWhileStanding;
    };

    PartedWalker(ActorManager* pool, ActorPlace* map, const WalkerRules& rules);

    void moveStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) override;
    // Steps 2 to 5 of the attack decision: the hero or where it is heading in reach and not both
    // behind, then the roll for the blow. False when both are out of reach.
    bool rollCloseBlow(const Vec2<float>& hero, const Vec2<float>& heroVelocity, int blow);

  private:
    // f ticks along the velocity.
    void slide(float f);
    // Every turn period it faces the hero (and walks toward it).
    void turnTo(const Vec2<float>& hero, bool walking);

    WalkerRules rules_;
};

// The heavy fighter: walks up in a start-walk-stop cycle and knocks the hero down with a
// swing; at a distance, facing the hero, it now and then shows off. Three looks by place.
class Brute : public PartedWalker {
  public:
    static constexpr int kApproach = kStartWalk;
    static constexpr int kSwing = 1, kFollowThrough = 2, kDisplay = 3;

    Brute(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter);
    // Made from a record's values (the game's record is read by the one above).
    Brute(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter,
          const CrewRecordValues& record);

    int variant() const { return variant_; }
    // The blow's area at the current position and facing.
    Rect<float> blowRect() const;

  protected:
    void onEntered() override;
    void attackStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) override;
};

// The sword fighter: strikes face to face, lunges from a gap, parries a hero who slashes it
// face to face, and walks away after a strike that hit.
class Swordsman : public PartedEnemy {
  public:
    static constexpr int kStand = 0, kApproach = 1, kWalk = 2, kLand = 3;
    static constexpr int kLunge = 1100, kLungeReady = 1101;
    static constexpr int kStrike = 1, kGuard = 3, kThrust = 1110;
    static constexpr int kDefeatHint = game_over_tips::kGuardedFront;

    Swordsman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter);
    // Made from a record's values (the game's record is read by the one above).
    Swordsman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter,
              const CrewRecordValues& record);
    ~Swordsman() override;

    bool takeDamage(float amount) override;
    void update(float realDt, float dt) override;
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    void playActionClip() override;
    void setAction(int action) override;
    void setAttack(int attack) override;

    float strikeCooldown() const { return strikeCooldown_; }
    bool struck() const { return struck_; }
    float hitTimer() const { return hitTimer_; }
    // The two face each other; equal x never does.
    bool faceToFace(const Vec2<float>& h, bool heroFacesLeft) const;
    bool facesHero(const Vec2<float>& h) const;
    Rect<float> strikeRect() const;

  protected:
    void onEntered() override;
    void moveStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) override;
    void attackStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) override;

  private:
    // A push in the area; true when it met a hero.
    bool hit(const Rect<float>& area, const Vec2<float>& h);
    void afterHit(bool clash);
    void defeatMark();
    bool mayLunge(float gap) const;
    bool heroReady() const;

    float strikeCooldown_ = 0;
    float strikeCooldownMax_ = 1.0f;
    bool struck_ = false;
};

// The one who calls in others: pushes a hero who comes near and, while the hero keeps out of
// reach, summons skippers, boatswains and brutes.
class Captain : public PartedWalker {
  public:
    static constexpr int kPush = 1, kRecovery = 2, kSummon = 3;
    // What one summon may ask for of a kind at most.
    static constexpr float kMostSummoned = 100;

    Captain(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter);
    // Made from a record's values (the game's record is read by the one above).
    Captain(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter,
            const CrewRecordValues& record);

    float summonTime() const { return summonTime_; }
    float summonSkippers() const { return summonSkippers_; }
    float summonBoatswains() const { return summonBoatswains_; }
    float summonBrutes() const { return summonBrutes_; }
    void setSummons(float skippers, float boatswains, float brutes);
    Rect<float> pushRect() const;

  protected:
    void onEntered() override;
    void attackStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) override;

  private:
    void summon();

    float summonTime_ = 0;
    float summonSkippers_ = 0;
    float summonBoatswains_ = 0;
    float summonBrutes_ = 0;
};

// A summon count from a record held to 0-100 (not a number: 0), with one WARNING.
float summonCount(float n, const char* key);
// The brute's look on a map.
int bruteVariant(ActorPlace& map);

}  // namespace vosk
