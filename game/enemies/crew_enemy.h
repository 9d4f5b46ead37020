#pragma once

#include <memory>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/resource_id.h"
#include "game/enemies/animation_clip.h"
#include "game/enemies/enemy_kind.h"
#include "game/enemies/layered_enemy.h"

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
class CrewEnemy : public LayeredEnemy {
  public:
    // The fire flight every kind has.
    static constexpr int kFireFlight = 4;

    // Keeps the kind's descriptor for its clips.
    CrewEnemy(ActorManager* manager, ActorPlace* map, const EnemyKind& kind = EnemyKind());
    ~CrewEnemy() override;

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    // Only while active: drops attacks 1 to 3, then cuts.
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void powerStrike(const Vec2<float>& origin) override;

    // The kind's behaviour.
    virtual void playActionClip() = 0;
    virtual void setAttack(int attack) = 0;

    // Origins of the layers' key-0 children in the world.
    virtual Vec2<float> frontWorldPoint() const;
    virtual Vec2<float> backWorldPoint() const;
    // The picture outlines of the layers' key-0 children, in the pictures' own frames.
    virtual Polygon frontOutline() const;
    virtual Polygon backOutline() const;

    // Inspection.
    int attack() const { return attack_; }
    int sparkCount() const { return sparkCount_; }
    Node* frontNode() const { return frontNode_.get(); }
    Node* backNode() const { return backNode_.get(); }

  protected:
    // The figure is the crew's body.
    void setBody(res::Id id) { setFigure(id); }
    void playBackClip(int clip, bool loop);
    void playFrontClip(int clip, bool loop);
    void drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                    const Transform& transform) override;
    // The origin of the layer's key-0 child in the enemy's frame; (0, 0) without one.
    Vec2<float> layerOffset(const Node& layer) const;

    Vec2<float> backOffset_;
    Vec2<float> frontOffset_;
    int sparkCount_ = 8;
    int attack_ = 0;
    std::unique_ptr<Node> frontNode_;
    std::unique_ptr<AnimationQueue> frontQueue_;
    std::unique_ptr<Node> backNode_;
    std::unique_ptr<AnimationQueue> backQueue_;

  private:
    // The key-0 child of a layer, warning once per kind when it shows no picture.
    Node* picture(const Node& layer) const;
    void handOver(CrewCutRecord& record);
};

}  // namespace vosk
