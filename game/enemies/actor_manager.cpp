/*
 * Owns a fixed array of actor slots for one map and drives them each frame. spawn and the cut-part
 * spawners fill slots through put, which keeps the free-slot set in step with the array. Each
 * update runs the host, guest or single-player loop and then trims count_. On a guest, queued
 * world-state records from the host are matched to actors by network id and applied, or they are
 * built as new actors, and actors the host no longer names are removed. Drawing, queries and a
 * long run of bridges forward to the map, its context and the hero manager, and heroes() asserts
 * that the map has one.
 */
#include "game/enemies/actor_manager.h"

#include <atomic>
#include <cassert>

#include "engine/core/log_message.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_kinds.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace types = actor_types;

namespace {

using Entries = std::array<std::unique_ptr<Actor>, ActorManager::kCapacity>;

// Single passes over the entries below count that hold an actor.
template <typename F>
void forEach(const Entries& actors, int count, F f) {
    for (int i = 0; i < count; ++i) {
        if (actors[i])
            f(*actors[i]);
    }
}
template <typename Pred>
int countWhere(const Entries& actors, int count, Pred pred) {
    int n = 0;
    forEach(actors, count, [&](const Actor& a) { n += pred(a) ? 1 : 0; });
    return n;
}
template <typename Pred>
Actor* firstWhere(const Entries& actors, int count, Pred pred) {
    // The lowest matching slot is returned when several actors match.
    for (int i = 0; i < count; ++i) {
        if (actors[i] && pred(*actors[i]))
            return actors[i].get();
    }
    return nullptr;
}

// countActiveEnemies and firstEnemyPosition share this test, so they agree on which actors count.
bool isActiveEnemy(const Actor& a) {
    return a.isActive() && actor_types::isEnemy(a.typeCode());
}

// Only entering, finishing and cut-apart actors are left out. Any other state value counts as in
// play.
bool inPlay(const Actor& a) {
    const int s = a.state();
    return s != Actor::kEntering && s != Actor::kFinishing && s != Actor::kCutApart;
}

// A record the guest applied is marked so: no actor carries this id.
constexpr int kTakenRecord = -1;
// The heroes' own records travel in the same frames.
constexpr int kFirstHeroId = 100;
// takesRecord refuses records with either hero id before any actor matching, so no actor ever
// applies them.
constexpr int kSecondHeroId = 101;

// Maps are made on the loading thread and read by memory reports on the main thread.
std::atomic<size_t> liveActorPoolBytes{0};

// These are the only state values a host record may carry; takesRecord refuses any other.
bool isLifeCycleState(int state) {
    return state == Actor::kEntering || state == Actor::kActive || state == Actor::kFinishing ||
           state == Actor::kCutApart;
}

}  // namespace

// The shadow picture is loaded once per pool. Its width is what drawShadows scales each actor's
// shadow against, and the one node is reused for every actor.
ActorManager::ActorManager(ActorPlace* owner) : map_(owner) {
    const Image shadow(kShadowPicture);
    shadowImageWidth_ = shadow.width;
    shadowNode_ =
        std::make_unique<Node>(std::make_unique<SpriteDrawable>(shadow, Rgba(0, 0, 0, 255)));
    // Only sizeof(ActorManager) is counted, not the actors it holds. The destructor subtracts the
    // same amount, so the total follows the number of live pools.
    liveActorPoolBytes += sizeof(ActorManager);
}

ActorManager::~ActorManager() {
    liveActorPoolBytes -= sizeof(ActorManager);
}

size_t ActorManager::liveBytes() {
    return liveActorPoolBytes;
}

Actor* ActorManager::actorAt(int index) const {
    // An index outside 0..kCapacity-1 returns null instead of reading past the array.
    return index >= 0 && index < kCapacity ? actors_[index].get() : nullptr;
}

HeroManager& ActorManager::heroes() const {
    HeroManager* h = map_->heroManager();
    // Every hero bridge, liveEnemyCount, the boss fallbacks and the single-player killer check go
    // through here, so all of them need the map to have a hero manager.
    assert(h && "the actor pool's map has no hero manager");
    return *h;
}

// Spawning

bool ActorManager::spawnSimple(int type, const Vec2<float>& position, bool enter) {
    return spawn(type, position, Vec2<float>(), enter);
}

int ActorManager::countLivingForCap() const {
    return countWhere(actors_, count_, [](const Actor& a) {
        return !a.isCutApart() && types::isKind(a.typeCode());
    });
}

bool ActorManager::spawn(int type, const Vec2<float>& position, const Vec2<float>& second,
                         bool enter) {
    // A free slot below count_ is preferred. -1 means the array has to grow at count_.
    int index = findFreeSlot();
    // This is the first refusal: no free slot below count_ and no room left to grow.
    if (index == -1 && count_ == kCapacity)
        return false;
    const int cap = map_->context().isMultiplayer() ? kTwoPlayerCap : kSinglePlayerCap;
    // Cut-apart actors and codes that are not kinds do not count toward the cap. The test is
    // strictly greater, so with a cap of 20 and 20 counted actors the spawn still goes ahead,
    // giving 21.
    if (countLivingForCap() > cap)
        return false;
    if (index == -1)
        index = count_++;
    // count_ may already have grown and lastSpawnIndex_ is already set here, even when no actor
    // gets made below. replayFrame reads the slot back and checks it for null.
    lastSpawnIndex_ = index;
    // Codes also arrive from the arena tables and the other device: only a built kind is made.
    const ActorFactory* make = ActorKinds::find(type);
    // An unknown or unbuilt code reports success with its slot left empty. A caller can tell this
    // from a real spawn only through actorAt.
    if (!make)
        return true;
    ActorSpawnArgs args;
    args.pool = this;
    args.map = map_;
    args.position = position;
    if (types::isProjectile(type))
        args.second = second;
    if (types::isCrewOrParted(type))
        args.enter = enter;
    put(index, (*make)(args));
    return true;
}

// Entries from count_ on are always null, so the lowest free one is below count_ or is count_.
int ActorManager::findFreeSlot() {
    // slots_.lowest() may report count_ or beyond. Those values become -1, so callers grow at
    // count_ instead.
    const int i = slots_.lowest();
    return i < count_ ? i : -1;
}

void ActorManager::put(int index, std::unique_ptr<Actor> actor) {
    // The slot is taken or released only when occupancy changes. Replacing one actor with another,
    // or putting null into an empty slot, leaves slots_ unchanged.
    if (!actors_[index] && actor)
        slots_.take(index);
    else if (actors_[index] && !actor)
        slots_.release(index);
    actors_[index] = std::move(actor);
}

void ActorManager::remove(int index) {
    put(index, nullptr);
}

// Unlike spawn, cut parts skip the living cap. count_ grows only after make returns an actor, so a
// failed or empty factory leaves the pool as it was.
bool ActorManager::placeCutPart(const std::function<std::unique_ptr<Actor>()>& make) {
    int index = findFreeSlot();
    if (index == -1) {
        if (count_ == kCapacity)
            return false;
        index = count_;
    }
    std::unique_ptr<Actor> part = make();
    if (!part)
        return false;
    if (index == count_)
        ++count_;
    put(index, std::move(part));
    return true;
}

bool ActorManager::spawnCutBody(const BodyCutRecord& record) {
    return placeCutPart([&]() -> std::unique_ptr<Actor> {
        const BodyCutFactory& f = ActorKinds::cutBody();
        return f ? f(this, map_, record) : nullptr;
    });
}

bool ActorManager::spawnCrewCutPiece(const CrewCutRecord& record) {
    return placeCutPart([&]() -> std::unique_ptr<Actor> {
        const CrewCutFactory& f = ActorKinds::crewCutPiece();
        return f ? f(this, map_, record) : nullptr;
    });
}

bool ActorManager::spawnCutPiece(const PartedCutRecord& record) {
    return placeCutPart([&]() -> std::unique_ptr<Actor> {
        const PartedCutFactory& f = ActorKinds::cutPiece();
        return f ? f(this, map_, record) : nullptr;
    });
}

bool ActorManager::spawnGorilla(const Vec2<float>& position) {
    return spawnSimple(types::kGorilla, position, true);
}
bool ActorManager::cutGorilla(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnBurningStick(const Vec2<float>& position) {
    return spawnSimple(types::kBurningStick, position, true);
}
bool ActorManager::cutBurningStick(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnGunslinger(const Vec2<float>& position) {
    return spawnSimple(types::kGunslinger, position, true);
}
bool ActorManager::cutGunslinger(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnGunslingerBullet(const Vec2<float>& position, const Vec2<float>& second) {
    return spawn(types::kGunslingerBullet, position, second, true);
}
bool ActorManager::spawnPhantom(const Vec2<float>& position) {
    return spawnSimple(types::kPhantom, position, true);
}
bool ActorManager::cutPhantom(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnLittleMonkey(const Vec2<float>& position) {
    return spawnSimple(types::kLittleMonkey, position, true);
}
bool ActorManager::cutLittleMonkey(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnHangman(const Vec2<float>& position) {
    return spawnSimple(types::kHangman, position, true);
}
bool ActorManager::cutHangman(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnHangmanBullet(const Vec2<float>& position, const Vec2<float>& second) {
    return spawn(types::kHangmanBullet, position, second, true);
}
bool ActorManager::spawnHangmanMine(const Vec2<float>& position, const Vec2<float>& second) {
    return spawn(types::kHangmanMine, position, second, true);
}
bool ActorManager::spawnSamurai(const Vec2<float>& position) {
    return spawnSimple(types::kSamurai, position, true);
}
bool ActorManager::cutSamurai(const BodyCutRecord& record) {
    return spawnCutBody(record);
}
bool ActorManager::spawnSkipper(const Vec2<float>& position, bool enter) {
    return spawnSimple(types::kSkipper, position, enter);
}
bool ActorManager::cutSkipper(const CrewCutRecord& record) {
    return spawnCrewCutPiece(record);
}
bool ActorManager::spawnBoatswain(const Vec2<float>& position, bool enter) {
    return spawnSimple(types::kBoatswain, position, enter);
}
bool ActorManager::cutBoatswain(const CrewCutRecord& record) {
    return spawnCrewCutPiece(record);
}
bool ActorManager::spawnChief(const Vec2<float>& position, bool enter) {
    return spawnSimple(types::kChief, position, enter);
}
bool ActorManager::cutChief(const CrewCutRecord& record) {
    return spawnCrewCutPiece(record);
}
bool ActorManager::spawnBrute(const Vec2<float>& position, bool enter) {
    return spawnSimple(types::kBrute, position, enter);
}
bool ActorManager::cutBrute(const PartedCutRecord& record) {
    return spawnCutPiece(record);
}
bool ActorManager::spawnCaptain(const Vec2<float>& position, bool enter) {
    return spawnSimple(types::kCaptain, position, enter);
}
bool ActorManager::cutCaptain(const PartedCutRecord& record) {
    return spawnCutPiece(record);
}
bool ActorManager::spawnSwordsman(const Vec2<float>& position, bool enter) {
    return spawnSimple(types::kSwordsman, position, enter);
}
bool ActorManager::cutSwordsman(const PartedCutRecord& record) {
    return spawnCutPiece(record);
}

void ActorManager::spawnHealthOrb(const Vec2<float>& point) {
    map_->spawnOrb(OrbKind::Health, point);
}

void ActorManager::spawnRandom() {
    // Draws a value from 0 to 40. Each of the six crew and parted kinds gets 5 of the 41 values,
    // the burning stick gets 10, and 40 spawns nothing, though a spawn point is still picked for
    // it.
    const long r = map_->context().random().next() % 41;
    const Vec2<float> p = map_->pickSpawnPoint();
    if (r < 5)
        spawnSkipper(p, true);
    else if (r < 10)
        spawnBrute(p, true);
    else if (r < 15)
        spawnBoatswain(p, true);
    else if (r < 20)
        spawnCaptain(p, true);
    else if (r < 25)
        spawnChief(p, true);
    else if (r < 30)
        spawnSwordsman(p, true);
    else if (r < 40)
        spawnBurningStick(p);
}

// Slashes and powers

bool ActorManager::slashActors(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    // The role decides which hit method every actor gets for this slash. A guest and a single
    // player both use hitBySlash.
    const bool host = map_->context().isHost();
    bool hit = false;
    // Every active actor is tried; a cut does not shield the ones behind it.
    for (int i = 0; i < count_; ++i) {
        Actor* a = actors_[i].get();
        // Only actors in state kActive can be slashed; entering, finishing and cut-apart ones are
        // skipped.
        if (!a || a->state() != Actor::kActive)
            continue;
        if (host ? a->hitBySlashCounting(p0, p1, slashId) : a->hitBySlash(p0, p1, slashId))
            hit = true;
    }
    return hit;
}

void ActorManager::clearSlashPoints() {
    // These broadcasts reach every held actor in any state, unlike slashActors.
    forEach(actors_, count_, [](Actor& a) { a.clearSlashPointsForward(); });
}

void ActorManager::broadcastPowerEffect(float duration) {
    forEach(actors_, count_, [&](Actor& a) { a.applyPowerEffect(duration); });
}

void ActorManager::broadcastPowerStrike(const Vec2<float>& origin) {
    forEach(actors_, count_, [&](Actor& a) { a.powerStrike(origin); });
}

bool ActorManager::isSlowMotion() {
    return map_->isSlowMotionState();
}

void ActorManager::shakeMedium() {
    map_->shakeMedium();
}

// The frame

void ActorManager::clear() {
    // Only entries below count_ need resetting. slots_.reset and count_ = 0 then mark the whole
    // array free.
    for (int i = 0; i < count_; ++i)
        actors_[i].reset();
    slots_.reset();
    count_ = 0;
}

// This is called right after each actor's update, so an actor cut apart this frame frees its slot
// in the same pass.
void ActorManager::deleteIfCutApart(int i) {
    if (actors_[i] && actors_[i]->isCutApart())
        remove(i);
}

void ActorManager::update(float realDt, float dt) {
    // The role is read from the map's context every frame. The host check comes first, so a
    // context that reports both roles runs as host.
    if (map_->context().isHost())
        updateHost(realDt, dt);
    else if (map_->context().isGuest())
        updateGuest(realDt, dt);
    else
        updateSinglePlayer(realDt, dt);
    // elapsed_ accumulates the scaled dt, not realDt.
    elapsed_ += dt;
    // Loops stop at count_, so trim the tail of free entries; all free leaves it as it was.
    for (int i = count_ - 1; i >= 0; --i) {
        // For example, count_ 7 with slots 5 and 6 empty and slot 4 held becomes 5.
        if (actors_[i]) {
            count_ = i + 1;
            break;
        }
    }
}

// Actors spawn others while they update, so every loop re-reads count_.
void ActorManager::updateHost(float realDt, float dt) {
    // An actor spawned into a free slot below i waits for the next frame. One spawned at the tail
    // is updated in this same pass.
    for (int i = 0; i < count_; ++i) {
        Actor* a = actors_[i].get();
        if (!a)
            continue;
        a->update(realDt, dt);
        // The final state travels to the guest before the actor goes.
        a->writeSnapshot();
        deleteIfCutApart(i);
    }
}

void ActorManager::updateGuest(float realDt, float dt) {
    TwoPlayerState* state = twoPlayerState();
    // With no state, frames is 0, so neither the replay loop nor the early return below touches
    // the null pointer.
    const int frames = state ? state->queuedFrames() : 0;
    // All queued frames replay, in index order, before any local update.
    for (int f = 0; f < frames; ++f)
        replayFrame(*state, f);
    // What the guest's copies spawn themselves (id -1) is gone at the end of an update that
    // received records: only the host's actors are shown.
    for (int i = 0; i < count_; ++i) {
        if (!actors_[i])
            continue;
        actors_[i]->update(realDt, dt);
        deleteIfCutApart(i);
    }
    // Only the last frame tells what the host still has; without records nothing is known.
    if (frames == 0 || state->queuedRecordCount(frames - 1) == 0)
        return;
    // Each replayFrame calls clearSeen on every actor first, so seen() here reflects only the last
    // frame replayed.
    for (int i = 0; i < count_; ++i) {
        // Cut parts are the guest's own: no record names them.
        if (actors_[i] && !actors_[i]->seen() && !types::isCutPart(actors_[i]->typeCode()))
            remove(i);
    }
}

void ActorManager::replayFrame(TwoPlayerState& state, int frame) {
    const int n = state.queuedRecordCount(frame);
    // The frame's records lie side by side.
    WorldStateRecord* records = n > 0 ? state.queuedRecord(frame, 0) : nullptr;
    for (int i = 0; i < count_; ++i) {
        Actor* a = actors_[i].get();
        if (!a)
            continue;
        // Actors without a host id are cleared as well, and they then stay unseen.
        a->clearSeen();
        const int id = a->networkId();
        // An actor whose id is below kFirstActorId, such as the guest's own spawns at -1, never
        // matches a record.
        for (int k = 0; k < n && id >= TwoPlayerState::kFirstActorId; ++k) {
            WorldStateRecord& r = records[k];
            if (r.id != id || !takesRecord(state, r))
                continue;
            a->applyRemoteState(frame, k);
            // Marking the record as taken stops a second actor with the same id from using it, and
            // stops the spawn pass below from building a duplicate.
            r.id = kTakenRecord;
            break;
        }
        // Applying the state may have cut the actor apart, in which case its slot frees at once.
        deleteIfCutApart(i);
    }
    // The records left over name ids that no actor here holds, so each one is built as a new
    // actor.
    for (int k = 0; k < n; ++k) {
        WorldStateRecord& r = records[k];
        if (r.id == kTakenRecord || !takesRecord(state, r))
            continue;
        // Refused by the cap: the next frame that carries the id tries again.
        if (!spawn(r.kind, Vec2<float>(r.x, r.y), Vec2<float>(r.velocityX, r.velocityY), true))
            continue;
        // spawn can succeed without making an actor, so the slot it chose is read back and
        // checked. spawn was given enter true, and it keeps the flag only for crew or parted
        // codes.
        Actor* a = actorAt(lastSpawnIndex_);
        if (!a)
            continue;
        // The host's id is set before the state is applied, so holdsNetworkId and later frames
        // find this actor.
        a->setNetworkId(r.id);
        a->applyRemoteState(frame, k);
        r.id = kTakenRecord;
        deleteIfCutApart(lastSpawnIndex_);
    }
}

bool ActorManager::takesRecord(TwoPlayerState& state, const WorldStateRecord& r) const {
    // Taken records and hero records are refused silently, without a warning.
    if (r.id == kTakenRecord || r.id == kFirstHeroId || r.id == kSecondHeroId)
        return false;
    // The record picks the class the guest constructs: only what the host sends is built.
    if (r.id >= TwoPlayerState::kFirstActorId && r.id <= TwoPlayerState::kLastActorId &&
        types::writesWorldState(r.kind) && isLifeCycleState(r.state) &&
        (r.facing == 0 || r.facing == 1))
        return true;
    // The flag stays set on the TwoPlayerState, so only the first bad record per state is logged.
    if (!state.badRecordReported_) {
        state.badRecordReported_ = true;
        LogMessage(LOG_WARNING) << "Two-player world-state record skipped: id " << r.id << ", type "
                                << r.kind << ", state " << r.state << ", facing " << r.facing
                                << " is no actor the host sends"
                                << " (further ones are skipped quietly)";
    }
    return false;
}

void ActorManager::updateSinglePlayer(float realDt, float dt) {
    for (int i = 0; i < count_; ++i) {
        Actor* a = actors_[i].get();
        if (!a)
            continue;
        // This runs only until a killer is found. The heroes' health ratio is sampled around each
        // actor's update. The first actor whose update takes it from above 0 to 0 or below, and
        // whose type canBeKiller, has its slot index stored.
        if (killerIndex_ < 0) {
            const float before = heroes().healthRatio();
            a->update(realDt, dt);
            const float after = heroes().healthRatio();
            if (before > 0 && after <= 0 && types::canBeKiller(a->typeCode()))
                killerIndex_ = i;
        } else {
            a->update(realDt, dt);
        }
        deleteIfCutApart(i);
    }
}

// Two-player ids

TwoPlayerState* ActorManager::twoPlayerState() const {
    // A twoPlayer_ that has been set takes priority over the state in the map's context.
    return twoPlayer_ ? twoPlayer_ : &map_->context().twoPlayer();
}

int ActorManager::takeNetworkId() {
    TwoPlayerState* state = twoPlayerState();
    // The predicate lets takeActorId ask whether an actor in this pool already holds an id.
    return state ? state->takeActorId([this](int id) { return holdsNetworkId(id); }) : -1;
}

bool ActorManager::holdsNetworkId(int id) const {
    // The pointer from firstWhere converts to true when any held actor carries the id.
    return firstWhere(actors_, count_, [id](const Actor& a) { return a.networkId() == id; });
}

// Drawing

void ActorManager::drawEntering(const Vec2<float>& offset, const Rect<float>& context,
                                const Transform& transform) {
    // Entering actors are drawn only here; draw skips them.
    for (int i = 0; i < count_; ++i) {
        Actor* a = actors_[i].get();
        if (a && a->isEntering())
            a->drawEntering(offset, context, transform);
    }
}

void ActorManager::draw(const Vec2<float>& offset, const Rect<float>& context,
                        const Transform& transform) {
    // Finishing actors lie behind every living one.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        // The first pass draws finishing actors layer by layer. Within a layer, lower slots draw
        // first.
        for (int i = 0; i < count_; ++i) {
            Actor* a = actors_[i].get();
            if (a && types::layerOf(a->typeCode()) == layer && a->isFinishing())
                a->draw(offset, context, transform);
        }
    }
    // The second pass draws the remaining living actors, again in layer order, so a higher layer
    // covers a lower one whatever their slots.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int i = 0; i < count_; ++i) {
            Actor* a = actors_[i].get();
            if (a && types::layerOf(a->typeCode()) == layer && !a->isFinishing() &&
                !a->isCutApart() && !a->isEntering())
                a->draw(offset, context, transform);
        }
    }
}

void ActorManager::drawShadows(const Vec2<float>& offset, const Rect<float>& context,
                               const Transform& transform) {
    // Without its picture the shadow has no size to scale from.
    if (shadowImageWidth_ <= 0)
        return;
    for (int i = 0; i < count_; ++i) {
        const Actor* a = actors_[i].get();
        if (!a || a->isCutApart() || a->isEntering())
            continue;
        const ShadowParams p = a->shadowParams();
        // A negative hidden value skips the actor; zero or above draws its shadow.
        if (p.hidden < 0)
            continue;
        // For example, a shadow 60 wide over a 120-wide picture draws at scaleX 0.5.
        shadowNode_->scaleX = p.width / shadowImageWidth_;
        shadowNode_->scaleY = p.scaleY;
        // The node is shared, so both scales are set again for every actor before it is drawn.
        shadowNode_->drawAt(transform, Vec2<float>(p.x + offset.x, p.y + offset.y));
    }
}

// Queries

int ActorManager::countActiveEnemies() {
    return countWhere(actors_, count_, isActiveEnemy);
}

Vec2<float> ActorManager::firstEnemyPosition() {
    const Actor* a = firstWhere(actors_, count_, isActiveEnemy);
    return a ? a->position() : Vec2<float>(0, -100000);
}

int ActorManager::countNotCutApart() {
    return countWhere(actors_, count_, [](const Actor& a) { return !a.isCutApart(); });
}

int ActorManager::liveEnemyCount() {
    const int n = countWhere(actors_, count_, [](const Actor& a) {
        return !a.isCutApart() && types::isLiveEnemy(a.typeCode());
    });
    // Computer-controlled heroes count as live enemies too.
    return n + heroes().countComputerHeroes();
}

void ActorManager::deleteType(int type) {
    // Every held actor of the type is removed, cut apart or not. count_ is trimmed only at the
    // next update.
    for (int i = 0; i < count_; ++i) {
        if (actors_[i] && actors_[i]->typeCode() == type)
            remove(i);
    }
}

Actor* ActorManager::firstBoss() const {
    // Only the boss in the lowest slot answers the boss queries below.
    return firstWhere(actors_, count_, [](const Actor& a) { return types::isBoss(a.typeCode()); });
}

int ActorManager::bossTypeCode() {
    const Actor* boss = firstBoss();
    // Without a boss actor, the boss queries fall back to the hero manager's samurai values.
    return boss ? boss->typeCode() : heroes().samuraiTypeCode();
}

float ActorManager::bossHealthRatio() {
    const Actor* boss = firstBoss();
    return boss ? boss->healthRatio() : heroes().samuraiHealthRatio();
}

Vec2<float> ActorManager::bossPosition() {
    const Actor* boss = firstBoss();
    return boss ? boss->position() : heroes().aimPoint();
}

bool ActorManager::bossHoldsHero() {
    const Actor* boss = firstBoss();
    return boss && boss->isHoldingHero();
}

bool ActorManager::anyLiveSummons() {
    return firstWhere(actors_, count_, [](const Actor& a) { return a.hasLiveSummons(); });
}

Vec2<float> ActorManager::actorPosition(int index) {
    if (index < 0 || index >= count_ || !actors_[index])
        return Vec2<float>(0, -10000);
    return actors_[index]->position();
}

std::pair<int, int> ActorManager::countEnemiesOutside(const float& left, const float& right) {
    std::pair<int, int> outside(0, 0);
    for (int i = 0; i < count_; ++i) {
        const Actor* a = actors_[i].get();
        // Only active actors whose type shows an indicator are counted.
        if (!a || !a->isActive() || !types::showsIndicator(a->typeCode()))
            continue;
        const float x = a->position().x;
        // For example, with left 0 and right 800, actors at x -50 and 900 give (1, 1). Any counted
        // actor between the two bounds returns (0, 0) at once.
        if (x < left)
            ++outside.first;
        else if (x > right)
            ++outside.second;
        else
            return std::pair<int, int>(0, 0);  // one in view: no arrows
    }
    return outside;
}

int ActorManager::countLittleMonkeys() {
    return countWhere(actors_, count_, [](const Actor& a) {
        return a.typeCode() == types::kLittleMonkey && inPlay(a);
    });
}

bool ActorManager::standsOnSide(int typeCode, ArenaSide side) {
    // The midpoint of the current arena divides the two sides. An actor exactly at the midpoint
    // stands on neither side.
    const float middle = (map_->currentArenaLeft() + map_->currentArenaRight()) / 2;
    return firstWhere(actors_, count_, [&](const Actor& a) {
        if (a.typeCode() != typeCode || !inPlay(a))
            return false;
        return side == ArenaSide::Right ? a.position().x > middle : a.position().x < middle;
    });
}

// Bridges

float ActorManager::heroHealthRatio() {
    return map_->heroHealthRatio();
}
// The colours are read from the map on every call; entranceColour uses the begin, end and stage
// colours.
Rgba ActorManager::spawnBeginColor() {
    return map_->colours().spawnBegin;
}
Rgba ActorManager::spawnEndColor() {
    return map_->colours().spawnEnd;
}
Rgba ActorManager::stageColor() {
    return map_->colours().stage;
}
Rgba ActorManager::deathColor() {
    return map_->colours().death;
}
float ActorManager::groundHeight() {
    return map_->groundHeight();
}
float ActorManager::arenaLeft() {
    return map_->currentArenaLeft();
}
float ActorManager::arenaRight() {
    return map_->currentArenaRight();
}
// The hero hits forward to the hero manager, so they rely on heroes() finding one.
bool ActorManager::hitHeroesPush(float damage, const Rect<float>& area,
                                 const Vec2<float>& direction, float speed, int kind) {
    return heroes().hitHeroesPush(damage, area, direction, speed, kind);
}
bool ActorManager::hitHeroesKnockBack(float damage, const Rect<float>& area, float fall,
                                      float time) {
    return heroes().hitHeroesKnockBack(damage, area, fall, time);
}
bool ActorManager::hitHeroesInRect(float damage, const Rect<float>& area) {
    return heroes().hitHeroesInRect(damage, area);
}
bool ActorManager::isHeroInAction() {
    return heroes().isHeroInAction();
}
bool ActorManager::isHeroFacingLeft() {
    return heroes().isHeroFacingLeft();
}
bool ActorManager::isHeroKnockedBack() {
    return heroes().isHeroKnockedBack();
}
bool ActorManager::isHeroTargetable() {
    return heroes().isHeroTargetable();
}
Vec2<float> ActorManager::firstStrokePoint() {
    return heroes().firstStrokePoint();
}
Vec2<float> ActorManager::heroVelocity() {
    return heroes().heroVelocity();
}
Vec2<float> ActorManager::heroPosition() {
    return heroes().heroPosition();
}

}  // namespace vosk
