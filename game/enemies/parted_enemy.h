#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/image.h"
#include "engine/scene/resource_id.h"
#include "game/enemies/animation_clip.h"
#include "game/enemies/enemy_kind.h"
#include "game/enemies/layered_enemy.h"

namespace vosk {

class AnimationQueue;
class Node;
struct CrewRecordValues;
struct EnemySlash;
struct PartedCutRecord;

// One animated layer of a parted enemy: a node and the queue that plays clips on it.
struct PartedLayer {
    std::unique_ptr<Node> node;
    std::unique_ptr<AnimationQueue> queue;
};

// What tells the parted kinds apart in the steps they share: the kind's descriptor, whose shape
// is the figure composition (child 3 the cut outline, child 4 the hit outline, child 5 the
// anchor) and whose actions and attacks play on its layers, and the family's own numbers.
struct PartedKindParams : EnemyKind {
    // How far the figure's lowest cut point is lifted above the enemy's position.
    float lift = 0;
    float turnPeriod = 1.0f;
};

// The base of the kinds whose figure is three animated layers drawn C, B, A (A on top): B
// walks while A and C attack, each layer a node with its own animation queue. A fourth node,
// the figure, made from the kind's figure composition, gives the cut outline (child 3), the
// hit outline (child 4) and the anchor (child 5). The family runs the slash test and the kill's
// pay, the cut into two cut pieces, the frame's skeleton with the entrance, the stun and the
// fire flight, the drawing with the damage tint and the entrance fade, and the shadow; the
// kinds supply the figure, the clips, their movement and their attacks.
class PartedEnemy : public LayeredEnemy {
  public:
    // The fire flight every kind has.
    static constexpr int kFireFlight = 4;
    static constexpr int kNoAttack = 0;

    PartedEnemy(ActorManager* manager, ActorPlace* map);
    ~PartedEnemy() override;

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    // Only while active: ends attacks 1 to 3, then cuts.
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void powerStrike(const Vec2<float>& origin) override;
    // The skeleton every kind's frame runs; the kinds fill in its steps.
    void update(float realDt, float dt) override;

    // Plays the current action's clips on layers A and C; by default the kind's action table,
    // outside an attack.
    virtual void playActionClip();
    // By default the kind's attack table: its cue and its clips once on layers A and C.
    virtual void setAttack(int attack);

    // Origins of the layers' key-0 children in the world; the layers' origin without one.
    virtual Vec2<float> layerWorldPointA() const;
    virtual Vec2<float> layerWorldPointB() const;
    virtual Vec2<float> layerWorldPointC() const;
    // The picture outlines of the layers' key-0 children, in the pictures' own frames; empty
    // without a picture.
    virtual Polygon layerOutlineA() const;
    virtual Polygon layerOutlineB() const;
    virtual Polygon layerOutlineC() const;

    // Inspection.
    int attack() const { return attack_; }
    int particleCount() const { return particleCount_; }
    float enterTime() const { return enterTime_; }
    int attackChance() const { return attackChance_; }
    float speed() const { return speed_; }
    float shadowWidth() const { return shadowWidth_; }
    Node* layerNodeA() const { return layerA_.node.get(); }
    Node* layerNodeB() const { return layerB_.node.get(); }
    Node* layerNodeC() const { return layerC_.node.get(); }

  protected:
    // The steps every kind's constructor shares, once the kind's table is in place: the
    // record's values, the entrance or the direct placing, the figure, the draw offset, the
    // facing, the clips, the sounds and the shadow's width.
    void setUp(const Vec2<float>& spawn, bool enter, const PartedKindParams& params,
               const CrewRecordValues& record);
    // Queue a clip of the table on a layer; the callers clear the queue first.
    void playClipA(int clip, bool loop);
    void playClipB(int clip, bool loop);
    void playClipC(int clip, bool loop);
    // The fire flight's step, f ticks of 0.03 s.
    void stepFlight(float f);
    // The origin of the layer's key-0 child in the enemy's frame, the layer's mirroring by
    // the facing included; (0, 0) without one.
    Vec2<float> layerOffset(const PartedLayer& layer) const;
    // Plays sound res of the kind's folder once, unless the hero is unavailable.
    void cue(uint16_t res);
    // Layers A and C keep step with B.
    void keepLayersInStep();
    // The frame's drawing with the damage tint: layers C, B, A (A on top), or A, B, C.
    void drawInOrder(const Vec2<float>& offset, const Rect<float>& context,
                     const Transform& transform, bool aFirst);
    void drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                    const Transform& transform) override;
    // The hero the enemy goes for; its own position without heroes.
    Vec2<float> nearestHero() const;
    bool heroUnavailable() const;

    // The kinds' steps of the frame's skeleton.
    // The first action and attack: after the entrance, or when placed without one.
    virtual void onEntered();
    // The movement of an action other than the fire flight.
    virtual void moveStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) {}
    // The attack logic; it starts no attack while the fire flight runs.
    virtual void attackStep(const Vec2<float>& hero, const Vec2<float>& heroVelocity, float f) {}

    int particleCount_ = 8;
    float attackDistance_ = 0;
    float attackDamage_ = 0;
    int attack_ = kNoAttack;
    PartedLayer layerA_;
    PartedLayer layerB_;
    PartedLayer layerC_;
    int attackChance_ = 0;
    // True while onEntered runs for an enemy placed without an entrance.
    bool placing_ = false;

  private:
    // The key-0 child of a layer when it shows a sprite; warns once per kind and layer
    // otherwise.
    Node* picture(const PartedLayer& layer) const;
    Polygon layerOutline(const PartedLayer& layer) const;
    void clipOn(AnimationQueue& queue, int clip, bool loop);
    // The entrance's step: drops to the ground, waiting for a strong shake to pass.
    void enterStep(const Vec2<float>& hero, float dt);
    void updateLayers(float dt);
    // Scales the layers (mirrored while facing right) and draws C, B, A (or A, B, C) at o.
    void drawLayers(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                    const Transform& transform, bool aFirst = false);
};

}  // namespace vosk
