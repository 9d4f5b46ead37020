#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/scene/resource_id.h"
#include "game/config/record_choice.h"
#include "game/enemies/body_record.h"
#include "game/enemies/crew_enemy.h"

namespace vosk {

class CrewConfig;
class WalkerEnemyConfig;
class Node;

// What tells the three crew kinds apart: the kind's descriptor (code, body composition as its
// shape, clips with each look 2 folders after the last, sounds, the back and front clips of the
// four movements and of the wind-up and follow-through) and the small rules each kind keeps for
// itself.
struct CrewKindParams : EnemyKind {
    float turnPeriod = 1.0f;
    // How far ahead the hero's velocity is followed in the attack decision.
    float prediction = 17.0f;
    // The attack chance drops its fraction.
    bool wholeAttackChance = true;
    // The kind has a voice (sounds 0-2 of its folder) when standing or starting a walk.
    bool voice = true;
    // On the tutorial map: never moved on spawn, never walks from standing, never attacks.
    bool calmInTutorial = true;
    // On the tutorial map up to step 24 the kill always drops this orb and never the other;
    // later neither. None for a kind whose orb chances are always its record's.
    enum class TutorialOrb { None, Xp, Health } tutorialOrb = TutorialOrb::None;
    // On the two-player guest the walk follows the velocity the host gave.
    bool guestFollowsVelocity = true;
};

// The values a crew or parted kind copies from its configuration record once, when it is made.
struct CrewRecordValues : OrbRecordValues {
    int standTimeMin = 0, standTimeMax = 0, walkTimeMin = 0, walkTimeMax = 0;
    float attackChance = 0, standDistance = 0;
};

// Reads a record: the timers in whole hundredths (truncated), a maximum below its minimum
// taken as the minimum with one WARNING naming record and key, the colour text parsed.
CrewRecordValues readCrewRecord(const CrewConfig& record, bool wholeAttackChance);
// The same for a record whose kill XP sits after fields of its own (the captain's).
CrewRecordValues readWalkerRecord(const WalkerEnemyConfig& record, float xpKill,
                                  bool wholeAttackChance);
// The record of the map's context for a crew or parted kind, chosen by its
// profile's difficulty.
CrewRecordValues gameCrewRecord(RecordKind kind, ActorPlace* map, bool wholeAttackChance);

// The common pattern of the crew kinds: made standing or entering, it stands and walks toward
// the nearest hero by timers, turns to it every turn period, strikes one close blow by chance,
// is thrown by the fire power and frozen by the stun. The kinds add their looks, their cues
// and their own attack step.
class CrewKind : public CrewEnemy {
  public:
    // Movement actions (the fire flight is the family's 4).
    static constexpr int kStand = 0;
    static constexpr int kStartWalk = 1;
    static constexpr int kWalk = 2;
    static constexpr int kStop = 3;
    // Attack steps.
    static constexpr int kNoAttack = 0;
    static constexpr int kWindUp = 1;
    static constexpr int kFollowThrough = 2;
    static constexpr int kOwnStep = 3;
    // Closer than this a walk stops and a stand does not start walking.
    static constexpr float kCloseDistance = 40;
    // Game seconds between two attack rolls at least.
    static constexpr float kRollPeriod = 0.1f;
    // Height of the blow's rectangle.
    static constexpr float kBlowHeight = 80;

    ~CrewKind() override;

    void update(float realDt, float dt) override;
    void playActionClip() override;
    void setAction(int action) override;
    void setAttack(int step) override;

    // Inspection.
    float attackReach() const { return attackReach_; }
    float attackDamage() const { return attackDamage_; }
    float attackChance() const { return attackChance_; }
    float speed() const { return speed_; }
    float xpOrbChance() const { return xpOrbChance_; }
    float healthOrbChance() const { return healthOrbChance_; }
    float xpKill() const { return xpKill_; }
    float enterTime() const { return enterTime_; }
    float slashDamage() const { return slashDamage_; }
    float damageTimerMax() const { return damageTimerMax_; }
    Rgba damageColor() const { return damageColor_; }
    float shadowWidth() const { return shadowWidth_; }
    float weight() const { return weight_; }
    float healthMax() const { return healthMax_; }
    int variant() const { return variant_; }
    uint16_t clipFolder() const;
    const CrewKindParams& params() const { return params_; }
    // The blow's rectangle at the current position and facing.
    Rect<float> blowRect() const;

  protected:
    // Steps 1-17 of making a crew enemy at position, entering or standing. variant is the look
    // (0 for a kind with one look).
    CrewKind(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
             const CrewKindParams& params, int variant, const CrewRecordValues& record);

    // The hero the enemy goes for, and the hero manager's answers (a map without heroes
    // has none available).
    Vec2<float> nearestHero() const;
    bool heroUnavailable() const;
    bool anyHeroAlive() const;
    bool heroInAction() const;
    // Plays sound res of the kind's folder once, unless the hero is unavailable.
    void cue(uint16_t res);
    void playVoice();
    // True when the layer's clip has played to its end; a layer whose clip is missing ends
    // at once.
    bool backClipEnded() const;
    bool frontClipEnded() const;
    // Clears the layer's queue and plays a clip of the table there; a missing clip is not
    // pushed.
    void playBack(int clip, bool loop);
    void playFront(int clip, bool loop);
    bool facesHero(const Vec2<float>& h) const;

    // The kinds' own parts of the pattern.
    // After the entrance: the pattern stops.
    virtual void onEntered();
    // Whether standing or walking turns the enemy toward the hero now.
    virtual bool mayTurn();
    // The attack decision of step 0.
    virtual void decideAttack(const Vec2<float>& h, const Vec2<float>& hv);
    // Out of reach in the decision: nothing by default.
    virtual void outOfReach(const Vec2<float>& h) {}
    // The wind-up's end: the blow lands.
    virtual void landBlow();
    // A frame of attack step 3 before its clip ends.
    virtual void ownStepFrame(const Vec2<float>& h) {}
    // setAttack (3).
    virtual void startOwnStep() {}
    // The facing toward the target when a walk starts.
    virtual void faceTargetOnStart();

    // Steps 2 to 5 of the attack decision: reach at the hero and ahead of it, the hero
    // behind, the roll.
    void strikeDecision(const Vec2<float>& h, const Vec2<float>& hv);

    CrewKindParams params_;
    float attackReach_ = 0;
    float attackDamage_ = 0;
    float attackChance_ = 0;

  private:
    void enterStep(const Vec2<float>& h, float dt);
    void moveStep(const Vec2<float>& h, float k, float dt);
    void fireFlightStep(float k);
    void attackStep(const Vec2<float>& h, const Vec2<float>& hv);

    bool backMissing_ = false;
    bool frontMissing_ = false;
};

}  // namespace vosk
