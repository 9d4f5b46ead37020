/*
 * Builds the fixed descriptors of the skipper, boatswain and chief kinds, each once in a
 * function-local static, and the constructors that use them. Each short constructor reads the
 * map's record for its kind and delegates to the one taking a record, which passes the descriptor,
 * a look drawn from the place's settings (always 0 for the chief) and the record to CrewKind. The
 * skipper adds a taunt as its own step when the hero is out of reach. The chief adds a guard: when
 * the hero attacks face to face, it shoves instead of taking damage. It also shoves at close range
 * in its attack decision and sets a game-over tip when its blow leaves the heroes' health ratio at
 * or below zero.
 */
#include "game/enemies/crew_kinds.h"

#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// The wind-up's strike sound, the same for every crew kind.
constexpr int kStrikeSound = 3;

CrewKindParams makeSkipperParams() {
    CrewKindParams p;
    p.type = actor_types::kSkipper;
    p.shape = Skipper::kBody;
    p.clips.folder = Skipper::kClipFolder;
    p.clips.count = Skipper::kClipCount;
    // The skipper keeps the fraction of its attack chance; the other two kinds truncate it.
    p.wholeAttackChance = false;
    p.sounds = {Skipper::kSoundFolder, 4};
    p.tutorialOrb = CrewKindParams::TutorialOrb::Xp;
    p.actions = {{CrewKind::kStand, -1, 4, 0, -1, true},
                 {CrewKind::kStartWalk, -1, 8, 1, -1, false},
                 {CrewKind::kWalk, -1, 9, 2, -1, true},
                 {CrewKind::kStop, -1, 10, 3, -1, false}};
    // The wind-up carries the strike sound as its cue. The follow-through's -1 makes setAttack
    // play no cue.
    p.attacks = {{CrewKind::kWindUp, kStrikeSound, 5, -1, -1, false},
                 {CrewKind::kFollowThrough, -1, 6, -1, -1, false}};
    return p;
}

CrewKindParams makeBoatswainParams() {
    CrewKindParams p;
    p.type = actor_types::kBoatswain;
    p.shape = Boatswain::kBody;
    p.clips.folder = Boatswain::kClipFolder;
    p.clips.count = Boatswain::kClipCount;
    p.sounds = {Boatswain::kSoundFolder, 4};
    p.tutorialOrb = CrewKindParams::TutorialOrb::Health;
    p.actions = {{CrewKind::kStand, -1, 7, 3, -1, true},
                 {CrewKind::kStartWalk, -1, 4, 0, -1, false},
                 {CrewKind::kWalk, -1, 5, 1, -1, true},
                 {CrewKind::kStop, -1, 6, 2, -1, false}};
    p.attacks = {{CrewKind::kWindUp, kStrikeSound, 8, -1, -1, false},
                 {CrewKind::kFollowThrough, -1, 9, -1, -1, false}};
    return p;
}

CrewKindParams makeChiefParams() {
    CrewKindParams p;
    p.type = actor_types::kChief;
    p.shape = Chief::kBody;
    p.clips.folder = Chief::kClipFolder;
    p.clips.count = Chief::kClipCount;
    // The chief turns half as often, predicts the hero less far ahead, has no voice, is not calmed
    // on the tutorial map and ignores the host's velocity on the guest.
    p.turnPeriod = 2.0f;
    p.prediction = 14.0f;
    p.sounds = {Chief::kSoundFolder, 5};
    p.voice = false;
    p.calmInTutorial = false;
    p.guestFollowsVelocity = false;
    p.actions = {{CrewKind::kStand, -1, 9, 3, -1, true},
                 {CrewKind::kStartWalk, -1, 4, 0, -1, false},
                 {CrewKind::kWalk, -1, 5, 1, -1, true},
                 {CrewKind::kStop, -1, 6, 2, -1, false}};
    p.attacks = {{CrewKind::kWindUp, kStrikeSound, 7, -1, -1, false},
                 {CrewKind::kFollowThrough, -1, 8, -1, -1, false}};
    return p;
}

}  // namespace

int skipperVariant(ActorPlace& map) {
    // The look is drawn with the game's random generator from the place's skipper settings.
    return pickLook(map.place().skipper, map.context().random());
}

int boatswainVariant(ActorPlace& map) {
    return pickLook(map.place().boatswain, map.context().random());
}

// Skipper

const CrewKindParams& Skipper::kindParams() {
    static const CrewKindParams p = makeSkipperParams();
    return p;
}

// kindParams() can be called before the base is built because it only returns a function-local
// static. Its wholeAttackChance makes the record read keep the skipper's fraction.
Skipper::Skipper(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter)
    : Skipper(manager, map, position, enter,
              gameCrewRecord(RecordKind::kSkipper, map, kindParams().wholeAttackChance)) {}

Skipper::Skipper(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
                 const CrewRecordValues& record)
    : CrewKind(manager, map, position, enter, kindParams(), skipperVariant(*map), record) {}

void Skipper::outOfReach(const Vec2<float>& h) {
    // A fresh draw of 2, 3 or 4 seconds every frame.
    if (attackTimer_ > static_cast<float>(context().random().next() % 3 + 2) && facesHero(h))
        setAttack(kOwnStep);
}

void Skipper::startOwnStep() {
    // attackStep returns to no attack when the taunt clip ends, or at once if the clip is missing.
    playVoice();
    playFront(kTauntClip, false);
}

// Boatswain

const CrewKindParams& Boatswain::kindParams() {
    static const CrewKindParams p = makeBoatswainParams();
    return p;
}

Boatswain::Boatswain(ActorManager* manager, ActorPlace* map, const Vec2<float>& position,
                     bool enter)
    : Boatswain(manager, map, position, enter,
                gameCrewRecord(RecordKind::kBoatswain, map, kindParams().wholeAttackChance)) {}

Boatswain::Boatswain(ActorManager* manager, ActorPlace* map, const Vec2<float>& position,
                     bool enter, const CrewRecordValues& record)
    : CrewKind(manager, map, position, enter, kindParams(), boatswainVariant(*map), record) {}

// Chief

const CrewKindParams& Chief::kindParams() {
    static const CrewKindParams p = makeChiefParams();
    return p;
}

Chief::Chief(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter)
    : Chief(manager, map, position, enter,
            gameCrewRecord(RecordKind::kChief, map, kindParams().wholeAttackChance)) {}

Chief::Chief(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
             const CrewRecordValues& record)
    : CrewKind(manager, map, position, enter, kindParams(), 0, record) {}

void Chief::update(float realDt, float dt) {
    // The shove sound pause counts down in real time, not game time.
    shoveSoundTimer_ -= realDt;
    CrewKind::update(realDt, dt);
}

bool Chief::faceToFace(const Vec2<float>& h) const {
    // True only when each faces the other. The hero is left of the chief, the chief faces left and
    // the hero faces right, or the mirror case.
    const bool heroFacesLeft = actorManager_->isHeroFacingLeft();
    return (h.x < position_.x && facing_ == 0 && !heroFacesLeft) ||
           (h.x > position_.x && facing_ == 1 && heroFacesLeft);
}

bool Chief::heroPowerBlocks() const {
    HeroManager* m = heroes();
    // Without a hero manager the power never blocks.
    return m && m->isHeroPowerCode28to34();
}

void Chief::playShoveSound() {
    if (heroUnavailable() || shoveSoundTimer_ > 0)
        return;
    // Sounds closer together than kShoveSoundPause are dropped.
    shoveSoundTimer_ = kShoveSoundPause;
    context().sound().playCue(res::Id(kSoundFolder, kShoveSound));
}

void Chief::shove(const Rect<float>& area, const Vec2<float>& h) {
    // The sound plays only when the push call reports that it hit a hero.
    if (actorManager_->hitHeroesPush(0, area, h - position_, kShoveSpeed, 0))
        playShoveSound();
}

bool Chief::takeDamage(float amount) {
    // The guard works only while the hero is in action, the chief is not stunned and hitTimer_ is
    // below kGuardReady.
    if (actorManager_->isHeroInAction() && stunTimer_ <= 0 && hitTimer_ < kGuardReady) {
        const Vec2<float> h = nearestHero();
        if (faceToFace(h)) {
            // The shove area is a square of side 2 * kGuardHalfSide centred on the chief.
            shove(Rect<float>(position_.x - kGuardHalfSide, position_.y - kGuardHalfSide,
                              2 * kGuardHalfSide, 2 * kGuardHalfSide),
                  h);
            // Entering the own step only once keeps repeated guarded hits from restarting the
            // shove clip. Returning false means no damage was taken.
            if (attack_ != kOwnStep)
                setAttack(kOwnStep);
            return false;
        }
    }
    return Actor::takeDamage(amount);
}

bool Chief::mayTurn() {
    // Holding the turn timer at full while the hero is in action means the chief never turns then.
    if (heroInAction())
        turnTimer_ = turnPeriod_;
    return turnTimer_ <= 0 && hitTimer_ <= kGuardReady;
}

void Chief::faceTargetOnStart() {
    // Above kGuardReady the walk starts with the old facing.
    if (hitTimer_ <= kGuardReady)
        CrewKind::faceTargetOnStart();
}

void Chief::decideAttack(const Vec2<float>& h, const Vec2<float>& hv) {
    if (action_ == kFireFlight || !anyHeroAlive() || !actorManager_->isHeroTargetable() ||
        heroUnavailable() || heroPowerBlocks())
        return;
    const double d1 = actor_math::length(h - position_);
    // At close range with the hero in action, the chief either shoves or does nothing, and never
    // rolls a strike.
    if (d1 < kShoveReach * attackReach_ && actorManager_->isHeroInAction()) {
        if (hitTimer_ < kGuardReady && faceToFace(h)) {
            shove(blowRect(), h);
            setAttack(kOwnStep);
        }
        return;
    }
    strikeDecision(h, hv);
}

void Chief::landBlow() {
    const bool hit = actorManager_->hitHeroesInRect(attackDamage_, blowRect());
    HeroManager* m = heroes();
    // The tip is set only when this blow hit and the heroes' health ratio is then at or below
    // zero.
    if (hit && m && m->healthRatio() <= 0)
        context().profile().play.gameOverTip = kGameOverHint;
}

void Chief::ownStepFrame(const Vec2<float>& h) {
    // The shove repeats on each own-step frame while the guard conditions hold, so the sound pause
    // limits it.
    if (hitTimer_ < kGuardReady && !heroPowerBlocks() && faceToFace(h))
        shove(blowRect(), h);
}

void Chief::startOwnStep() {
    // attackStep returns to no attack when this clip ends.
    playFront(kShoveClip, false);
}

}  // namespace vosk
