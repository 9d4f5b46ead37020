/*
 * Builds and sets up the player's hero. The constructor reads the profile and the tuning to pick
 * an outfit, start health, stamina, clips, nodes and loop sounds, then enters the first state. The
 * helpers below load the clip tables per skin, push clips onto the body and effect queues, read
 * outlines from the body composition's children, place the shadow, and play sound cues picked at
 * random from fixed id ranges. The constructor's order matters: initBase first (context, nodes,
 * queues), chooseSkin before setupClips and buildNodes, startStamina before initStroke (whose time
 * limit scales with the stamina share), and buildNodes before measureBody.
 */
#include "game/hero/hero.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/fast_inv_sqrt.h"
#include "engine/render/blend_mode.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "game/config/hero_movement_config.h"
#include "game/config/pack_numbers.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr uint16_t kSkin0Folder = pack::kHeroFolder;
constexpr uint16_t kSkin1Folder = pack::kSamuraiFolder;
constexpr uint16_t kBodyComposition = pack::kHeroBodyLayout;
constexpr uint16_t kEffectFolder = pack::kEffectFolder;
constexpr uint16_t kPicturesFolder = pack::kPicturesFolder;
// Picture ids for the three trail sprites; initStroke indexes this by trailSprites_ position, so
// it needs an entry per sprite.
constexpr uint16_t kTrailPictures[3] = {143, 180, 181};
constexpr uint16_t kHeroSounds = pack::kHeroSoundFolder;
constexpr uint16_t kSkin1Sounds = pack::kSamuraiSoundFolder;
constexpr uint16_t kPowerSounds = pack::kPowerSoundFolder;
constexpr uint16_t kUiSounds = pack::kInterfaceSoundFolder;
// Counts of cues preloaded by the constructor; the play helpers pick hero ids 0 to 23 and power
// ids 0 to 5, inside these ranges.
constexpr int kHeroSoundCount = 24;
constexpr int kPowerSoundCount = 6;
// Composition children: feet outline, target outline, x anchor.
constexpr int kFeetChild = 1;
constexpr int kTargetChild = 2;
constexpr int kAnchorChild = 3;
// Height above the ground at which the shadow's scale reaches 0: 100 above gives 0.75, 400 or more
// hides it.
constexpr float kShadowFade = 400;
// How far left the guest's hero is pushed before the host's state arrives.
constexpr float kGuestOffscreen = 10000;
// Challenge goals that start the hero with one health point.
constexpr int kGoalSurvive = 6;
constexpr int kGoalSamuraiSurvive = 14;

// A pick by remainder from the game's random stream: draw(r, 3) gives 0, 1 or 2 for a non-negative
// next(). Each call advances the stream.
long draw(GameRandom& random, long n) {
    return random.next() % n;
}

// The outline of a composition child's drawable at the identity transform. It is empty when the
// parent, the child or its drawable is missing, so feetOutline and targetOutline work without a
// composition.
Polygon childOutline(Node* parent, int key) {
    if (!parent)
        return Polygon();
    Node* child = parent->findChild(key);
    if (!child || !child->drawable)
        return Polygon();
    return child->drawable->outline(Transform{});
}

}  // namespace

// A zero vector returns 0 before fastSqrt is reached. For (3, 4) the square is 25 and the result
// is close to 5.
float heroLength(const Vec2<float>& v) {
    const float squared = dot(v, v);
    if (squared <= 0)
        return 0;
    return fastSqrt(squared);
}

// For example, (3, 4) toward length 10 gives about (6, 8).
Vec2<float> heroToward(const Vec2<float>& v, float length) {
    const float d = heroLength(v);
    return d > 0 ? v * (length / d) : Vec2<float>();
}

// Copies the identity and runs initBase alone: no clips, health, stamina or composition are set up
// here.
Hero::Hero(HeroManager* manager, HeroPlace* map, const HeroIdentity& identity)
    : identity_(identity) {
    initBase(manager, map);
}

// The map must not be null, since the context is taken from it. Each queue is bound to its own
// node, and the hit flash is opaque black until startHealth or takeFixedVitals sets the tuned
// colour.
void Hero::initBase(HeroManager* manager, HeroPlace* map) {
    map_ = map;
    manager_ = manager;
    context_ = &map->context();
    stroke_.viewRect = context().screenRect();
    bodyNode_ = std::make_unique<Node>(-1);
    bodyQueue_ = std::make_unique<AnimationQueue>(bodyNode_.get());
    effectNode_ = std::make_unique<Node>(-1);
    effectQueue_ = std::make_unique<AnimationQueue>(effectNode_.get());
    vitals_.hitFlash.colour = Rgba(0, 0, 0, 255);
    stroke_.slashEntry = HeroSlashPoint();
    stroke_.slashExit = HeroSlashPoint();
    score_.combo.count = 0;
    score_.combo.timer = 0;
    clips_.clear();
    effectClips_.clear();
    motion_.hitBox = motion_.previousHitBox = Rect<float>();
    motion_.dashTarget = Vec2<float>();
    runLoop_ = snd::Remote();
    powerLoop_ = snd::Remote();
}

Hero::Hero(HeroManager* manager, HeroPlace* map, const Vec2<float>& position, int slashId,
           int heroId) {
    initBase(manager, map);
    const WorldContext& world = context();
    Profile& profile = world.profile();

    identity_.heroId = heroId;
    // Goes before setupClips and buildNodes, which both pick their folder by the skin.
    chooseSkin();
    stroke_.segmentCount = 0;
    stroke_.slashCountLimit = 0;
    WorldSound& sound = world.sound();
    for (int i = 0; i < kHeroSoundCount; ++i)
        sound.preload(res::Id(kHeroSounds, static_cast<uint16_t>(i)));
    for (int i = 0; i < kPowerSoundCount; ++i)
        sound.preload(res::Id(kPowerSounds, static_cast<uint16_t>(i)));
    // Both loops start here once and are afterwards only paused and resumed by updateRunSound and
    // updatePowerSound.
    runLoop_ = sound.play(res::Id(kHeroSounds, 0), true, false);
    powerLoop_ = sound.play(res::Id(kPowerSounds, 3), true, false);

    // The profile's per-level kill counters start from zero with each new hero.
    profile.play.fireKills = 0;
    profile.play.bruteKills = 0;
    profile.play.monkeyKills = 0;
    profile.play.chiefKills = 0;
    profile.achievements.slashKills = 0;
    profile.achievements.fireKills = 0;

    stroke_.length = 0;
    stroke_.tapTimer = 0;
    phase_.frozen = false;
    powers_.effectTimerA = powers_.effectTimerB = 0;
    score_.killCount = score_.xpOrbs = score_.healthOrbs = score_.earthUses = 0;
    powers_.timers.fill(0);
    powers_.stepTime = 0;
    vitals_.hitFlash.time = 0;
    identity_.slashId = slashId;
    score_.combo.bonus = 0;

    // startHealth runs before the challenge check below, which overrides its health; startStamina
    // runs before initStroke, which reads the stamina share.
    startHealth();
    startStamina();
    // The current and both earlier states read standing, so anything looking back at the state
    // history sees no stale state.
    phase_.state = phase_.previous = phase_.older = kHeroStanding;

    setupClips();
    groundHeight();
    motion_.position = position;
    motion_.velocity = motion_.previousVelocity = Vec2<float>();
    motion_.hitAcceleration = Vec2<float>(0, -1);
    motion_.braking = Vec2<float>(-2, 0);
    // The guest's hero waits off screen until the host's state arrives.
    if (world.isGuest())
        motion_.position.x -= kGuestOffscreen;
    // The run target and previous position are set after the guest's shift, so the first frame
    // sees no motion.
    motion_.runTarget = motion_.previousPosition = motion_.position;
    readMovement();

    motion_.facing = 1;
    powers_.code = kPowerNone;
    initStroke();
    effectQueue_->clear();
    if (map_->place().heroesFlyIn) {
        setState(kHeroFlyIn);
    } else {
        setState(kHeroWalkIn);
        // The clock is just above 0 but below updateRunSound's 0.01 threshold, so the run loop
        // stays paused at the start of the walk-in.
        phase_.survivalTime = 0.001f;
        runLoop_.pause();
    }

    score_.combo.timeLimit = 4.0f;
    score_.combo.timer = 0;
    score_.combo.count = 0;
    buildNodes();

    // The index is checked against the table size. A survival goal sets health to 1 after
    // startHealth has filled it.
    if (profile.play.gameMode == GameMode::Challenge) {
        const int index = profile.play.challengeIndex;
        if (index >= 0 && index < GameTables::kChallenges) {
            const int goal = world.tables().challenges[index].goal;
            if (goal == kGoalSurvive || goal == kGoalSamuraiSurvive)
                vitals_.health = 1.0f;
        }
    }
    // Needs the composition from buildNodes, because the width comes from the target outline.
    measureBody();
}

// In two-player play the skin comes from the player slot of heroId. Otherwise the chosen skin is
// used only outside quest mode once globalLevelMax reaches the first arena table's entry count,
// else skin 0.
void Hero::chooseSkin() {
    const WorldContext& world = context();
    const Profile& profile = world.profile();
    if (world.isMultiplayer()) {
        identity_.skin = identity_.heroId == kSecondPlayerHeroId
                             ? profile.twoPlayer.secondPlayerSkin
                             : profile.twoPlayer.firstPlayerSkin;
    } else {
        const bool storyDone =
            profile.story.globalLevelMax >= world.tables().arenaTables[0].entryCount;
        identity_.skin =
            profile.play.gameMode != GameMode::Quest && storyDone ? profile.settings.heroSkin : 0;
    }
    // Only two outfits exist; anything else would leave the clip table empty.
    if (identity_.skin != 0 && identity_.skin != 1)
        identity_.skin = 0;
}

// The level comes from the two-player settings, is 0 in hardcore mode, and otherwise is the
// profile's upgrade. It is clamped to 0 to 3 before the table lookup.
void Hero::startHealth() {
    const WorldContext& world = context();
    Profile& profile = world.profile();
    const HeroConfig& config = world.configs().hero();
    const GameMode mode = profile.play.gameMode;
    const int level = world.isMultiplayer()        ? profile.twoPlayer.healthLevel
                      : mode == GameMode::Hardcore ? 0
                                                   : profile.upgrades.healthLevel;
    vitals_.healthLevel = std::clamp(level, 0, kTopUpgradeLevel);
    vitals_.maxHealth = tableValue(world.tables().lifePrices, vitals_.healthLevel);
    vitals_.topMaxHealth = world.tables().lifePrices.topValue;
    vitals_.health = vitals_.maxHealth;

    if (mode == GameMode::Quest) {
        // checkpointHealth is a fraction of the top health: a top of 200 and 0.5 start the hero at
        // 100.
        if (profile.story.checkpointHealth > 0)
            vitals_.health = vitals_.topMaxHealth * profile.story.checkpointHealth;
        // The checkpoint's charge survives: reset first, then add it.
        profile.resetPowerCharges(0);
        profile.addPowerCharge(profile.story.checkpointPowerLevel * profile.powerChargeMax(0, 0),
                               0);
    } else if (mode == GameMode::Waves) {
        // A carried health of 0 means none was carried, so the hero starts full. Power charges
        // reset only on arena 0, so later waves keep them.
        vitals_.health =
            profile.play.carriedHealth != 0 ? profile.play.carriedHealth : vitals_.maxHealth;
        score_.killCount = profile.play.carriedKillCount;
        if (map_->arenaNumber() == 0)
            profile.resetPowerCharges(0);
    } else {
        profile.resetPowerCharges(0);
    }

    vitals_.regenerationShare = config.health_regen_percent;
    vitals_.hitFlash.length = config.damage_timer_max;
    vitals_.hitFlash.colour = parseColor(config.damage_color);
    vitals_.knockBackLength = 2.0f;
}

void Hero::startStamina() {
    const WorldContext& world = context();
    const Profile& profile = world.profile();
    const HeroConfig& config = world.configs().hero();
    const int level = world.isMultiplayer()                         ? profile.twoPlayer.staminaLevel
                      : profile.play.gameMode == GameMode::Hardcore ? 0
                                                                    : profile.upgrades.staminaLevel;
    // The level is clamped like health's. The regain rate is the tuned rate times max over top
    // stamina: 60 of 100 gives 0.6 of it.
    vitals_.staminaLevel = std::clamp(level, 0, kTopUpgradeLevel);
    vitals_.maxStamina = tableValue(world.tables().staminaPrices, vitals_.staminaLevel);
    vitals_.topStamina = world.tables().staminaPrices.topValue;
    vitals_.stamina = vitals_.topStamina;
    vitals_.strokeCostFactor = 1.0f;
    vitals_.staminaPerSecond =
        config.stamina_increase_per_second * share(vitals_.maxStamina, vitals_.topStamina);
    vitals_.staminaPerUnit = config.slash_stamina_per_meter;
    vitals_.strokeStartCost = config.slash_stamina_start;
    vitals_.minimumSegmentLength = config.slash_vector_minimum_length;
    // The stamina needed for the shortest stroke: the start cost plus the per-unit cost over the
    // minimum length plus one, summed in double. A start of 5, 0.1 per unit and a minimum of 20
    // give 7.1.
    vitals_.minimumStrokeStamina =
        static_cast<float>(static_cast<double>(vitals_.strokeStartCost) +
                           static_cast<double>(vitals_.staminaPerUnit) *
                               (static_cast<double>(vitals_.minimumSegmentLength) + 1.0));
}

// Max and top are equal, so every share derived from them is 1. The stroke cost factor and the
// knock-back length are not touched.
void Hero::takeFixedVitals(const HeroMovementConfig& config, const HeroFlash& flash,
                           float regenerationShare) {
    vitals_.regenerationShare = regenerationShare;
    vitals_.health = vitals_.maxHealth = vitals_.topMaxHealth = config.health_max;
    vitals_.hitFlash = flash;
    vitals_.stamina = vitals_.maxStamina = vitals_.topStamina = config.stamina_max;
    vitals_.staminaPerSecond = config.stamina_increase_per_second;
    vitals_.staminaPerUnit = config.slash_stamina_per_meter;
    vitals_.strokeStartCost = config.slash_stamina_start;
    vitals_.minimumSegmentLength = config.slash_vector_minimum_length;
}

void Hero::readMovement() {
    takeMovement(context().configs().hero());
}

Hero::~Hero() {
    releaseClips();
    stroke_.points.clear();
    // The loops are stopped before their handles are replaced by empty ones.
    runLoop_.stop();
    powerLoop_.stop();
    runLoop_ = snd::Remote();
    powerLoop_ = snd::Remote();
    bodyComposition_.reset();
    stroke_.guideSegments.clear();
    stroke_.gestureSegments.clear();
    // Queues go before their nodes.
    effectQueue_.reset();
    effectNode_.reset();
    bodyQueue_.reset();
    bodyNode_.reset();
}

// An out-of-range level reads the nearest end of the table: -2 reads level 0, 7 reads level 3.
float Hero::tableValue(const UpgradePriceTable& table, int level) {
    level = std::clamp(level, 0, kTopUpgradeLevel);
    return table.prices[level].value;
}

int Hero::skinFolder() const {
    return identity_.skin == 1 ? kSkin1Folder : kSkin0Folder;
}

// Entry 21, the last of kClipCount, is left as an empty clip. Skin 0 loads resource i into entry
// i; skin 1 goes through the remapping table.
void Hero::setupClips() {
    clips_.assign(kClipCount, HeroClip());
    // Skin 1 keeps its knock-down clips at 13-20 and its down and gesture clips at 10-12.
    static constexpr int kSkin1Resources[kUsedClips] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 13,
                                                        14, 15, 16, 17, 18, 19, 20, 10, 11, 12};
    for (int i = 0; i < kUsedClips; ++i) {
        // The run start plays at 4 times speed, entry 8 and the slammed clip at 2, the rest at 1.
        const float speed = i == kClipRunStart ? 4.0f : (i == 8 || i == kClipSlammed) ? 2.0f : 1.0f;
        setClip(i, identity_.skin == 1 ? kSkin1Resources[i] : i, speed);
    }
    // The run clip's base speed is kept here so the run pace can scale it later.
    runClipSpeed_ = clips_[kClipRun].speed;
    loadEffectClips();
}

// Effect ids 0 to 15 of the effect folder at speed 1, whatever the skin.
void Hero::loadEffectClips() {
    effectClips_.assign(kEffectClipCount, HeroClip());
    for (int i = 0; i < kEffectClipCount; ++i)
        effectClips_[static_cast<size_t>(i)] = {
            getAnimation(res::Id(kEffectFolder, static_cast<uint16_t>(i))), 1.0f};
}

// Indexes outside the table are ignored. For a skin other than 0 or 1 only the speed is stored and
// the animation stays empty.
void Hero::setClip(int index, int res, float speed) {
    if (index < 0 || index >= static_cast<int>(clips_.size()))
        return;
    HeroClip& clip = clips_[static_cast<size_t>(index)];
    clip.speed = speed;
    if (identity_.skin == 0 || identity_.skin == 1)
        clip.animation =
            getAnimation(res::Id(static_cast<uint16_t>(skinFolder()), static_cast<uint16_t>(res)));
}

void Hero::releaseClips() {
    clips_.clear();
    effectClips_.clear();
}

void Hero::playClip(int index, bool looped) {
    if (index < 0 || index >= static_cast<int>(clips_.size()))
        return;
    const HeroClip& clip = clips_[static_cast<size_t>(index)];
    // A pack without this animation leaves the body as it is.
    if (!clip.animation)
        return;
    if (looped)
        bodyQueue_->pushLooped(clip.animation, clip.speed);
    else
        bodyQueue_->push(clip.animation, 1, clip.speed);
}

void Hero::playEffectClip(int index, bool looped) {
    if (index >= 0 && index < static_cast<int>(effectClips_.size())) {
        const HeroClip& clip = effectClips_[static_cast<size_t>(index)];
        if (clip.animation) {
            if (looped)
                effectQueue_->pushLooped(clip.animation, clip.speed);
            else
                effectQueue_->push(clip.animation, 1, clip.speed);
        }
    }
    // The anchor moves even when the index is out of range or the clip has no animation.
    motion_.effectAnchor = motion_.position;
}

// Reads the body node's playback time against its length, so a clip that has run past its end also
// counts as ended.
bool Hero::clipEnded() const {
    const AnimationControl control(bodyNode_.get());
    return control.time() >= control.length();
}

// The composition is optional. Without it the anchor x stays 0 and the outlines are empty.
void Hero::buildNodes() {
    const uint16_t folder = identity_.skin == 0 ? kSkin0Folder : kSkin1Folder;
    bodyComposition_.reset();
    if (auto composition = getComposition(res::Id(folder, kBodyComposition)))
        bodyComposition_ = createNode(*composition, Placement{});
    float anchorX = 0;
    if (bodyComposition_) {
        if (Node* anchor = bodyComposition_->findChild(kAnchorChild))
            anchorX = anchor->x;
    }
    // The offset puts the anchor child's x and the bottom of the feet at the hero's position: an
    // anchor at x 12 and feet ending at 80 give (-12, -80).
    motion_.bodyOffset = Vec2<float>(-anchorX, -feetOutline().boundingRect().bottom());
}

void Hero::initStroke() {
    const HeroConfig& config = context().configs().hero();
    stroke_.segmentCount = 0;
    stroke_.slashCountLimit = config.slash_number_max;
    stroke_.pointCapacity = kStrokeCapacity;
    stroke_.pointInterval = 0.1f;
    stroke_.pointTimer = 0;
    stroke_.time = 0;
    stroke_.pointCount = 0;
    // The stroke's time limit shrinks with the stamina upgrade: half of the top stamina allows
    // half of the tuned time.
    stroke_.timeLimit = config.one_slash_timer_max * share(vitals_.maxStamina, vitals_.topStamina);
    stroke_.points.assign(kStrokeCapacity, StrokePoint());
    stroke_.active = false;
    // Each trail node owns its sprite. trailSprites_ keeps raw pointers that stay valid only while
    // trailNodes_ holds those nodes, and each call builds both anew.
    for (size_t i = 0; i < trailSprites_.size(); ++i) {
        const Image picture(res::Id(kPicturesFolder, kTrailPictures[i]));
        auto sprite = std::make_unique<SpriteDrawable>(picture, Rgba(255, 255, 255, 255),
                                                       vre::BlendMode::alphaBlend());
        trailSprites_[i] = sprite.get();
        trailNodes_[i] = std::make_unique<Node>(std::move(sprite));
    }
}

void Hero::clearStroke() {
    stroke_.pointCount = 0;
    stroke_.length = 0;
    stroke_.segmentCount = 0;
}

// Only the first pointCount points are live. Status 1 marks a point to be slashed.
int Hero::firstCutPoint() const {
    for (int i = 0; i < stroke_.pointCount; ++i)
        if (stroke_.points[static_cast<size_t>(i)].status == 1)
            return i;
    return -1;
}

bool Hero::inLessons() {
    return map_->place().lessons;
}

float Hero::groundHeight() {
    return map_->groundHeight();
}

// Walks down through first children, adding each one's offset, so the anchor follows nested
// animation nodes to the deepest first child.
Vec2<float> Hero::bodyAnchor() {
    Vec2<float> anchor = motion_.position + motion_.bodyOffset;
    for (Node* n = bodyNode_.get(); n && n->childCount() > 0;) {
        n = &n->children().front();
        anchor += Vec2<float>(n->x, n->y);
    }
    return anchor;
}

// The outline of the body's first child drawable as it stands now, or an empty polygon when there
// is no child or drawable.
Polygon Hero::animationOutline() {
    if (!bodyNode_ || bodyNode_->childCount() == 0)
        return Polygon();
    Node& child = bodyNode_->children().front();
    return child.drawable ? child.drawable->outline(Transform{}) : Polygon();
}

Polygon Hero::feetOutline() {
    return childOutline(bodyComposition_.get(), kFeetChild);
}

Polygon Hero::targetOutline() {
    return childOutline(bodyComposition_.get(), kTargetChild);
}

void Hero::setEffectTimer(float value, int which) {
    (which == 1 ? powers_.effectTimerB : powers_.effectTimerA) = value;
}

HeroShadow Hero::shadowParams() {
    const float ground = groundHeight();
    HeroShadow shadow;
    // The scale is 1 on the ground and falls linearly with height. At or above kShadowFade every
    // field resets and hidden becomes -1.
    shadow.scale = 1 - (motion_.position.y - ground) / kShadowFade;
    if (shadow.scale <= 0) {
        shadow = HeroShadow();
        shadow.hidden = -1;
        return shadow;
    }
    shadow.y = ground;
    shadow.width = motion_.bodyWidth * shadow.scale;
    shadow.x = motion_.position.x;
    // Only skin 0 shifts the shadow by the body offset, mirrored by facing: the offset's negated x
    // when facing left, its x when facing right.
    if (identity_.skin == 0)
        shadow.x += motion_.facing == 0 ? -motion_.bodyOffset.x : motion_.bodyOffset.x;
    return shadow;
}

// ---- Sounds ----

void Hero::playFile(int folder, int res) {
    context().sound().playCue(res::Id(static_cast<uint16_t>(folder), static_cast<uint16_t>(res)));
}

void Hero::stopLoopSounds() {
    runLoop_.pause();
    powerLoop_.pause();
}

// The loops are not restarted; each is resumed or paused again by the current state and power
// timer.
void Hero::restartLoopSounds() {
    updateRunSound();
    updatePowerSound();
}

void Hero::updateRunSound() {
    // Running covers the states from walk-in to braking plus four run or cut states, and only
    // after the survival clock passes 0.01.
    const bool running = (phase_.state >= kHeroWalkIn && phase_.state <= kHeroBraking) ||
                         phase_.state == kHeroRunToStroke || phase_.state == kHeroBrakeBeforeLeap ||
                         phase_.state == kHeroRunToCut || phase_.state == kHeroLowSlashEnd;
    if (running && phase_.survivalTime > 0.01f)
        runLoop_.resume();
    else
        runLoop_.pause();
}

void Hero::updatePowerSound() {
    // The power loop follows power timer 1 alone.
    if (powers_.timers[1] > 0)
        powerLoop_.resume();
    else
        powerLoop_.pause();
}

void Hero::stopPowerSound() {
    powerLoop_.pause();
}

// Skin 0's hero cues sit in contiguous ranges: gesture 1 to 3, attack 4 to 9, extra 10 to 14,
// slash 15 to 17, extra sound 18 to 21, pushed 22, hurt 23. Skin 1 picks from the samurai folder.
void Hero::playGestureShout() {
    identity_.skin == 0 ? playFile(kHeroSounds, 1 + draw(context().random(), 3))
                        : playFile(kSkin1Sounds, draw(context().random(), 3));
}

void Hero::playAttackShout() {
    identity_.skin == 0 ? playFile(kHeroSounds, 4 + draw(context().random(), 6))
                        : playFile(kSkin1Sounds, draw(context().random(), 5));
}

void Hero::playExtraShout() {
    identity_.skin == 0 ? playFile(kHeroSounds, 10 + draw(context().random(), 5))
                        : playFile(kSkin1Sounds, draw(context().random(), 3));
}

// The slash and extra sounds use the hero folder for both skins.
void Hero::playSlashSound() {
    playFile(kHeroSounds, 15 + draw(context().random(), 3));
}

void Hero::playExtraSound() {
    playFile(kHeroSounds, 18 + draw(context().random(), 4));
}

void Hero::playPushedCry() {
    identity_.skin == 0 ? playFile(kHeroSounds, 22)
                        : playFile(kSkin1Sounds, 3 + draw(context().random(), 2));
}

void Hero::playHurtCry() {
    identity_.skin == 0 ? playFile(kHeroSounds, 23)
                        : playFile(kSkin1Sounds, 3 + draw(context().random(), 2));
}

void Hero::playPowerShout() {
    identity_.skin == 0 ? playFile(kHeroSounds, 2)
                        : playFile(kSkin1Sounds, draw(context().random(), 3));
}

// Power cues use ids 0, 1, 2, 4 and 5. Id 3 is the power loop started by the constructor.
void Hero::playLandingSound() {
    playFile(kPowerSounds, 0);
}

void Hero::playEarthSound() {
    playFile(kPowerSounds, 1);
}

void Hero::playFireSound() {
    playFile(kPowerSounds, 2);
}

void Hero::playWindSound() {
    playFile(kPowerSounds, 4);
}

void Hero::playWaterSound() {
    playFile(kPowerSounds, 5);
}

void Hero::playOrbSound() {
    playFile(kUiSounds, pack::kOrbSound);
}

void Hero::playNoPowerSound() {
    playFile(kUiSounds, pack::kNoPowerSound);
}

}  // namespace vosk
