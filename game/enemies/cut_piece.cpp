#include "game/enemies/cut_piece.h"

#include <utility>

#include "game/app/game_random.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/parted_cut_record.h"

namespace vosk {

namespace {

CutPart::Rules partedRules() {
    CutPart::Rules r;
    r.finishTime = 2.0f;
    r.fadeSplit = 0.5f;
    r.slashableEntering = false;
    // As the crew piece: the slash meets the piece where it is drawn.
    r.mirrorSlash = true;
    r.velocityFirst = true;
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

CutPiece::CutPiece(ActorManager* manager, Map* map, const PartedCutRecord& record)
    : CutPart(manager, map, partedRules()) {
    // Slow motion does not shorten it.
    enterTime_ = record.generation == 0 ? 0.5f : 0.1f;
    rollLimit_ = static_cast<float>((900 + gameRandom() % 201) * 0.001 * 1.7951958020513104);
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
        layerOf(record.layerPointsC, record.imageC, record.layerOffsetC, record.hasLayerC));
    start.layers.push_back(
        layerOf(record.layerPointsB, record.imageB, record.layerOffsetB, record.hasLayerB));
    start.layers.push_back(
        layerOf(record.layerPointsA, record.imageA, record.layerOffsetA, record.hasLayerA));
    start.slashStart = record.slashStart;
    start.slashEnd = record.slashEnd;
    start.chordStart = record.chordStart;
    start.chordEnd = record.chordEnd;
    start.firstSide = record.firstSide;
    const auto throwSpeed = static_cast<float>(12 + gameRandom() % 4);
    build(std::move(start), throwSpeed);
}

void CutPiece::handOver(const CutPartSide& side) {
    const CutLayer& c = layers_[kLayerC];
    const CutLayer& b = layers_[kLayerB];
    const CutLayer& a = layers_[kLayerA];
    PartedCutRecord record;
    record.origin = side.position;
    record.layerOffsetC = c.paintPosition;
    record.layerOffsetA = a.paintPosition;
    record.layerOffsetB = b.paintPosition;
    record.velocity = velocity_;
    record.rotation = rotation_;
    record.weight = weight_;
    record.totalArea = area_;
    record.facing = facing_;
    record.bodyPoints = side.outline;
    record.layerPointsC = side.layerPoints[kLayerC];
    record.layerPointsA = side.layerPoints[kLayerA];
    record.layerPointsB = side.layerPoints[kLayerB];
    record.imageC = c.image;
    record.imageA = a.image;
    record.imageB = b.image;
    record.hasLayerC = side.layerPresent[kLayerC];
    record.hasLayerA = side.layerPresent[kLayerA];
    record.hasLayerB = side.layerPresent[kLayerB];
    record.generation = generation_;
    record.slashStart = side.slashStart;
    record.slashEnd = side.slashEnd;
    record.chordStart = side.chordStart;
    record.chordEnd = side.chordEnd;
    record.firstSide = side.firstSide;
    record.type = type_;
    // A full pool leaves this piece out.
    actorManager_->spawnCutPiece(record);
}

}  // namespace vosk
