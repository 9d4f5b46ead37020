#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "game/hero/hero_state.h"

namespace vosk {

// One point of the stroke the player drew for a hero.
struct StrokePoint {
    int segment = 0;  // all points of one drag share it
    int index = 0;    // position within the segment
    int status = 0;   // 0 drawn (segment still short), 1 to be slashed, 2 done
    float length = 0;
    float x = 0, y = 0;
    float time = 0;  // the stroke time when the point was added
    float age = 0;
};

// A point where a slash crossed the hero's outline.
struct HeroSlashPoint {
    Vec2<float> point;
    int flag = 0;
};

// A guide or gesture segment of the power-gesture and story overlays: a line the player's
// stroke must cut.
struct HeroSegment {
    Vec2<float> from, to;
    uint8_t hit = 0;       // 1 once a stroke piece crossed it; never back to 0
    int gestureClass = 0;  // gesture list: the class 0 to 4 of the power target; guides: unused
};

// A run of slashes: its length, the time since its last slash and how long it may pause, the
// bonus last paid and the level's longest run.
struct HeroCombo {
    int count = 0;
    float timer = 0;
    float timeLimit = 4.0f;
    int bonus = 0;
    int best = 0;
};

// The flash of a hit: the time left, its length and its colour.
struct HeroFlash {
    float time = 0;
    float length = 0;
    Rgba colour{0, 0, 0, 255};
};

// Health and stamina, their upgrade levels and what the stroke costs.
struct HeroVitals {
    int healthLevel = 0;
    float maxHealth = 0;
    float topMaxHealth = 1;
    float health = 0;
    HeroFlash hitFlash;
    float knockBackLength = 2.0f;
    // Hit at least once this run (the unwounded survival feats).
    bool hurt = false;
    float regenerationShare = 0;
    int staminaLevel = 0;
    float maxStamina = 0;
    float stamina = 0;
    float topStamina = 1;
    float strokeCostFactor = 1;
    float staminaPerSecond = 0;
    float staminaPerUnit = 0;
    float strokeStartCost = 0;
    float minimumStrokeStamina = 0;
    float minimumSegmentLength = 0;
};

// Where the hero is and how it moves, in map units and units per tick; the speeds of the
// frame; the boxes and anchors drawing and hits use.
struct HeroMotion {
    Vec2<float> position;
    Vec2<float> previousPosition;
    Vec2<float> velocity;
    Vec2<float> previousVelocity;
    Vec2<float> hitAcceleration{0, -1};
    int facing = 1;  // 0 left, 1 right
    Vec2<float> runAcceleration;
    Vec2<float> braking{-2, 0};
    Vec2<float> runConstants;
    float runSpeed = 0;
    float halfRunSpeed = 0;
    float jumpSpeed = 0;
    float jumpHeight = 0;
    float slashSpeed = 0;
    Vec2<float> runTarget;
    Vec2<float> dashTarget;
    // Where the WATER strike falls.
    Vec2<float> strikePosition;
    Vec2<float> drawOffset;
    Vec2<float> effectAnchor;
    Vec2<float> bodyOffset;
    float bodyWidth = 0;
    Rect<float> hitBox;
    Rect<float> previousHitBox;
    // Where the WIND clip is drawn from the effect anchor (higher for the samurai hero).
    Vec2<float> windEffectOffset{0, 15};
};

// The stroke the player draws and the slash along it: its points and clocks, the blade's
// progress, the overlays' guide and gesture lines and the points where a slash crossed the hero.
struct HeroStroke {
    std::vector<StrokePoint> points;
    float pointInterval = 0.1f;
    float pointTimer = 0;
    float length = 0;
    float time = 0;
    float timeLimit = 0;
    float tapTimer = 0;
    int pointCount = 0;
    int pointCapacity = 1000;  // Hero::kStrokeCapacity
    bool active = false;
    int segmentCount = 0;
    int slashCountLimit = 0;
    // The screen a stroke point must lie in.
    Rect<float> viewRect;
    Vec2<float> start;
    float slashProgress = 0;
    float segmentEnd = 0;
    std::vector<HeroSegment> guideSegments;
    std::vector<HeroSegment> gestureSegments;
    HeroSlashPoint slashEntry;
    HeroSlashPoint slashExit;
    bool fingerDown[2] = {false, false};
};

// The running power and the timers of the powers and effects.
struct HeroPowers {
    int code = kPowerNone;
    float stepTime = 0;
    // WIND, FURY, WATER, EARTH.
    std::array<float, 4> timers{};
    Vec2<float> origin;
    float effectTimerA = 0;
    float effectTimerB = 0;
};

// The state machine's place: the state, the two before it, the time in it; the frozen flag and
// the clocks of the run.
struct HeroPhase {
    int state = kHeroStanding;
    int previous = kHeroStanding;
    int older = kHeroStanding;
    float time = 0;
    bool frozen = false;
    int frameCount = 0;
    float survivalTime = 0;
};

// What the hero scored this level.
struct HeroScore {
    HeroCombo combo;
    int killCount = 0;
    int xpOrbs = 0;
    int healthOrbs = 0;
    int earthUses = 0;
};

// Who the hero is: its outfit, its id and the id its slashes carry.
struct HeroIdentity {
    int skin = 0;
    int heroId = kFirstPlayerHeroId;
    int slashId = 0;
};

}  // namespace vosk
