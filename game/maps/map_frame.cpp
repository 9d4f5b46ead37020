// The map's frame: one update in a fixed order and the scene drawn back to front.

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/node.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/enemies/actor_pool.h"
#include "game/hero/hero_manager.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map.h"
#include "game/maps/orb_pool.h"

namespace vosk {

namespace {

// In slow motion the scene advances at one hundredth of real time: a frame of 1/30 s moves the
// world about 0.00033 s. Timers that take the plain dt still run at full speed.
constexpr float kSlowMotion = 0.01f;

}  // namespace

// The colour is written only when the override is on, so turning it off leaves the last colour in
// the context.
void Map::overrideSprites(bool on, const Rgba& colour) {
    context_->overrideSpriteColour() = on;
    if (on)
        context_->spriteColour() = colour;
}

void Map::updateTimers(float dt) {
    // The level moves toward the target at dimSpeed_ per second and is clamped so it never
    // overshoots. For example, 0.9 plus a step of 0.2 would be 1.1 and is held at 1.
    dimTarget_ = heroManager_ && heroManager_->sceneDimLevel() > 0 ? 1.0f : 0.0f;
    if (dimLevel_ < dimTarget_) {
        dimLevel_ += dimSpeed_ * dt;
        if (dimLevel_ > dimTarget_)
            dimLevel_ = dimTarget_;
    } else if (dimLevel_ > dimTarget_) {
        dimLevel_ -= dimSpeed_ * dt;
        if (dimLevel_ < dimTarget_)
            dimLevel_ = dimTarget_;
    }
    updateShakeTimers(dt);
    // The banner clock has no floor and keeps falling below zero once the banner's time is up.
    bannerTime_ -= dt;
}

void Map::updateShakeTimers(float dt) {
    // The shakes count down in real time, so they last as long in slow motion as at normal speed.
    shakeMediumTime_ -= dt;
    shakeSmallTime_ -= dt;
    shakeStrongTime_ -= dt;
}

// Heroes and orbs take real time only, while actors and effects also receive the scaled scene
// time.
void Map::updateWorld(float dt, float scene) {
    if (heroManager_)
        heroManager_->updateHeroes(dt);
    if (actorManager_)
        actorManager_->update(dt, scene);
    if (healthOrbs_)
        healthOrbs_->update(dt);
    if (xpOrbs_)
        xpOrbs_->update(dt);
    if (effectPool_)
        effectPool_->update(dt, scene);
}

void Map::collectOrbs() {
    if (!heroManager_)
        return;
    // This runs after updateWorld, so orbs are taken at the hero's position for this frame.
    const Vec2<float> p = heroManager_->heroPosition();
    if (healthOrbs_)
        heroManager_->addHealthOrbs(healthOrbs_->collect(p));
    if (xpOrbs_)
        heroManager_->addXpOrbs(xpOrbs_->collect(p));
}

void Map::update(float dt) {
    updateTimers(dt);
    const float scene = isSlowMotionState() ? dt * kSlowMotion : dt;
    updateLayers(scene);
    updatePlace(scene);
    // While the controlled hero has no health left no wave advances and nobody spawns.
    if (heroManager_ && heroManager_->healthRatio() > 0)
        updateWaves(scene);
    updateWorld(dt, scene);
    collectOrbs();
    updateHint(dt);

    Profile& p = context_->profile();
    const GameMode mode = p.play.gameMode;
    // Challenge and two-player levels never move to the next arena when the hero exits.
    if (heroManager_ && heroManager_->isHeroInExitState() && mode != GameMode::Challenge &&
        mode != GameMode::TwoPlayerLevel)
        goToNextArena();
    if (mode == GameMode::Tower && heroManager_ && heroManager_->isHeroUnavailable())
        p.tower.heroDown = true;
    // The profile's level is rewritten every frame; level 5 in its arena 2 is stored as 7.
    p.play.level = levelNumber_ + currentArena_;
}

void Map::updateTwoPlayer(float dt) {
    // Unlike update, this does not call updateTimers, so the dim level and the banner clock stay
    // still in two-player play.
    updateShakeTimers(dt);
    const float scene = isSlowMotionState() ? dt * kSlowMotion : dt;
    updateLayers(scene);
    updatePlace(scene);
    // Every frame, whatever the heroes' health: the partner may still be fighting. A held
    // first wave comes once the players have had their time to start.
    if (startWavesHold_ > 0) {
        // The hold counts down in scene time. The frame it reaches zero loads the waves once, and
        // that frame runs no updateWaves.
        startWavesHold_ -= scene;
        if (startWavesHold_ <= 0) {
            startWavesHold_ = 0;
            loadArenaWaves(levelNumber_);
        }
    } else {
        updateWaves(scene);
    }
    updateWorld(dt, scene);
    collectOrbs();
    // A landed hero waits for the ship cargo's story panels to close; without the hint's
    // clock it would wait for ever.
    if (place().heroesFlyIn)
        updateHint(dt);
    // The actors replayed the received frames in their update; they are spent.
    context_->twoPlayer().clearFrameQueue();
}

void Map::draw(const Vec2<float>& offset, const Rect<float>& rect, const Transform& transform) {
    drawBackLayers(offset, rect, transform);
    if (actorManager_)
        actorManager_->drawEntering(offset, rect, transform);
    overrideSprites(false);
    drawMiddleLayers(offset, rect, transform);

    // Two-player mode gives alpha 0, so it never dims. Otherwise a dim level of 0.5 draws black at
    // alpha 50 of 255.
    const int alpha = dimAlpha();
    if (alpha > 0 && dimLevel_ > 0 && dimNode_ && dimQuad_) {
        overrideSprites(false);
        dimQuad_->color = Rgba(0, 0, 0, static_cast<uint8_t>(static_cast<int>(dimLevel_ * alpha)));
        dimNode_->drawAt(transform, {0, 0});
    }

    overrideSprites(false);
    if (actorManager_)
        actorManager_->drawShadows(offset, rect, transform);
    if (heroManager_)
        heroManager_->drawShadows(offset, rect, transform);

    // The stage colour tints actors, heroes, orbs, effects and trails, and is switched off before
    // the front layers.
    overrideSprites(true, stageColor());
    if (actorManager_)
        actorManager_->draw(offset, rect, transform);
    if (heroManager_)
        heroManager_->drawHeroes(offset, rect, transform);

    if (healthOrbs_)
        healthOrbs_->draw(offset, transform);
    if (xpOrbs_)
        xpOrbs_->draw(offset, transform);
    if (effectPool_)
        effectPool_->draw(offset, rect, transform);
    drawOverEffects(offset, rect, transform);
    if (heroManager_)
        heroManager_->drawTrails(offset, rect, transform);

    overrideSprites(false);
    drawFrontLayers(offset, rect, transform);
    drawOverlay(offset, rect, transform);
    // This clears the override so nothing drawn after the map inherits the tint.
    overrideSprites(false);
}

int Map::dimAlpha() {
    return isTwoPlayerMode(context_->profile().play.gameMode) ? 0 : 100;
}

void Map::drawOverlay(const Vec2<float>& offset, const Rect<float>& rect,
                      const Transform& transform) {
    drawHint(offset, rect, transform);
    // The tablet bar is drawn last, untinted, and only when the context reports a tablet.
    if (tabletBarNode_ && context_->onTablet()) {
        overrideSprites(false);
        tabletBarNode_->drawAt(transform, {0, 0});
    }
}

}  // namespace vosk
