#include "game/enemies/crew_cut_piece.h"

#include "game/app/game_random.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/crew_cut_record.h"

namespace vosk {

namespace {

CutPart::Rules crewRules() {
    CutPart::Rules r;
    r.finishTime = 1.0f;
    r.fadeSplit = 0.5f;
    r.slashableEntering = true;
    r.mirrorSlash = true;
    return r;
}

CutLayer layerOf(const Polygon& points, const Image& image, const Vec2<float>& paintPosition,
                 bool present) {
    CutLayer layer;
    layer.points = points;
    layer.image = image;
    layer.paintPosition = paintPosition;
    layer.present = present;
    return layer;
}

}  // namespace

CrewCutPiece::CrewCutPiece(ActorManager* manager, Map* map, const CrewCutRecord& record)
    : CutPart(manager, map, crewRules()) {
    enterTime_ = record.generation == 0 ? 0.5f : 0.1f;
    rollLimit_ = static_cast<float>((980 + gameRandom() % 41) * 0.001 * 2.0943951023931953);
    if (manager && manager->isSlowMotion())
        enterTime_ = 0.001f;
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
    start.layers.push_back(
        layerOf(record.backPoints, record.backImage, record.backOffset, record.hasBack));
    start.layers.push_back(
        layerOf(record.frontPoints, record.frontImage, record.frontOffset, record.hasFront));
    start.slashStart = record.slashStart;
    start.slashEnd = record.slashEnd;
    start.chordStart = record.chordStart;
    start.chordEnd = record.chordEnd;
    start.firstSide = record.firstSide;
    const auto throwSpeed = static_cast<float>(12 + gameRandom() % 4);
    build(std::move(start), throwSpeed);
}

void CrewCutPiece::handOver(const CutPartSide& side) {
    const CutLayer& back = layers_[kBackLayer];
    const CutLayer& front = layers_[kFrontLayer];
    CrewCutRecord record;
    record.origin = side.position;
    record.frontOffset = front.paintPosition;
    record.backOffset = back.paintPosition;
    record.velocity = velocity_;
    record.rotation = rotation_;
    record.weight = weight_;
    record.totalArea = area_;
    record.facing = facing_;
    record.bodyPoints = side.outline;
    record.frontPoints = side.layerPoints[kFrontLayer];
    record.backPoints = side.layerPoints[kBackLayer];
    record.frontImage = front.image;
    record.backImage = back.image;
    record.hasFront = side.layerPresent[kFrontLayer];
    record.hasBack = side.layerPresent[kBackLayer];
    record.generation = generation_;
    record.slashStart = side.slashStart;
    record.slashEnd = side.slashEnd;
    record.chordStart = side.chordStart;
    record.chordEnd = side.chordEnd;
    record.firstSide = side.firstSide;
    record.type = type_;
    // A full pool leaves this piece out.
    actorManager_->spawnCrewCutPiece(record);
}

}  // namespace vosk
