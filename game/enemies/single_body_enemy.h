#pragma once

#include <memory>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/image.h"
#include "engine/scene/resource_id.h"
#include "game/enemies/animation_clip.h"
#include "game/enemies/body_record.h"
#include "game/enemies/enemy_kind.h"
#include "game/enemies/layered_enemy.h"

namespace vosk {

class AnimationQueue;
class Node;
struct BodyCutRecord;
struct EnemySlash;

// The base of the bosses, the minor enemies and the projectiles whose figure is one animated
// picture (the root node's key-0 child), with a never-drawn shape node whose child 1 is the cut
// outline, child 2 the hit outline and child 3 the anchor. The family draws (entrance growth
// and fade, damage tint, finishing fade, mirroring), casts the shadow, takes the stun and the
// fire strike with its burning, runs the slash test and cuts a killed body into two cut bodies;
// the kind's descriptor gives its code, clips, sounds, how it is set up and its defeat events;
// the kinds supply the actions and the update.
class SingleBodyEnemy : public LayeredEnemy {
  public:
    static constexpr float kFinishTime = 2.0f;
    static constexpr float kBurnTime = 2.0f;

    // Where the burning sheds its particles around the frame's move, in hundredths: on the
    // side the kind faces, on the other side and above.
    struct BurnMargins {
        int front = 0;
        int back = 0;
        int top = 0;
    };

    // Takes the kind's code and its game-over hint.
    SingleBodyEnemy(ActorManager* manager, ActorPlace* map, const EnemyKind& kind = EnemyKind());
    ~SingleBodyEnemy() override;

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    // Only while active: ends actions 1 and 2, then cuts.
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    // Burns for 2 s and costs the slash damage times the fire power's strike factor.
    void powerStrike(const Vec2<float>& origin) override;
    // The actor's blow, but a boss whose fight a story event ends (the kind's defeat events) is
    // never killed: at no health left it is restored to 0.2 of its maximum and the event posted
    // with the kind as its value; false then.
    bool takeDamage(float amount) override;

    // The picture's origin in the world; the enemy's reference point without a picture.
    virtual Vec2<float> bodyWorldPoint() const;
    // The picture's outline in its own frame; empty without a picture.
    virtual Polygon bodyOutline() const;

    // Inspection.
    float strikeTimer() const { return strikeTimer_; }
    float enterTimer() const { return enterTimer_; }
    Node* rootNode() const { return rootNode_.get(); }

  protected:
    // The opening every kind's set-up shares, in this order: the record's values and the run
    // speed (drawn when the kind spreads it), the kind's shape standing on the position and a
    // random side to face when the kind takes one. Only the speed and the side draw from the
    // game's random.
    void setUpBody(const BodyRecordValues& record);
    // The same with the kill's XP, and the orb chances.
    void setUpBody(const KillRecordValues& record);
    void setUpBody(const OrbRecordValues& record);
    // The kind's shape as the figure, its anchor over the position and the cut outline's foot
    // the kind's lift above it.
    void standFigure();
    // Active at once: the clip table, the action, the kind's own sounds and the shadow's width.
    void startActive(int action);
    // A projectile's action: aimed at the hero anew; action 0, the flight, loops clip 0.
    void setProjectileAction(int action);
    // The figure is the single body's shape.
    void setShape(res::Id id) { setFigure(id); }
    void drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                    const Transform& transform) override;
    float enteredFor() const override { return enterTimer_; }
    // While finishing: from the stage colour to the death colour, then to clear.
    std::optional<Rgba> fadeColour() const override;
    // Plays a clip of the table at once, in place of what the queue held; a clip the table
    // lacks only empties the queue.
    void playClip(int index, bool looped);
    // A clip is done when the picture's animation reached its length.
    bool clipDone() const;
    // The steps every kind's frame starts with: the timers, the stun's end, the picture's
    // animation and the entrance. False while entering, the frame that ends it included.
    bool beginFrame(float realDt, float dt);
    // All of it but the entrance.
    void advanceTimers(float realDt, float dt);
    // The part of it that kinds without stun and entrance share: the hit, damage (real time),
    // action and entry timers, the hero as target and the picture's animation.
    void advanceClock(float realDt, float dt);
    // While burning: the particles around the move from before to the position now.
    void burn(const Vec2<float>& before);
    // Particles of the map's second list, thrown up within 85 degrees of the vertical: below
    // 60 fps slowCount of them, else fastCount, over the box of the move from before to the
    // position now widened by the margins (in hundredths); none for a move too far out.
    struct Particles {
        long left = 0;
        long right = 0;
        long top = 0;
        int slowCount = 0;
        int fastCount = 0;
        float scale = 0.5f;
        int kind = 0;
    };
    void throwParticles(const Vec2<float>& before, const Particles& particles);
    // The motion over k ticks: the position moved by the velocity; the velocity changed by
    // share of the acceleration; a fall, both in that order.
    void drift(double k);
    void accelerate(double k, double share = 1);
    void fall(double k);
    // The origin of the picture in the enemy's frame, the root's scale included; (0, 0)
    // without a picture.
    Vec2<float> pictureOffset() const;
    // The picture's frame; empty without a picture.
    Image pictureImage() const;
    // The bosses' phase by the health left: 0 above 0.75 of the maximum, 1 above 0.5, 2 above
    // 0.25, else 3.
    int healthPhase() const;

    float strikeTimer_ = 0;
    float finishTimer_ = 0;
    float finishTime_ = kFinishTime;
    Vec2<float> drawOffset_;
    float enterTimer_ = 0;
    std::unique_ptr<Node> rootNode_;
    std::unique_ptr<AnimationQueue> animationQueue_;
    float attackDistance_ = 0;
    float attackDamage_ = 0;
    BurnMargins burnMargins_;

  private:
    // The values every kind copies from its record, the run speed by the kind's rule.
    void takeBodyRecord(const BodyRecordValues& record);
    // The key-0 child of the root when it shows a sprite; warns once per kind otherwise.
    Node* picture() const;
    // The two records of a cut, handed to the pool.
    void handOver(BodyCutRecord& record);
};

}  // namespace vosk
