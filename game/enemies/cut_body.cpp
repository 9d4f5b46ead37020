#include "game/enemies/cut_body.h"

#include <sstream>
#include <string>

#include "engine/core/log_message.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/body_cut_record.h"

namespace vosk {

namespace {

constexpr float kSinking = 0.02f;
// A piece of an enemy lies this long after its entrance before it fades.
constexpr float kLyingTime = 1.0f;
// A piece landing this soon after its entrance stops turning.
constexpr float kSpinKeptAfter = 0.1f;
constexpr float kSpinKept = 0.1f;

CutPart::Rules bodyRules() {
    CutPart::Rules r;
    r.finishTime = 2.0f;
    r.fadeSplit = 0.9f;
    r.mirrorSlash = true;
    r.spinFromSlash = true;
    return r;
}

// Light pieces fly at 30, heavier ones slower, from weight 13.33 on at a random 13 to 20.
float throwSpeed(GameRandom& random, float weight) {
    const float s = 200 / weight;
    if (s >= 30)
        return 30;
    if (s > 15)
        return s;
    return static_cast<float>(13 + random.next() % 8);
}

// "[12.5,-30]"; a negative zero is written 0.
std::string bracketed(const Vec2<float>& p) {
    std::ostringstream text;
    text << "[" << p.x + 0.0f << "," << p.y + 0.0f << "]";
    return text.str();
}

}  // namespace

CutBody::CutBody(ActorManager* manager, ActorPlace* map, const BodyCutRecord& record)
    : CutPart(manager, map, bodyRules()), isCutUp_(record.isCutUp) {
    enterTime_ = 0.1f;
    if (manager && manager->isSlowMotion())
        enterTime_ = 0.001f;
    CutPartStart start;
    start.position = record.position;
    start.velocity = record.velocity;
    start.rotation = record.rotation;
    start.weight = record.weight;
    start.totalArea = record.area;
    start.facing = record.facing;
    start.type = record.type;
    start.generation = record.generation;
    start.outline = record.cutPiece;
    start.layers.push_back(
        cutLayer(record.picturePiece, record.image, record.paintPosition, record.hasPicturePiece));
    start.slashStart = record.slashStart;
    start.slashEnd = record.slashEnd;
    start.chordStart = record.cutEntry;
    start.chordEnd = record.cutExit;
    start.firstSide = record.isCutUp;
    // Thrown at unit speed, then at the speed the piece's weight share gives.
    build(std::move(start), 1.0f);
    velocity_ = velocity_ * throwSpeed(context().random(), weight_);
    if (type_ != kHangmanPiece)
        return;
    // The hangman's lower piece never flies up from the first cut.
    if (generation_ == 1 && !isCutUp_ && velocity_.y > 0)
        velocity_.y = -velocity_.y;
    logHangmanPiece(record);
}

void CutBody::logHangmanPiece(const BodyCutRecord& record) const {
    LogMessage(LOG_ERROR) << "rotationCenter_: " << bracketed(rotationCenter_)
                          << " bodyTranslate_: " << bracketed(layers_[kPicture].translate)
                          << " bodyPaintPosition_: " << bracketed(layers_[kPicture].paintPosition)
                          << " _enemyConfig.isCutUp_: " << (record.isCutUp ? 1 : 0);
}

void CutBody::stepActive(float f) {
    if (!hangs())
        CutPart::stepActive(f);
    else if (stateTimer_ >= kHangTime)
        setState(kFinishing);
}

void CutBody::stepFinishing(float f) {
    // Sinking, the picture turns about its own origin: its place is no longer followed.
    if (hangs())
        return;
    position_ += velocity_ * f;
    velocity_ += gravity_ * (f * kSinking);
    rotation_ += f * spin_;
}

void CutBody::keepInView(float) {
    if (state_ != kActive)
        return;
    if (grounded_ && velocity_.y <= 0) {
        velocity_ = Vec2<float>();
    } else {
        Vec2<float> lift;
        if (!touchesGround(lift) || velocity_.y > 0)
            return;
        velocity_ = Vec2<float>();
        position_ += lift;
        spin_ = stateTimer_ >= kSpinKeptAfter ? spin_ * kSpinKept : 0;
        if (!grounded_) {
            grounded_ = true;
            playLandingSound();
        }
    }
    // A piece of a piece fades as it lands; a piece of the enemy lies a while first.
    if (generation_ != 1 || stateTimer_ > kLyingTime)
        setState(kFinishing);
}

void CutBody::handOver(const CutPartSide& side) {
    const CutLayer& picture = layers_[kPicture];
    BodyCutRecord record;
    record.position = side.position;
    record.paintPosition = picture.paintPosition;
    record.velocity = velocity_;
    record.rotation = rotation_;
    record.weight = weight_;
    record.area = area_;
    record.facing = facing_;
    record.cutPiece = side.outline;
    record.picturePiece = side.layerPoints[kPicture];
    record.image = picture.image;
    record.hasPicturePiece = side.layerPresent[kPicture];
    record.generation = generation_;
    record.slashStart = side.slashStart;
    record.slashEnd = side.slashEnd;
    record.cutEntry = side.chordStart;
    record.cutExit = side.chordEnd;
    // A second cut's first side is the upper one.
    record.isCutUp = side.firstSide;
    record.type = type_;
    // A full pool leaves this piece out.
    actorManager_->spawnCutBody(record);
}

}  // namespace vosk
