/*
 * Copies a hero's state between the hero and the two-player state of its world context.
 * publishWorldState appends one record per call and, for the second player's hero only, copies its
 * stroke into the match's partner points. applyWorldState finds the record carrying the hero's id
 * and either takes all of it or, when repairing, only the health, and then the second player's
 * hero reloads its stroke through readPartnerStroke. Stroke times travel as whole hundredths, so
 * 0.237 s is sent as 23 and read back as 0.23. When repairing, points whose y lies outside 0 to
 * 330 take a neighbour's position.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Stroke points at or above this y (or below 0) did not survive the trip from the host.
constexpr float kStrokeTop = 330;
// Stroke times are sent in hundredths of a second.
constexpr float kTimeScale = 100;

// The entry of the two-player state's list for a hero id, or null.
const WorldStateRecord* entryFor(const TwoPlayerState& match, int heroId) {
    // The count comes from the shared state, so it is clamped to the array's size: a negative
    // count reads nothing and a large one stops at the last record.
    const int count = std::clamp(match.worldStateCount_, 0, TwoPlayerState::kWorldStateRecords);
    for (int i = 0; i < count; ++i)
        if (match.worldState_[i].id == heroId)
            return &match.worldState_[i];
    // Entry 0 stands in, and is only used when its id matches.
    const WorldStateRecord& first = match.worldState_[0];
    // The loop has already looked at entry 0 whenever the count is positive, so this adds
    // something only when the count is 0 or below.
    return first.id == heroId ? &first : nullptr;
}

bool badPoint(const StrokePoint& p) {
    return p.y >= kStrokeTop || p.y < 0;
}

}  // namespace

// With repairStroke set, only the health is taken, and the second player's hero then mends its
// stroke. Without it, position, target, velocity, facing, rotation, stamina, health and state are
// all taken, and the stroke is read back unmended.
void Hero::applyWorldState(bool repairStroke) {
    const WorldStateRecord* entry = entryFor(context().twoPlayer(), identity_.heroId);
    if (repairStroke) {
        if (entry) {
            vitals_.health = static_cast<float>(entry->health);
            // A dead hero is put down only when it is not already down and stands on or below the
            // ground, so a hero still in the air keeps its state.
            if (vitals_.health <= 0 && phase_.state != kHeroDown &&
                motion_.position.y <= groundHeight())
                setState(kHeroDown);
        }
        if (identity_.heroId == kSecondPlayerHeroId)
            readPartnerStroke(true);
        return;
    }
    if (entry) {
        // A state the other device cannot have meant keeps the one we have.
        if (entry->state != phase_.state && entry->state >= 0 && entry->state < kHeroStateCount)
            setState(entry->state);
        motion_.position = Vec2<float>(entry->x, entry->y);
        motion_.runTarget = Vec2<float>(entry->targetX, entry->targetY);
        motion_.velocity = Vec2<float>(entry->velocityX, entry->velocityY);
        // Any nonzero facing is taken as 1, so the facing is always 0 or 1.
        motion_.facing = entry->facing == 0 ? 0 : 1;
        bodyNode_->rotation = entry->rotation;
        vitals_.stamina = static_cast<float>(entry->stamina);
        vitals_.health = static_cast<float>(entry->health);
        if (vitals_.health <= 0) {
            // This is measured before clearStroke, because firstCutPoint reads the stroke and
            // finds no cut point once it has been cleared.
            const bool cutting = isBusy(phase_.state) && firstCutPoint() >= 0;
            clearStroke();
            if (cutting)
                chooseAfterSlash();
            else if ((phase_.state >= kHeroRunning && phase_.state <= kHeroStanding) ||
                     phase_.state == kHeroSamuraiStandOff)
                setState(kHeroDown);
        }
    }
    if (identity_.heroId == kSecondPlayerHeroId)
        readPartnerStroke(false);
}

void Hero::readPartnerStroke(bool repair) {
    const TwoPlayerState& match = context().twoPlayer();
    // The partner's count is clamped to this hero's stroke capacity, so any points beyond it are
    // dropped.
    stroke_.pointCount = std::clamp(match.partnerStrokePointCount_, 0, kStrokeCapacity);
    for (int i = 0; i < stroke_.pointCount; ++i) {
        const PartnerStrokePoint& from = match.partnerStrokePoints_[i];
        StrokePoint& to = stroke_.points[static_cast<size_t>(i)];
        to.segment = from.segment;
        to.status = from.flag;
        to.x = from.x;
        to.y = from.y;
        // An age of 23 becomes 0.23 s.
        to.time = static_cast<float>(from.age) / kTimeScale;
    }
    if (!repair)
        return;
    for (int i = 0; i < stroke_.pointCount; ++i) {
        StrokePoint& p = stroke_.points[static_cast<size_t>(i)];
        if (!badPoint(p))
            continue;
        // A bad point copies the point before it. If the first point is bad, it copies the second
        // point, and if it is the only point it is left as it is. Points are mended in order, so a
        // run of bad points after a good one all end up with that good point's position.
        const int from = i > 0 ? i - 1 : (stroke_.pointCount >= 2 ? 1 : -1);
        if (from < 0)
            continue;
        p.x = stroke_.points[static_cast<size_t>(from)].x;
        p.y = stroke_.points[static_cast<size_t>(from)].y;
    }
}

// The record is written only when appendWorldStateRecord returns one. The stroke is sent only by
// the second player's hero, and it is sent even when no record was available.
void Hero::publishWorldState() {
    TwoPlayerState& match = context().twoPlayer();
    // A full frame takes no record, and says so once, as for every record.
    if (WorldStateRecord* r = match.appendWorldStateRecord()) {
        r->id = identity_.heroId;
        r->kind = -1;
        r->x = motion_.position.x;
        r->y = motion_.position.y;
        r->targetX = motion_.runTarget.x;
        r->targetY = motion_.runTarget.y;
        r->velocityX = motion_.velocity.x;
        r->velocityY = motion_.velocity.y;
        r->facing = motion_.facing;
        r->state = phase_.state;
        r->rotation = bodyNode_->rotation;
        // Health and stamina are truncated to whole numbers, so 99.7 is sent as 99.
        r->health = static_cast<int>(vitals_.health);
        r->stamina = static_cast<int>(vitals_.stamina);
    }
    if (identity_.heroId != kSecondPlayerHeroId)
        return;
    // The count is clamped to the shared array's size and written before the points. Points past
    // that limit are not sent.
    const int count = std::clamp(stroke_.pointCount, 0, TwoPlayerState::kStrokePoints);
    match.partnerStrokePointCount_ = count;
    for (int i = 0; i < count; ++i) {
        const StrokePoint& from = stroke_.points[static_cast<size_t>(i)];
        PartnerStrokePoint& to = match.partnerStrokePoints_[i];
        to.segment = from.segment;
        to.flag = from.status;
        to.x = from.x;
        to.y = from.y;
        // The time is truncated: 0.237 s becomes 23.
        to.age = static_cast<int>(from.time * kTimeScale);
    }
}

}  // namespace vosk
