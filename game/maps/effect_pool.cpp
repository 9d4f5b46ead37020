/*
 * Holds a map's short-lived effects: up to 100 polymorphic entries plus four fixed particle lists
 * for debris, spray and two kinds of petal. Each spawn takes the lowest free slot of its array and
 * fills it. update() advances the entries and frees each finished one in the same pass, then moves
 * each list with its own rules. draw() sends each list to the render engine as batched quads, one
 * element per list or spray kind, and draws the entries between them. Every buffer and clip is
 * made in the constructor.
 */
#include "game/maps/effect_pool.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/blend_mode.h"
#include "engine/scene/animation.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_batch.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/maps/effect.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Maps are made on the loading thread and read by memory reports on the main thread.
std::atomic<size_t> liveEffectPoolBytes{0};

// The fades are in seconds, the length of a particle's settled phase; the debris alpha is out of
// 255.
constexpr uint16_t kPictureFolder = pack::kPicturesFolder;
constexpr float kDebrisFade = 1.0f;
constexpr float kSprayFade = 0.01f;
constexpr float kPetalFade = 0.1f;
constexpr uint8_t kDebrisAlpha = 155;

// Blend factors by their index: ONE, ONE_MINUS_DST_COLOR.
constexpr int kOne = 1;
// These are only indices handed to vre::BlendMode::get, which takes the source factor first.
constexpr int kOneMinusDstColour = 3;

// The clip of each animated kind, {folder, res}.
constexpr uint16_t kEffects = pack::kEffectFolder, kDust = pack::kDustFolder;
// Indexed by animated kind. Kinds 8 and 9 do not follow the resource order: kind 8 plays entry 15
// and kind 9 plays entry 8.
constexpr res::Id kClips[EffectPool::kAnimatedKinds] = {
    {kEffects, 0}, {kEffects, 1},  {kEffects, 2}, {kEffects, 3},  {kEffects, 4},
    {kEffects, 5}, {kEffects, 6},  {kEffects, 7}, {kEffects, 15}, {kEffects, 8},
    {kEffects, 9}, {kEffects, 10}, {kDust, 8},    {kDust, 7}};

// The drawing offset of each animated kind; kinds 10 and 11 scale their direction instead.
constexpr float kOffsets[EffectPool::kAnimatedKinds][2] = {
    {0, 0},  {0, 40}, {0, 40}, {30, 5}, {30, 5}, {0, 0},  {0, 0},
    {0, 30}, {0, 30}, {0, 0},  {0, 0},  {0, 0},  {0, 75}, {0, 45}};

// A byte from a float, held inside 0..255; NaN gives 0.
uint8_t toByte(float v) {
    // Written as !(v > 0) so that NaN, which fails every comparison, is caught here with zero and
    // negatives. For example, 300 gives 255 and -5 gives 0.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : static_cast<uint8_t>(v);
}

// Steps of 0.03 s in dt.
float steps(float dt) {
    // The velocities are per 0.03 s step, so a 1/30 s frame moves about 1.11 steps and 0.06 s
    // moves 2.
    return static_cast<float>(static_cast<double>(dt) * (1.0 / 0.03));
}

// Gives an opaque white sprite, so each particle's colour comes from its quad colour. With a null
// blend the drawable keeps its own default blending.
std::unique_ptr<Node> spriteNode(uint16_t res, const vre::BlendMode* blend) {
    const Image image(res::Id(kPictureFolder, res));
    auto sprite = blend ? std::make_unique<SpriteDrawable>(image, Rgba(255, 255, 255, 255), blend)
                        : std::make_unique<SpriteDrawable>(image, Rgba(255, 255, 255, 255));
    return std::make_unique<Node>(std::move(sprite));
}

// The pool keeps its own copy of each loaded clip. It is null when no clip is loaded for the id,
// and the effect given it then ends at its first update.
std::shared_ptr<Animation> copyOf(res::Id id) {
    const auto shared = getAnimation(id);
    return shared ? std::make_shared<Animation>(*shared) : nullptr;
}

// A particle's quad, placed as the node would place its sprite, into the list's batch.
void drawParticle(SpriteBatch& batch, Node& node, const Particle& p, const EffectPool::Look& look,
                  const Vec2<float>& offset, const Transform& transform) {
    // The node is shared by every particle in a list, so its scale and rotation are overwritten
    // per particle just before its transform is taken.
    node.scaleX = p.scale;
    node.scaleY = look.scaleY;
    batch.add(node.transformAt(transform, {p.x + offset.x, p.y + offset.y}), look.colour);
}

// Relies on every particle node being built by spriteNode, whose drawable is a SpriteDrawable.
const SpriteDrawable& spriteOf(const Node& node) {
    return static_cast<const SpriteDrawable&>(*node.drawable);
}

// The alpha of a fading particle: full for the first half of its fade, then falling to 0.
uint8_t fadingAlpha(const Particle& p, float full) {
    // f runs from 1 down to 0 over the fade. With full 155 and fade 1: at time 0.25, f is 0.75 and
    // gives 155; at time 0.75, f is 0.25 and gives trunc(77.5) = 77. Past the fade, f goes
    // negative and toByte gives 0.
    const float f = 1 - p.time / p.fade;
    return f >= 0.5f ? toByte(full) : toByte(std::trunc(f * 2 * full));
}

}  // namespace

// The member initialisers size every particle list to its capacity once. Each slot is a default
// Particle in phase kFree.
EffectPool::EffectPool(ActorPlace& owner)
    : owner_(&owner),
      debrisNode_(spriteNode(142, nullptr)),
      debris_(kDebris),
      spray_(kSpray),
      petalNode1_(spriteNode(186, nullptr)),
      petals1_(kPetals),
      petalNode2_(spriteNode(187, nullptr)),
      petals2_(kPetals) {
    // Loads a clip for all 14 animated kinds, including kind 6, which spawn() never plays.
    for (int k = 0; k < kAnimatedKinds; ++k)
        animations_[static_cast<size_t>(k)] = copyOf(kClips[k]);
    // Spray kinds 0 and 3 use the inverting blend, kinds 1 and 2 add their colour, and kind 4
    // keeps the default.
    const vre::BlendMode* inverting = vre::BlendMode::get(kOneMinusDstColour, kOne);
    const vre::BlendMode* additive = vre::BlendMode::get(kOne, kOne);
    sprayNodes_[0] = spriteNode(183, inverting);
    sprayNodes_[1] = spriteNode(184, additive);
    sprayNodes_[2] = spriteNode(185, additive);
    sprayNodes_[3] = spriteNode(188, inverting);
    sprayNodes_[4] = spriteNode(203, nullptr);
    // The destructor subtracts storageBytes() again, so the two amounts must match. They do
    // because the lists are only indexed here and never resized, so their capacities stay fixed.
    liveEffectPoolBytes += storageBytes();
}

GameRandom& EffectPool::random() const {
    return owner_->context().random();
}

EffectPool::~EffectPool() {
    liveEffectPoolBytes -= storageBytes();
}

// Counts capacity rather than live particles, so the figure is the same whether the pool is empty
// or full.
size_t EffectPool::storageBytes() const {
    const size_t particles =
        debris_.capacity() + spray_.capacity() + petals1_.capacity() + petals2_.capacity();
    return sizeof(EffectPool) + particles * sizeof(Particle);
}

size_t EffectPool::liveBytes() {
    return liveEffectPoolBytes;
}

float EffectPool::groundHeight() {
    return owner_->groundHeight();
}

int EffectPool::freeSlot() {
    // When no slot is free, take() gives -1 and max(count_, 0) leaves count_ unchanged. Taking
    // slot 7 while count_ is 3 makes count_ 8, so update() and draw() reach it.
    const int slot = entrySlots_.take();
    count_ = std::max(count_, slot + 1);
    return slot;
}

Particle* EffectPool::startParticle(std::vector<Particle>& list, FreeSlots& slots,
                                    const EffectSpawn& params, float fade) {
    // Every field a spawn reads is reset here, because the slot may hold an older particle's
    // values. The caller sets scale and rotation afterwards.
    const int slot = slots.take();
    if (slot < 0)
        return nullptr;
    Particle* p = &list[static_cast<size_t>(slot)];
    p->time = 0;
    // The spawn's scale becomes the length of the flying phase. Spray is freed once it has flown
    // this long, and petals settle after it.
    p->flight = params.scale;
    p->fade = fade;
    p->x = params.position.x;
    p->y = params.position.y;
    p->offset[0] = params.extra[0];
    p->offset[1] = params.extra[1];
    p->vx = params.vector.x;
    p->vy = params.vector.y;
    p->phase = Particle::kFlying;
    return p;
}

bool EffectPool::spawnKind(int kind, const EffectSpawn& p) {
    // Only numbers 0 to 13 and the fountain go on to spawn(). Kinds 14 and 15 are refused here,
    // while kind 6 passes this filter and is refused inside spawn().
    const bool clip = kind >= 0 && kind < kAnimatedKinds;
    return (clip || kind == static_cast<int>(EffectKind::Fountain)) &&
           spawn(static_cast<EffectKind>(kind), p);
}

bool EffectPool::spawn(EffectKind kind, const EffectSpawn& p) {
    switch (kind) {
        // The named kinds go to their own spawners, and every other kind is treated as a clip
        // number. The range check keeps anything outside 0..13 from indexing kClips or kOffsets.
        case EffectKind::SlashStart:
            return false;
        case EffectKind::Debris:
            return spawnDebris(p);
        case EffectKind::Spray:
            return spawnSpray(p);
        case EffectKind::Fountain:
            return spawnFountain(p);
        case EffectKind::Petal:
            return spawnPetal(p);
        default: {
            const int clip = static_cast<int>(kind);
            return clip >= 0 && clip < kAnimatedKinds && spawnAnimated(clip, p);
        }
    }
}

bool EffectPool::spawnAnimated(int kind, const EffectSpawn& p) {
    const int slot = freeSlot();
    if (slot < 0)
        return false;
    // Works on a copy, so the caller's spawn keeps its own offset and direction.
    EffectSpawn params = p;
    params.kind = kind;
    params.extra[0] = kOffsets[kind][0];
    params.extra[1] = kOffsets[kind][1];
    // For kinds 10 and 11 the offset lies along the unit direction instead of coming from the
    // table. The direction (3, 4) becomes (0.6, 0.8); kind 10 then reaches 120 for an offset of
    // (-72, 96), and kind 11 reaches 70 for (-42, 56).
    if (kind == 10 || kind == 11) {
        // A zero direction (a cut whose chord collapsed) stays zero.
        const float length = std::hypot(params.vector.x, params.vector.y);
        if (length > 0)
            params.vector = {params.vector.x / length, params.vector.y / length};
        else
            params.vector = {0, 0};
        const float reach = kind == 10 ? 120.0f : 70.0f;
        params.extra[0] = -reach * params.vector.x;
        params.extra[1] = reach * params.vector.y;
    }
    // These kinds ignore the given angle and take a whole number of degrees from 0 to 360 from the
    // shared random source.
    if (kind == 5 || kind == 7 || kind == 8)
        params.angle = static_cast<float>(random().next() % 361);
    entries_[static_cast<size_t>(slot)] = std::make_unique<AnimatedEffect>(
        owner_->context(), params, animations_[static_cast<size_t>(kind)]);
    return true;
}

bool EffectPool::spawnFountain(const EffectSpawn& p) {
    const int slot = freeSlot();
    if (slot < 0)
        return false;
    entries_[static_cast<size_t>(slot)] = std::make_unique<FountainEffect>(this, p);
    return true;
}

bool EffectPool::spawnDebris(const EffectSpawn& p) {
    Particle* particle = startParticle(debris_, debrisSlots_, p, kDebrisFade);
    if (!particle)
        return false;
    // Gives a size from 0.2 to 1.0 in steps of 0.01; a random draw of 80 gives 1.0.
    particle->scale = static_cast<float>(random().next() % 81 + 20) * 0.01f;
    return true;
}

bool EffectPool::spawnSpray(const EffectSpawn& p) {
    Particle* particle = startParticle(spray_, spraySlots_, p, kSprayFade);
    if (!particle)
        return false;
    // The spray kind selects the node and blend it is drawn with, and kinds 2 and 4 skip the drift
    // in updateSpray(). Kind 4 takes any angle from 0 to 360, and other kinds take one from a
    // range 21 wide, shifted down by 10.
    particle->sprayKind = p.kind;
    particle->scale = p.secondScale;
    particle->rotation =
        static_cast<float>(p.kind == 4 ? random().next() % 361 : random().next() % 21 - 10);
    return true;
}

bool EffectPool::spawnPetal(const EffectSpawn& p) {
    // Draws 0 to 49 go to the first list and 50 to 100 to the second, so a draw of 0 picks list
    // one and 100 picks list two.
    const bool first = random().next() % 101 <= 49;
    Particle* particle = startParticle(first ? petals1_ : petals2_,
                                       first ? petalSlots1_ : petalSlots2_, p, kPetalFade);
    if (!particle)
        return false;
    // Only the first list's petals vary in size, from 0.4 to 1.0. The second list's are always
    // 1.0.
    particle->scale = first ? static_cast<float>(random().next() % 61 + 40) * 0.01f : 1.0f;
    particle->rotation = static_cast<float>(random().next() % 361);
    return true;
}

void EffectPool::update(float dt, float sceneDt) {
    // Tracks the highest slot still holding an entry, so that count_ can shrink after finished
    // entries at the top are removed.
    int last = -1;
    for (int i = 0; i < count_; ++i) {
        std::unique_ptr<Effect>& entry = entries_[static_cast<size_t>(i)];
        if (entry) {
            entry->update(dt);
            if (entry->isFinished()) {
                // Destroys a finished entry in the same update that finished it, and its slot is
                // free for the next spawn.
                entry.reset();
                entrySlots_.release(i);
            }
        }
        if (entry)
            last = i;
    }
    // With live entries at slots 0 and 5, count_ becomes 6; with none left it becomes 0.
    count_ = last + 1;
    updateDebris(sceneDt);
    updateSpray(dt);
    // On places without petals, both petal lists keep their state unchanged and are not drawn.
    if (owner_->place().petals) {
        updatePetals(petals1_, petalSlots1_, sceneDt);
        updatePetals(petals2_, petalSlots2_, sceneDt);
    }
}

void EffectPool::updateDebris(float sceneDt) {
    // Simple Euler steps, so the position moves by the old velocity before gravity (0, -1) per
    // step is added.
    const float k = steps(sceneDt);
    const float ground = groundHeight();
    for (Particle& p : debris_) {
        if (p.phase == Particle::kFree)
            continue;
        p.time += sceneDt;
        p.x += p.vx * k;
        p.y += p.vy * k;
        p.vx += gravity_.x * k;
        p.vy += gravity_.y * k;
        // A debris particle at or below ground has its velocity zeroed at the end of every frame.
        // Each following frame therefore moves it by zero, and it stays where it landed while it
        // fades.
        if (p.y <= ground) {
            p.vx = 0;
            p.vy = 0;
            if (p.phase == Particle::kFlying) {
                p.time = 0;
                p.phase = Particle::kSettled;
                // The skip means a particle landing this frame never passes the fade check in the
                // same frame, even with a fade of 0.
                continue;
            }
        }
        if (p.phase == Particle::kSettled && p.time >= p.fade) {
            p.time = 0;
            p.phase = Particle::kFree;
            // The slot index is recovered from the particle's address in the list's storage.
            debrisSlots_.release(static_cast<int>(&p - debris_.data()));
        }
    }
}

void EffectPool::updateSpray(float dt) {
    const float k = steps(dt);
    for (Particle& p : spray_) {
        if (p.phase == Particle::kFree)
            continue;
        p.time += dt;
        p.x += p.vx * k;
        p.y += p.vy * k;
        // Kinds 2 and 4 keep a straight line. The others gain 0.4 upward per step and lose 8% of
        // each velocity component per step.
        if (p.sprayKind != 2 && p.sprayKind != 4) {
            p.vy += 0.4f * k;
            p.vx -= p.vx * 0.08f * k;
            p.vy -= p.vy * 0.08f * k;
        }
        // A spray particle is freed as soon as its flight time is used up.
        if (p.phase == Particle::kFlying && p.time >= p.flight) {
            p.time = 0;
            p.phase = Particle::kFree;
            spraySlots_.release(static_cast<int>(&p - spray_.data()));
        } else if (p.phase == Particle::kSettled && p.time >= p.fade) {
            p.phase = Particle::kFree;
            spraySlots_.release(static_cast<int>(&p - spray_.data()));
        }
    }
}

void EffectPool::updatePetals(std::vector<Particle>& list, FreeSlots& slots, float sceneDt) {
    const float k = steps(sceneDt);
    for (Particle& p : list) {
        if (p.phase == Particle::kFree)
            continue;
        p.time += sceneDt;
        p.x += p.vx * k;
        p.y += p.vy * k;
        // Petals feel one fifth of the debris gravity.
        p.vx += gravity_.x * 0.2f * k;
        p.vy += gravity_.y * 0.2f * k;
        // While flying, each step adds a random gust, and the clamps then keep the motion
        // rightward at 1 to 4 per step and level or falling at 0 to 20.
        if (p.phase == Particle::kFlying) {
            p.vx += k * (static_cast<float>(random().next() % 101 - 50) * 0.01f);
            p.vy += k * (static_cast<float>(random().next() % 21) * 0.01f);
            p.vx = std::clamp(p.vx, 1.0f, 4.0f);
            p.vy = std::clamp(p.vy, -20.0f, 0.0f);
            // Leaving the bottom at y -20 or using up the flight time settles the petal. It keeps
            // moving while it fades over kPetalFade.
            if (p.y <= -20 || p.time >= p.flight) {
                p.time = 0;
                p.phase = Particle::kSettled;
            }
        } else if (p.time >= p.fade) {
            p.time = 0;
            p.phase = Particle::kFree;
            slots.release(static_cast<int>(&p - list.data()));
        }
    }
}

void EffectPool::draw(const Vec2<float>& offset, const Rect<float>& rect,
                      const Transform& transform) {
    drawDebris(offset, transform);
    drawSpray(offset, transform);
    // Goes from the highest slot down, so lower slots are drawn last and appear on top of higher
    // ones.
    for (int i = count_ - 1; i >= 0; --i)
        if (Effect* entry = entries_[static_cast<size_t>(i)].get())
            entry->draw(offset, rect, transform);
    if (owner_->place().petals) {
        drawPetals(petals1_, *petalNode1_, offset, transform);
        drawPetals(petals2_, *petalNode2_, offset, transform);
    }
    // AnimatedEffect tints through the context's override, so it is switched off here. Otherwise
    // the tint would stay on for whatever is drawn after the pool.
    owner_->context().overrideSpriteColour() = false;
}

EffectPool::Look EffectPool::debrisLook(const Particle& p) {
    // A settled particle also shrinks in height as it fades: with a fade of 1, at time 0.5 it is
    // drawn at half its scale.
    if (p.phase == Particle::kSettled)
        return {Rgba(255, 255, 255, fadingAlpha(p, kDebrisAlpha)), p.scale * (1 - p.time / p.fade)};
    return {Rgba(255, 255, 255, kDebrisAlpha), p.scale};
}

EffectPool::Look EffectPool::sprayLook(const Particle& p) {
    // Halfway through a one second flight, c is 0.5 and gives 127. With no flight at all, 0 / 0
    // makes c NaN, and both branches then give 0 through toByte.
    const float c = 1 - p.time / p.flight;
    // Kind 4 is black and stays opaque until the last tenth of its flight. It then drops steeply:
    // at c 0.05 the alpha is trunc(127.5) = 127.
    if (p.sprayKind == 4)
        return {Rgba(0, 0, 0, c > 0.1f ? 255 : toByte(std::trunc(c * 10 * 255))), p.scale};
    // The other kinds dim all four channels together, from 255 down to 0 over the flight.
    const uint8_t v = toByte(std::trunc(c * 255));
    return {Rgba(v, v, v, v), p.scale};
}

EffectPool::Look EffectPool::petalLook(const Particle& p) {
    // Flying petals are opaque, and settled ones use the same half-then-fall fade as debris.
    return {Rgba(255, 255, 255, p.phase == Particle::kFlying ? 255 : fadingAlpha(p, 255)), p.scale};
}

// Each list (and each spray kind) goes to the render engine as one element of all its quads,
// in list order: the picture of a sprite node drawn per particle, at a fraction of the cost.
void EffectPool::drawDebris(const Vec2<float>& offset, const Transform& transform) {
    // The batch is sized for the whole list so that every live debris particle fits in one
    // element.
    SpriteBatch batch(spriteOf(*debrisNode_), kDebris);
    for (const Particle& p : debris_) {
        if (p.phase != Particle::kFree)
            drawParticle(batch, *debrisNode_, p, debrisLook(p), offset, transform);
    }
    batch.submit();
}

void EffectPool::drawSpray(const Vec2<float>& offset, const Transform& transform) {
    // The fixed order keeps the two inverting kinds under the additive ones, with kind 4 drawn
    // last, whatever order the particles sit in the list.
    static constexpr int kOrder[kSprayKinds] = {0, 3, 1, 2, 4};
    for (int kind : kOrder) {
        Node& node = *sprayNodes_[static_cast<size_t>(kind)];
        SpriteBatch batch(spriteOf(node), kSpray);
        for (const Particle& p : spray_) {
            // Only flying spray is drawn. Each kind's pass walks the full list and picks out its
            // own particles.
            if (p.phase != Particle::kFlying || p.sprayKind != kind)
                continue;
            // The rotation is set on the shared node before drawParticle() takes its transform.
            node.rotation = p.rotation;
            drawParticle(batch, node, p, sprayLook(p), offset, transform);
        }
        batch.submit();
    }
}

void EffectPool::drawPetals(const std::vector<Particle>& list, Node& node,
                            const Vec2<float>& offset, const Transform& transform) {
    // Settled petals are drawn too, so their fade is visible.
    SpriteBatch batch(spriteOf(node), kPetals);
    for (const Particle& p : list) {
        if (p.phase == Particle::kFree)
            continue;
        node.rotation = p.rotation;
        drawParticle(batch, node, p, petalLook(p), offset, transform);
    }
    batch.submit();
}

}  // namespace vosk
