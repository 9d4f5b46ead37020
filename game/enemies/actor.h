#pragma once

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

class ActorManager;
class HeroManager;
class ActorPlace;
class WorldContext;
struct TwoPlayerState;
struct WorldStateRecord;

// Where a slash entered or left an outline; set is 1 when the point is valid.
struct SlashPoint {
    float x = 0;
    float y = 0;
    int set = 0;
};

// A line from (x0, y0) to (x1, y1).
struct CutLine {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
};

// Where and how large an actor's shadow is drawn; hidden below 0 means no shadow.
struct ShadowParams {
    float x = 0;
    float y = 0;
    float width = 0;
    float scaleY = 0;
    int hidden = -1;
};

// The root of everything a slash can touch: enemies, their projectiles and mine, and the cut
// parts a slash cuts off. Owned by exactly one ActorManager, which deletes it.
class Actor {
  public:
    // The life cycle; kinds keep their actions in members of their own.
    static constexpr int kEntering = 50;
    static constexpr int kActive = 51;
    static constexpr int kFinishing = 53;
    static constexpr int kCutApart = 54;
    // A slash id no hero uses (the heroes slash with 0 and 10).
    static constexpr int kNoSlashId = 100;
    static constexpr float kHitCooldown = 0.4f;

    // The actor reads and reports through the context of the map it is built on (never null).
    // On the two-player host it takes the match's next network id.
    Actor(ActorManager* manager, ActorPlace* map);
    virtual ~Actor();

    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // Tests segment p0-p1 against the outline, applies damage, and sets both slash points when
    // the slash kills.
    virtual void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) = 0;
    virtual bool hasSlashEntry() const { return slashEntry_.set == 1; }
    virtual bool hasSlashExit() const { return slashExit_.set == 1; }
    virtual void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) = 0;
    virtual void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) = 0;
    virtual void setState(int state) { state_ = state; }
    virtual int state() const { return state_; }
    virtual int typeCode() const { return type_; }
    virtual Vec2<float> position() const { return position_; }
    // 0 when the maximum is not above 0.
    virtual float healthRatio() const;
    virtual bool isHoldingHero() const { return false; }
    virtual void clearSlashPoints();
    // True when the segment cut the actor.
    virtual bool hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId);
    // The host's form: also counts a cut enemy to the player whose slash it was.
    virtual bool hitBySlashCounting(const Vec2<float>& p0, const Vec2<float>& p1, int slashId);
    virtual void clearSlashPointsForward() { clearSlashPoints(); }
    // The hero's stunning power, for duration seconds.
    virtual void applyPowerEffect(float duration) {}
    // The hero's fire power strikes from origin.
    virtual void powerStrike(const Vec2<float>& origin) {}
    virtual bool takeDamage(float amount);
    virtual void markCutApart() { setState(kCutApart); }
    virtual bool isCutApart() const { return state_ == kCutApart; }
    virtual bool isEntering() const { return state_ == kEntering; }
    virtual bool isFinishing() const { return state_ == kFinishing; }
    virtual bool isActive() const { return state_ == kActive; }
    // realDt is the real frame time, dt the game time (slower in slow motion).
    virtual void update(float realDt, float dt);
    // Keeps the target inside the current arena and turns the actor back towards it.
    virtual void keepInView(float dt);
    virtual void drawEntering(const Vec2<float>& offset, const Rect<float>& context,
                              const Transform& transform) {}
    virtual void draw(const Vec2<float>& offset, const Rect<float>& context,
                      const Transform& transform) = 0;
    virtual int networkId() const { return networkId_; }
    virtual void setNetworkId(int id) { networkId_ = id; }
    // Two-player guest: takes over the host's state from record `record` of queued frame
    // `frame` when it carries this actor's id and type; a cut on the host cuts here too.
    virtual void applyRemoteState(int frame, int record);
    // Two-player host: appends this frame's record to the world-state table; the mine and the
    // cut parts write none.
    virtual void writeSnapshot();
    virtual bool hasLiveSummons() const { return false; }
    virtual ShadowParams shadowParams() const { return ShadowParams(); }

    float hitTimer() const { return hitTimer_; }
    float health() const { return health_; }
    int facing() const { return facing_; }
    const Vec2<float>& velocity() const { return velocity_; }
    const Vec2<float>& target() const { return target_; }
    bool seen() const { return seen_; }
    // The guest's pool clears it before each received frame.
    void clearSeen() { seen_ = false; }

  protected:
    // The profile, records, sounds, match roles and event list of the actor's map.
    WorldContext& context() const { return *context_; }
    // The map's hero manager, or null.
    HeroManager* heroes() const;
    // A blow's loss of health, the hero's damage boost included, and the damage tint's start;
    // the map's hero manager (or null) for what follows.
    HeroManager* loseHealth(float amount);
    // The fire power's strike factor at the profile's level of it, the level held inside the
    // upgrade table (0 while the table is empty).
    float fireStrikeFactor() const;
    // A kill by the fire power, on the profile's three counters of them.
    void countFireKill();
    // The pool's two-player state (the context's without a pool).
    TwoPlayerState* twoPlayer() const;
    // The shadow on the ground below: shadowWidth_ wide on the ground, shrinking with the
    // height above it and hidden from 400 up.
    ShadowParams shadowOnGround(float ground) const;
    // A received record's position, target, velocity, facing, health and cut line.
    void takeOver(const WorldStateRecord& record);
    // After a received change of health: the death cry at 0 or below, the damage tint, and the
    // slash mark along the received cut line when it has a length.
    void showRemoteHit();
    // The slash path: test, cut, cooldown; with countKill a cut enemy counts to its player.
    bool slashAndCut(const Vec2<float>& p0, const Vec2<float>& p1, int slashId, bool countKill);

    SlashPoint slashEntry_;
    SlashPoint slashExit_;
    CutLine cutLine_;
    float hitTimer_ = 0;
    float hitTimerMax_ = kHitCooldown;
    int ignoredSlashId_ = kNoSlashId;
    // -1 is carried by no world-state record.
    int networkId_ = -1;
    Vec2<float> position_;
    // Units per tick of 0.03 s game time.
    Vec2<float> velocity_;
    Vec2<float> target_;
    Vec2<float> acceleration_;
    float speed_ = 0;
    float weight_ = 0;
    float area_ = 0;
    int generation_ = 0;
    float health_ = 0;
    float healthMax_ = 0;
    float slashDamage_ = 0;
    CutLine sentCut_;
    float damageTimer_ = 0;
    float damageTimerMax_ = 0;
    Rgba damageColor_{0, 0, 0, 255};
    ActorPlace* map_;
    ActorManager* actorManager_;
    WorldContext* context_;
    int state_ = kEntering;
    int type_ = 0;
    // 0 faces left (art as stored), 1 faces right (art mirrored).
    int facing_ = 0;
    int variant_ = 0;
    float shadowWidth_ = 0;
    // Two-player guest: a world-state record was applied in the current frame.
    bool seen_ = false;
};

}  // namespace vosk
