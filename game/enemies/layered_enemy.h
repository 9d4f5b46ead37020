#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/image.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor.h"
#include "game/enemies/body_record.h"
#include "game/enemies/enemy_figure.h"
#include "game/enemies/enemy_kind.h"

namespace vosk {

class Node;
struct EnemySlash;

// The base of the three enemy families (crew, single-body, parted): a figure drawn from
// animated layers at an offset from the enemy's position (mirrored while facing right), and a
// never-drawn composition giving the cut outline, the hit outline and the anchor. It holds
// what the families draw alike: the damage tint, the entrance's growth and colour, the shadow
// on the ground, the stun, the shared hit sounds and the kill's pay. The families supply how
// their layers are drawn, the slash, the cut and the fire power.
class LayeredEnemy : public Actor {
  public:
    // The sounds every enemy shares: hits 0-5, landings of cut parts 6-11.
    static constexpr uint16_t kSoundFolder = pack::kEnemySoundFolder;
    static constexpr int kHitSounds = 6;
    static constexpr int kSharedSounds = 12;

    // How a family names and reads its figure, and how its entrance ends.
    struct FigureSpec {
        // Warnings name the family and the composition: "Crew enemy" and "body".
        const char* family = "";
        const char* part = "";
        EnemyFigure::Children children;
        // The warning code of a composition the pack lacks.
        int unreadable = -1;
        // The last part of the entrance, which fades from the end colour into the stage's.
        float entranceLastPart = 0.2f;
    };

    // Keeps the kind's descriptor for its clips.
    LayeredEnemy(ActorManager* manager, ActorPlace* map, const FigureSpec& spec,
                 const EnemyKind& kind = EnemyKind());
    ~LayeredEnemy() override;

    // Stuns for duration seconds, while entering or active; a second stun starts it again.
    void applyPowerEffect(float duration) override;
    void drawEntering(const Vec2<float>& offset, const Rect<float>& context,
                      const Transform& transform) override;
    // With the damage tint while damaged (and the family's fade), the stage colour after.
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    ShadowParams shadowParams() const override;

    const EnemyKind& kind() const { return kind_; }

    // The kind's clip table: by default its descriptor's, of look variant_.
    virtual void makeClipTable();
    virtual void setupClip(int index, int res, float speed);
    virtual void releaseClips();

    // action_ = action and the kind's entry steps.
    virtual void setAction(int action) = 0;

    // The figure's outlines and anchor, in the figure's frame: empty outlines and (0, 0) when
    // the figure lacks the child.
    virtual Polygon cutOutline() const;
    virtual Polygon hitOutline() const;
    virtual Vec2<float> anchorPoint() const;
    // One of the shared hit sounds, by chance.
    virtual void playHitSound();

    // Inspection.
    int action() const { return action_; }
    float stunTimer() const { return stunTimer_; }
    float actionTimer() const { return actionTimer_; }
    float attackTimer() const { return attackTimer_; }
    float turnTimer() const { return turnTimer_; }
    float turnPeriod() const { return turnPeriod_; }
    float actionDuration() const { return actionDuration_; }
    int standTimeMin() const { return standTimeMin_; }
    int standTimeMax() const { return standTimeMax_; }
    int walkTimeMin() const { return walkTimeMin_; }
    int walkTimeMax() const { return walkTimeMax_; }
    float standDistance() const { return standDistance_; }
    bool powerEffectHit() const { return powerEffectHit_; }
    const Vec2<float>& bodyOffset() const { return bodyOffset_; }
    const CutLine& cutLine() const { return cutLine_; }
    const CutLine& sentCut() const { return sentCut_; }
    float area() const { return area_; }

  protected:
    std::vector<AnimationClip> clips_;
    EnemyKind kind_;
    // The figure made from the composition of id; the outlines are read from it from then on.
    // Call it once type_ is set: a missing child is warned about once per kind.
    void setFigure(res::Id id);
    // Draws the layers at scale (mirrored while facing right) with their origin o from the
    // position, moved by offset.
    virtual void drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                            const Transform& transform) = 0;
    // How long the entrance has run.
    virtual float enteredFor() const { return actionTimer_; }
    // The colour the family fades its figure in, if any, over the damage tint.
    virtual std::optional<Rgba> fadeColour() const { return std::nullopt; }
    // Runs drawing with the damage tint (and the fade) on, and puts the stage colour back.
    template <typename Drawing>
    void drawTinted(Drawing&& drawing) {
        const bool tinted = beginTint();
        std::forward<Drawing>(drawing)();
        endTint(tinted);
    }
    // bodyOffset_ with its x negated while facing right.
    Vec2<float> facingOffset() const;
    // The origin of top's key-0 child in the enemy's frame, top mirrored by the facing
    // whatever scale the last draw left on it (an enemy turned and cut before its next draw
    // still cuts where it stands); (0, 0) without the child.
    Vec2<float> mirroredChildOffset(const Node& top) const;
    // The key-0 child of layer when it shows a sprite; warns what once per kind otherwise.
    Node* layerPicture(const Node& layer, int what, const char* text) const;
    // A picture's outline in its own frame and its frame's image; empty without a picture.
    static Polygon outlineOf(const Node* picture);
    static Image imageOf(const Node* picture);
    // While active and not just hit: the slash across the hit outline when it also cuts the
    // figure in two; then the blow is dealt (damaged: whether the kind took it) and a short
    // cooldown starts.
    std::optional<EnemySlash> landSlash(const Vec2<float>& p0, const Vec2<float>& p1,
                                        bool& damaged);
    // The pay of a kill by the slash p0 -> p1: the hero's XP, a boss's XP message, the kill's
    // flash and the orbs, and the slash's points kept for the cut.
    void payKill(const EnemySlash& slash, const Vec2<float>& p0, const Vec2<float>& p1);
    // The slash of the walking families (crew, parted): a blow that lands pays a kill, the
    // heroes count the slash, and a blow the kind took (not parried) is heard on a kill and
    // leaves its mark. The cut line is kept for every blow taken (cutLineOnEveryBlow) or for a
    // kill alone.
    void walkerSlashTest(const Vec2<float>& p0, const Vec2<float>& p1, bool cutLineOnEveryBlow);
    // The walking families' clocks at a frame's start: the damage tint and the stun run down
    // (the attack and turn clocks restart as a stun ends); a stun that just landed stands the
    // enemy with no attack (stand()). False while that or a stun takes the frame; otherwise the
    // action and attack clocks run and the turn clock runs down, and the family's step follows.
    template <typename Stand>
    bool stepWalkClocks(float realDt, float dt, Stand&& stand) {
        damageTimer_ -= realDt;
        const float t = stunTimer_;
        if (t >= 0 && realDt >= t) {
            attackTimer_ = 0;
            turnTimer_ = turnPeriod_;
        }
        stunTimer_ = t - realDt;
        if (powerEffectHit_) {
            powerEffectHit_ = false;
            std::forward<Stand>(stand)();
            return false;
        }
        if (stunTimer_ > 0)
            return false;
        actionTimer_ += dt;
        attackTimer_ += dt;
        turnTimer_ -= dt;
        return true;
    }
    // What every family copies from its kind's record: the health, the weight, the entrance's
    // length, the slash's damage and tint (the attack and the speed are the family's own).
    void takeRecord(const BodyRecordValues& record);
    // The same with the kill's XP and orb chances.
    void takeRecord(const OrbRecordValues& record);

    float xpKill_ = 0;
    float stunTimer_ = 0;
    float enterTime_ = 0;
    float actionTimer_ = 0;
    float xpOrbChance_ = 0;
    float healthOrbChance_ = 0;
    int action_ = 0;
    // Where the figure stands from the position, facing left.
    Vec2<float> bodyOffset_;
    EnemyFigure figure_;
    // A stun landed: the kind's next frame resets its action.
    bool powerEffectHit_ = false;
    // The walking families' rhythm: the stand and walk lengths (their range, ticks) and the
    // action's chosen length, the distance kept, the clocks of the attack and of the turn
    // toward the hero.
    int standTimeMin_ = 0;
    int standTimeMax_ = 0;
    int walkTimeMin_ = 0;
    int walkTimeMax_ = 0;
    float actionDuration_ = 0;
    float standDistance_ = 0;
    float attackTimer_ = 0;
    float turnTimer_ = 0;
    float turnPeriod_ = 1.0f;

  private:
    // Sets the damage tint and the fade; true when either was set.
    bool beginTint();
    void endTint(bool tinted);

    int unreadable_;
    float entranceLastPart_;
};

}  // namespace vosk
