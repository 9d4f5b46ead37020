#pragma once

#include <memory>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "game/enemies/actor.h"
#include "game/enemies/layered_cut_record.h"

namespace vosk {

// One picture of a cut part: the image shown through a polygon, placed relative to the part.
struct CutLayer {
    // The picture's polygon, relative to paintPosition.
    Polygon points;
    Image image;
    // Origin of points relative to the part's position, unturned.
    Vec2<float> paintPosition;
    // paintPosition less the rotation centre, turned by the part's rotation.
    Vec2<float> translate;
    std::unique_ptr<Node> node;
    // Drawn and cut only while set.
    bool present = false;
};

CutLayer cutLayer(const Polygon& points, const Image& image, const Vec2<float>& paintPosition,
                  bool present);

// What a family's cut, or a part's own second cut, starts a cut part with.
struct CutPartStart {
    Vec2<float> position;
    Vec2<float> velocity;
    float rotation = 0;
    float weight = 0;
    float totalArea = 0;
    int facing = 0;
    int type = 0;
    // Of the record: the part counts one cut more.
    int generation = 0;
    Polygon outline;
    // In draw order; image, points, paint position and present flag are read.
    std::vector<CutLayer> layers;
    Vec2<float> slashStart;
    Vec2<float> slashEnd;
    Vec2<float> chordStart;
    Vec2<float> chordEnd;
    bool firstSide = false;
};

// A start with the fields of a layered enemy's cut record; the layers are left to the class.
inline CutPartStart startOfRecord(const LayeredCutRecord& record) {
    CutPartStart start;
    start.position = record.origin;
    start.velocity = record.velocity;
    start.rotation = record.rotation;
    start.weight = record.weight;
    start.totalArea = record.totalArea;
    start.facing = record.facing;
    start.type = record.type;
    start.generation = record.generation;
    start.outline = record.bodyPoints;
    start.slashStart = record.slashStart;
    start.slashEnd = record.slashEnd;
    start.chordStart = record.chordStart;
    start.chordEnd = record.chordEnd;
    start.firstSide = record.firstSide;
    return start;
}

// One side of a second cut, ready for the class's record: the outline's piece and each
// layer's piece (in draw order), or the whole layer polygon, marked absent, where the layer
// has none on that side. The piece keeps the cut part's frame, rotation and facing.
struct CutPartSide {
    // Where the new part stands so that, turning about its own centroid, it shows its piece
    // where the cut part showed it.
    Vec2<float> position;
    Polygon outline;
    std::vector<Polygon> layerPoints;
    std::vector<bool> layerPresent;
    // The slash as it crossed the turned (and mirrored) part, in world coordinates.
    Vec2<float> slashStart;
    Vec2<float> slashEnd;
    // The piece lies left of slashStart -> slashEnd in the world.
    bool firstSide = false;
    // Where the slash met the outline, in the frame, unmirrored (the way drops read it).
    Vec2<float> chordStart;
    Vec2<float> chordEnd;
};

// A piece of an enemy that a killing slash cut off: it stands for its entrance, flies off along
// the normal of the slash spinning, falls, lands, rolls, sheds drops along the edge where it was
// cut, fades to the place's death colour and then to nothing, and is removed. While it flies or
// rolls it can be cut again into two smaller parts of its class. The families' cut parts differ
// in their layers, records and the values of Rules.
class CutPart : public Actor {
  public:
    // A part of this area or less is removed at once.
    static constexpr float kMinCutArea = 20.0f;

    struct Rules {
        float finishTime = 1.0f;
        // Split point of the fade: stage to death colour before it, then to transparent.
        float fadeSplit = 0.5f;
        // Slashes and cuts act while entering too.
        bool slashableEntering = false;
        // Slashes are mirrored about the part's x while it faces right.
        bool mirrorSlash = false;
        // Motion: velocity then position (else position then velocity).
        bool velocityFirst = false;
        // The throw spin turns by the sign of -d.y of the slash direction d (else by the
        // sign of the x velocity).
        bool spinFromSlash = false;
        // A layered enemy's piece rolls up to (rollBase + a draw below rollSpread) / 1000 of
        // rollAngle radians; in slow motion it enters at once when quickInSlowMotion.
        int rollBase = 0;
        int rollSpread = 1;
        double rollAngle = 0;
        bool quickInSlowMotion = false;
    };

    ~CutPart() override;

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void cutApart(const Vec2<float>& p0, const Vec2<float>& p1) override;
    // Always restarts the state's timer.
    void setState(int state) override;
    // Drawn with its shadow from its first frame.
    bool isEntering() const override { return false; }
    void update(float realDt, float dt) override;
    // The ground step: rolling on it.
    void keepInView(float dt) override;
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    ShadowParams shadowParams() const override;

    // Inspection.
    float enterTime() const { return enterTime_; }
    float finishTime() const { return finishTime_; }
    float stateTimer() const { return stateTimer_; }
    float rotation() const { return rotation_; }
    float spin() const { return spin_; }
    float weight() const { return weight_; }
    float area() const { return area_; }
    int generation() const { return generation_; }
    bool grounded() const { return grounded_; }
    float rolled() const { return rolled_; }
    float rollLimit() const { return rollLimit_; }
    float radius() const { return radius_; }
    const Polygon& outline() const { return outline_; }
    const Vec2<float>& rotationCenter() const { return rotationCenter_; }
    const std::vector<CutLayer>& layers() const { return layers_; }
    const CutLine& cutLine() const { return cutLine_; }

  protected:
    CutPart(ActorManager* manager, ActorPlace* map, const Rules& rules);
    // The construction's shared steps; enterTime_ and rollLimit_ are set before, and
    // throwSpeed drawn, by the class.
    void build(CutPartStart start, float throwSpeed);
    // Hands one side of a second cut to the pool as the class's record.
    virtual void handOver(const CutPartSide& side) = 0;
    // A layered enemy's piece from its record and its layers in draw order: it enters for
    // 0.5 s (a piece of a piece 0.1 s) and rolls and is thrown by the rules.
    void buildPiece(const LayeredCutRecord& record, std::vector<CutLayer> layers);
    // The part's and the side's fields of a layered enemy's cut record; the layers are left to
    // the class.
    void fillRecord(LayeredCutRecord& record, const CutPartSide& side) const {
        record.origin = side.position;
        record.velocity = velocity_;
        record.rotation = rotation_;
        record.weight = weight_;
        record.totalArea = area_;
        record.facing = facing_;
        record.bodyPoints = side.outline;
        record.generation = generation_;
        record.slashStart = side.slashStart;
        record.slashEnd = side.slashEnd;
        record.chordStart = side.chordStart;
        record.chordEnd = side.chordEnd;
        record.firstSide = side.firstSide;
        record.type = type_;
    }
    virtual void playLandingSound();
    // The frame's move, f steps of 0.03 s: while active thrown and falling, while finishing
    // keeping the layers on their places.
    virtual void stepActive(float f);
    virtual void stepFinishing(float f);

    // Slashes are tested and cut in the unturned frame, mirrored about the position's x.
    bool mirrorsSlash() const { return rules_.mirrorSlash && facing_ == 1; }
    // An offset in the part's frame as the world shows it before the turn.
    Vec2<float> unmirrored(const Vec2<float>& v) const;
    // A point of the part's frame, relative to position_, in the world.
    Vec2<float> toWorld(const Vec2<float>& v) const;
    // Sheds drops along the chord; finishing ones fewer.
    void shedDrops(bool finishing);
    void updateTranslates();
    // Whether the turned outline reaches the ground, and the offset that lifts it out.
    bool touchesGround(Vec2<float>& offset) const;

    Rules rules_;
    float enterTime_ = 0;
    float finishTime_ = 0;
    float stateTimer_ = 0;
    float minCutArea_ = kMinCutArea;
    Vec2<float> rotationCenter_;
    Polygon outline_;
    std::vector<CutLayer> layers_;
    Vec2<float> gravity_{0, -1};
    float rotation_ = 0;
    float spin_ = 0;
    bool grounded_ = false;
    Vec2<float> chordStart_;
    Vec2<float> chordEnd_;
    float dropTimer_ = 0;
    float radius_ = 0;
    float rolled_ = 0;
    float rollLimit_ = 0;
};

}  // namespace vosk
