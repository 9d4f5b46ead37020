// The five powers: what a recognised gesture fires, and each power's frames.
#include <algorithm>

#include "engine/scene/animation_control.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/hero/power_slots.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

enum EffectClip : int { kWindClip = 0, kWaterFallClip = 11, kWaterHitClip = 12 };
constexpr float kWaterStart = 400;
constexpr float kWaterFloor = 100;
constexpr float kWaterSpeed = 420;
constexpr float kLeapHeight = 250;
constexpr float kFallHeight = 200;
// The step time of EARTH and FIRE doubles as a marker: below this the leap is still to come,
// at kTopReached the hero has turned to fall.
constexpr float kBeforeTop = 50;
constexpr float kTopReached = 100;
constexpr float kTutorialEarthTime = 60000;
constexpr float kFireShake = 1.0f;

}  // namespace

float Hero::powerDuration(int profileSlot) const {
    if (profileSlot < 0 || profileSlot >= GameTables::kPowers)
        return 0;
    const WorldContext& world = context();
    // The save file's levels are clamped when it loads; a level set later is clamped here.
    const int level = std::clamp(world.profile().upgrades.powerLevel[profileSlot], 0,
                                 GameTables::kPowerPriceLevels - 1);
    return world.tables().powerPrices[profileSlot][level].value;
}

bool Hero::awaitsPowerGesture() {
    return phase_.state == kHeroGesture && powers_.code == kPowerNone && vitals_.health > 0;
}

void Hero::finishPowerGesture(int gestureCode, bool success) {
    // A hero knocked out of its gesture keeps its state and its charge.
    if (!awaitsPowerGesture())
        return;
    if (success)
        activatePowerOfGesture(gestureCode);
    else
        setState(kHeroPowerDone);
}

void Hero::activatePowerOfGesture(int gestureCode) {
    const PowerSlot* power = powerOfGesture(gestureCode);
    if (!power)
        return;
    // Every slot charges together and the gesture reads slot 0: that is the charge spent.
    context().profile().usePowerCharge(0, 0);
    activatePower(power->powerCode);
}

void Hero::activatePower(int code) {
    if (code < kPowerNone || code > kPowerFire)
        return;
    powers_.code = code;
    powers_.stepTime = 0;
    powers_.origin = motion_.position;
    clearStroke();
    const PowerSlot* power = powerSlotOf(code);
    switch (code) {
        case kPowerWind:
            playWindSound();
            powers_.timers[0] = powerDuration(power->profileSlot);
            setState(kHeroPowerDone);
            effectQueue_->clear();
            playEffectClip(kWindClip, true);
            break;
        case kPowerFury:
            playPowerShout();
            powers_.timers[1] = powerDuration(power->profileSlot);
            updatePowerSound();
            setState(kHeroPowerDone);
            break;
        case kPowerWater:
            // The hero keeps its gesture state until the strike is over.
            motion_.strikePosition =
                Vec2<float>(motion_.position.x, motion_.position.y + kWaterStart);
            effectQueue_->clear();
            playEffectClip(kWaterFallClip, true);
            break;
        case kPowerEarth:
            playPowerShout();
            ++score_.earthUses;
            clearStroke();
            setState(kHeroPowerDone);
            break;
        case kPowerFire:
            playPowerShout();
            context().profile().achievements.fireKills = 0;
            clearStroke();
            setState(kHeroPowerDone);
            map_->shakeMedium();
            break;
        default:
            setState(kHeroPowerDone);
            break;
    }
}

void Hero::updatePower(float dt) {
    powers_.stepTime += dt;
    switch (powers_.code) {
        case kPowerWind: {
            const AnimationControl clip(effectNode_.get());
            if (clip.time() >= clip.length()) {
                effectQueue_->clear();
                powers_.code = kPowerNone;
            }
            break;
        }
        case kPowerFury:
            powers_.code = kPowerNone;
            break;
        case kPowerWater:
            updateWaterStrike(dt);
            break;
        case kPowerEarth:
        case kPowerFire:
            updateLeapingPower();
            break;
        default:
            break;
    }
}

// The strike falls to y = 100 wherever the ground is, bursts, and the healing starts when the
// burst is over.
void Hero::updateWaterStrike(float dt) {
    clearStroke();
    if (motion_.strikePosition.y > kWaterFloor) {
        motion_.strikePosition.y -= kWaterSpeed * dt;
        if (motion_.strikePosition.y <= kWaterFloor) {
            playWaterSound();
            motion_.strikePosition.y = kWaterFloor;
            effectQueue_->clear();
            playEffectClip(kWaterHitClip, false);
        }
        return;
    }
    const AnimationControl clip(effectNode_.get());
    if (clip.time() >= clip.length()) {
        effectQueue_->clear();
        setState(kHeroPowerDone);
        powers_.code = kPowerNone;
        powers_.timers[2] = powerDuration(powerSlotOf(kPowerWater)->profileSlot);
    }
}

// EARTH and FIRE: the hero leaps from standing, turns to fall 200 above the ground and strikes
// when it stands again. Knocked out of the leap, it keeps the power until it stands.
void Hero::updateLeapingPower() {
    clearStroke();
    const float ground = groundHeight();
    const bool fire = powers_.code == kPowerFire;
    // In the samurai duel a hero that stands is put into the stand-off before this step runs,
    // so the stand-off counts as standing: else the leap and its strike would never come and
    // the power would hold its code for the rest of the level.
    const bool standing = phase_.state == kHeroStanding || phase_.state == kHeroSamuraiStandOff;
    if (powers_.stepTime < kBeforeTop && standing) {
        stroke_.start = motion_.runTarget =
            Vec2<float>(motion_.position.x, motion_.position.y + kLeapHeight);
        setState(kHeroLeap);
    }
    if (phase_.state != kHeroFallAfterSlash && motion_.position.y >= ground + kFallHeight) {
        stroke_.start = motion_.runTarget = Vec2<float>(motion_.runTarget.x, ground);
        powers_.stepTime = kTopReached;
        setState(kHeroFallAfterSlash);
    }
    if (powers_.stepTime > kBeforeTop && standing) {
        playLandingSound();
        if (fire) {
            playFireSound();
            map_->shake(kFireShake);
            map_->broadcastPowerStrike(motion_.position);
            effectQueue_->clear();
        } else {
            playEarthSound();
            const float duration = inLessons()
                                       ? kTutorialEarthTime
                                       : powerDuration(powerSlotOf(kPowerEarth)->profileSlot);
            powers_.timers[3] = duration;
            map_->shake(duration);
            map_->broadcastPowerEffect(duration);
        }
        powers_.code = kPowerNone;
    }
    if (fire)
        map_->shakeMedium();
}

}  // namespace vosk
