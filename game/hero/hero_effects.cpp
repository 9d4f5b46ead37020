/*
 * Spawns the hero's spray particles each frame. spawnEffects chooses the sources from the state,
 * the phase time and the power timers. Each source emits through spawnSideParticle into the map's
 * Spray effect. Randomness comes from the context's GameRandom, reduced modulo n by draw. Burning
 * and afterimage particles follow the path from previousPosition to position, so they cover only
 * what the hero moved since previousPosition was last set.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kParticles = 30;
// When the frame rate is 60 or more, each source emits 15 particles per frame instead of 30,
// keeping the rate per second about the same.
constexpr int kParticlesAtHighRate = 15;
constexpr float kHighFrameRate = 60;
constexpr float kGatheringTime = 0.2f;
constexpr float kAfterimageStep = 2;
// Afterimage offsets along the body, before rotation and mirroring.
constexpr float kAfterimageOffsets[5][2] = {{5, 12}, {0, 6}, {-5, 0}, {-10, -6}, {-15, -12}};

// Returns next() % n; n must not be zero.
long draw(GameRandom& random, long n) {
    return random.next() % n;
}

// A unit vector at degrees from straight up, clockwise.
Vec2<float> fromUp(float degrees) {
    const float r = degrees * kDegreesToRadians;
    // Example: 0 degrees gives (0, 1) and 90 degrees gives (1, 0).
    return Vec2<float>(std::sin(r), std::cos(r));
}

}  // namespace

int Hero::particlesPerFrame() const {
    return context().fps() >= kHighFrameRate ? kParticlesAtHighRate : kParticles;
}

void Hero::spawnSideParticle(const Vec2<float>& at, const Vec2<float>& velocity, float first,
                             float second, int kind) {
    EffectSpawn e;
    e.position = at;
    e.vector = velocity;
    e.scale = first;
    e.secondScale = second;
    e.kind = kind;
    map_->spawnEffect(EffectKind::Spray, e);
}

void Hero::spawnEffects() {
    // Gathering sparks appear only in the first 0.2 seconds of GestureBegin.
    if (phase_.state == kHeroGestureBegin && phase_.time < kGatheringTime)
        spawnGatheringParticles();
    // Both power timers can run in the same frame, which doubles the flames, one set of kind 0 and
    // one of kind 3.
    if (powers_.effectTimerA > 0)
        spawnBurningParticles(0);
    if (powers_.effectTimerB > 0)
        spawnBurningParticles(3);
    if (powers_.timers[1] > 0)
        spawnAfterimages();
}

// Sparks drawn in toward the hero while a power gesture begins.
void Hero::spawnGatheringParticles() {
    for (int i = particlesPerFrame(); i > 0; --i) {
        const Vec2<float> direction =
            fromUp(static_cast<float>(draw(context().random(), 171) - 85));
        const float distance =
            80.0f * static_cast<float>(60 + draw(context().random(), 61)) / 100.0f;
        const float speed = 4.0f * static_cast<float>(80 + draw(context().random(), 41)) / 100.0f;
        // The negated speed, 3.2 to 4.8, sends each spark back toward the hero.
        spawnSideParticle(motion_.position + direction * distance, direction * -speed, 0.5f, 0.8f,
                          2);
    }
}

// Flames rising from the strip the hero crossed this frame, in hundredths of a unit.
void Hero::spawnBurningParticles(int kind) {
    // Coordinates are scaled to hundredths so that draw can pick positions as whole numbers.
    const long x0 =
        static_cast<long>(std::min(motion_.previousPosition.x, motion_.position.x) * 100);
    const long x1 =
        static_cast<long>(std::max(motion_.previousPosition.x, motion_.position.x) * 100);
    const long y0 =
        static_cast<long>(std::min(motion_.previousPosition.y, motion_.position.y) * 100);
    const long y1 =
        static_cast<long>(std::max(motion_.previousPosition.y, motion_.position.y) * 100);
    for (int i = particlesPerFrame(); i > 0; --i) {
        // x ranges from x0 - 15 to x1 + 15 hundredths, which is 0.15 units past each end of the
        // strip.
        const float px =
            static_cast<float>(draw(context().random(), x1 - x0 + 31) + x0 - 15) / 100.0f;
        // y ranges from the strip's bottom up to 40 units above its top.
        const float py = static_cast<float>(draw(context().random(), y1 - y0 + 4001) + y0) / 100.0f;
        const Vec2<float> direction =
            fromUp(static_cast<float>(draw(context().random(), 171) - 85));
        const float speed = 2.9f * static_cast<float>(80 + draw(context().random(), 41)) / 100.0f;
        spawnSideParticle(Vec2<float>(px, py), direction * speed, 0.5f, 0.8f, kind);
    }
}

// Still copies of the body's outline along the move, five every two units.
void Hero::spawnAfterimages() {
    const Vec2<float> moved = motion_.position - motion_.previousPosition;
    const float distance = heroLength(moved);
    // Without movement there are no afterimages, and this return also avoids dividing by zero
    // below.
    if (distance <= 0)
        return;
    const Vec2<float> direction = moved * (1.0f / distance);
    // Example: a move of 7 units gives 3 samples, at 0, 2 and 4 units along the path; a move
    // shorter than 2 still gives one sample.
    const int samples = std::max(1, static_cast<int>(distance / kAfterimageStep));
    const float r = bodyNode_->rotation * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    const float mirror = motion_.facing == 0 ? -1.0f : 1.0f;
    for (int i = 0; i < samples; ++i) {
        const Vec2<float> at = motion_.previousPosition +
                               direction * (kAfterimageStep * static_cast<float>(i)) +
                               Vec2<float>(0, 20);
        for (const auto& o : kAfterimageOffsets) {
            // Each offset is rotated by the body's rotation, then its x is mirrored when the hero
            // faces left.
            const Vec2<float> turned((o[0] * c + o[1] * s) * mirror, -o[0] * s + o[1] * c);
            // These particles have zero velocity, so they stay where they are spawned.
            spawnSideParticle(at + turned, Vec2<float>(), 0.2f, 1.0f, 2);
        }
    }
}

}  // namespace vosk
