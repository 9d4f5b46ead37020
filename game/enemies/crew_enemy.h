#pragma once

#include <memory>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/resource_id.h"
#include "game/enemies/actor.h"
#include "game/enemies/animation_clip.h"
#include "game/enemies/enemy_figure.h"
#include "game/enemies/enemy_kind.h"

namespace vosk {

class AnimationQueue;
class Image;
class Node;
struct CrewCutRecord;

// The base of the crew kinds: a back layer (the movement clips) and a front layer (the attack
// clips) drawn over each other, each a node with its own animation queue, and a body made from
// the kind's body composition, whose child 2 is the cut outline, child 3 the hit outline and
// child 4 the anchor. The family runs the slash test, the cut into two crew cut pieces, the
// drawing with the damage tint and the entrance, the shadow and the two hero powers; the kinds
// supply the body, the clips, the actions, the attacks and the update.
class CrewEnemy : public Actor {
  public:
    // The fire flight every kind has.
    static constexpr int kFireFlight = 4;
    // The sounds every enemy shares: hits 0-5, landings of cut parts 6-11.
    static constexpr uint16_t kSoundFolder = 120;
    static constexpr int kHitSounds = 6;
    static constexpr int kSharedSounds = 12;

    // Keeps the kind's descriptor for its clips.
    CrewEnemy(ActorManager* manager, Map* map, const EnemyKind& kind = EnemyKind());
    ~CrewEnemy() override;

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    // Only while active: drops attacks 1 to 3, then cuts.
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    // Stuns for duration seconds, while entering or active.
    void applyPowerEffect(float duration) override;
    void powerStrike(const Vec2<float>& origin) override;
    void drawEntering(const Vec2<float>& offset, const Rect<float>& context,
                      const Transform& transform) override;
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    ShadowParams shadowParams() const override;

    // The kind's clip table (by default its descriptor's, of look variant_) and behaviour.
    virtual void makeClipTable();
    virtual void setupClip(int index, int res, float speed);
    virtual void playActionClip() = 0;
    virtual void releaseClips();
    virtual void setAction(int action) = 0;
    virtual void setAttack(int attack) = 0;

    // Origins of the layers' key-0 children in the world.
    virtual Vec2<float> frontWorldPoint() const;
    virtual Vec2<float> backWorldPoint() const;
    // The picture outlines of the layers' key-0 children, in the pictures' own frames.
    virtual Polygon frontOutline() const;
    virtual Polygon backOutline() const;
    // The body's outlines and anchor, in the body's frame: empty outlines and (0, 0) when the
    // body lacks the child.
    virtual Polygon cutOutline() const;
    virtual Polygon hitOutline() const;
    virtual Vec2<float> anchorPoint() const;
    virtual void playHitSound();

    // Inspection.
    int action() const { return action_; }
    int attack() const { return attack_; }
    float stunTimer() const { return stunTimer_; }
    int sparkCount() const { return sparkCount_; }
    bool resetPending() const { return resetPending_; }
    const Vec2<float>& bodyOffset() const { return bodyOffset_; }
    const CutLine& cutLine() const { return cutLine_; }
    const CutLine& sentCut() const { return sentCut_; }
    float area() const { return area_; }
    Node* frontNode() const { return frontNode_.get(); }
    Node* backNode() const { return backNode_.get(); }

  protected:
    // The body made from the composition of id; the outlines are read from it from then on.
    // Call it once type_ is set: a missing child is warned about once per kind.
    void setBody(res::Id id);
    void playBackClip(int clip, bool loop);
    void playFrontClip(int clip, bool loop);
    // bodyOffset_ with its x negated while facing right.
    Vec2<float> facingOffset() const;
    // The origin of the layer's key-0 child in the enemy's frame; (0, 0) without one.
    Vec2<float> layerOffset(const Node& layer) const;

    float xpKill_ = 0;
    float stunTimer_ = 0;
    float enterTime_ = 0;
    Vec2<float> bodyOffset_;
    Vec2<float> backOffset_;
    Vec2<float> frontOffset_;
    float attackTimer_ = 0;
    float actionTimer_ = 0;
    float xpOrbChance_ = 0;
    float healthOrbChance_ = 0;
    int action_ = 0;
    int sparkCount_ = 8;
    int attack_ = 0;
    std::unique_ptr<Node> frontNode_;
    std::unique_ptr<AnimationQueue> frontQueue_;
    std::unique_ptr<Node> backNode_;
    std::unique_ptr<AnimationQueue> backQueue_;
    std::vector<AnimationClip> clips_;
    EnemyFigure body_;
    bool resetPending_ = false;
    EnemyKind kind_;

  private:
    // The key-0 child of a layer, warning once per kind when it shows no picture.
    Node* layerPicture(const Node& layer) const;
    Image layerImage(const Node& layer) const;
    // Scales the layers (mirrored while facing right) and draws back then front at o.
    void drawLayers(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                    const Transform& transform);
    void handOver(CrewCutRecord& record);
};

}  // namespace vosk
