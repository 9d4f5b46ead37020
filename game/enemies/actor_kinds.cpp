/*
 * Keeps one process-wide table of constructors: one ActorFactory per type code, plus one factory
 * for each of the three cut-part records. builtInKinds builds the table on first use. Every lookup
 * and install goes through table(), so an install replaces the entry the pool reads at its next
 * spawn. The install calls swap the stored factory out with std::exchange and hand back the
 * previous one so the caller can restore it.
 */
#include "game/enemies/actor_kinds.h"

#include <utility>

#include "game/enemies/actor.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/body_cut_record.h"
#include "game/enemies/burning_stick.h"
#include "game/enemies/crew_cut_piece.h"
#include "game/enemies/crew_kinds.h"
#include "game/enemies/cut_body.h"
#include "game/enemies/cut_piece.h"
#include "game/enemies/gorilla.h"
#include "game/enemies/gunslinger.h"
#include "game/enemies/gunslinger_bullet.h"
#include "game/enemies/hangman.h"
#include "game/enemies/hangman_bullet.h"
#include "game/enemies/hangman_mine.h"
#include "game/enemies/little_monkey.h"
#include "game/enemies/parted_cut_record.h"
#include "game/enemies/parted_kinds.h"
#include "game/enemies/phantom.h"
#include "game/enemies/samurai.h"

namespace vosk {

namespace {

// kinds is indexed directly by type code. A code with no built kind keeps an empty std::function,
// and find reports that entry as null.
struct KindTable {
    ActorFactory kinds[actor_types::kCodeCount];
    BodyCutFactory cutBody;
    CrewCutFactory crewCutPiece;
    PartedCutFactory cutPiece;
};

// The kinds built so far register here, by code.
KindTable builtInKinds() {
    KindTable t;
    // Skipper, Boatswain, Chief, Brute, Swordsman and Captain take the enter flag as their fourth
    // argument. The kinds from Samurai on take no flag.
    t.kinds[actor_types::kSkipper] = [](const ActorSpawnArgs& a) {
        // Each lambda converts the kind's unique_ptr to unique_ptr<Actor>, so every entry matches
        // the ActorFactory return type.
        return std::unique_ptr<Actor>(
            std::make_unique<Skipper>(a.pool, a.map, a.position, a.enter));
    };
    t.kinds[actor_types::kBoatswain] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(
            std::make_unique<Boatswain>(a.pool, a.map, a.position, a.enter));
    };
    t.kinds[actor_types::kChief] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Chief>(a.pool, a.map, a.position, a.enter));
    };
    t.kinds[actor_types::kBrute] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Brute>(a.pool, a.map, a.position, a.enter));
    };
    t.kinds[actor_types::kSwordsman] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(
            std::make_unique<Swordsman>(a.pool, a.map, a.position, a.enter));
    };
    t.kinds[actor_types::kCaptain] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(
            std::make_unique<Captain>(a.pool, a.map, a.position, a.enter));
    };
    t.kinds[actor_types::kSamurai] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Samurai>(a.pool, a.map, a.position));
    };
    t.kinds[actor_types::kHangman] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Hangman>(a.pool, a.map, a.position));
    };
    // The bullet and mine kinds take second as their fourth argument. spawn fills second only when
    // types::isProjectile holds for the code.
    t.kinds[actor_types::kHangmanBullet] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(
            std::make_unique<HangmanBullet>(a.pool, a.map, a.position, a.second));
    };
    t.kinds[actor_types::kHangmanMine] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(
            std::make_unique<HangmanMine>(a.pool, a.map, a.position, a.second));
    };
    t.kinds[actor_types::kGorilla] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Gorilla>(a.pool, a.map, a.position));
    };
    t.kinds[actor_types::kBurningStick] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<BurningStick>(a.pool, a.map, a.position));
    };
    t.kinds[actor_types::kLittleMonkey] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<LittleMonkey>(a.pool, a.map, a.position));
    };
    t.kinds[actor_types::kGunslinger] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Gunslinger>(a.pool, a.map, a.position));
    };
    t.kinds[actor_types::kGunslingerBullet] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(
            std::make_unique<GunslingerBullet>(a.pool, a.map, a.position, a.second));
    };
    t.kinds[actor_types::kPhantom] = [](const ActorSpawnArgs& a) {
        return std::unique_ptr<Actor>(std::make_unique<Phantom>(a.pool, a.map, a.position));
    };
    // The three cut factories get the pool, the map and the record directly instead of spawn args.
    // ActorManager calls them through placeCutPart.
    t.cutBody = [](ActorManager* pool, ActorPlace* map, const BodyCutRecord& record) {
        return std::unique_ptr<Actor>(std::make_unique<CutBody>(pool, map, record));
    };
    t.crewCutPiece = [](ActorManager* pool, ActorPlace* map, const CrewCutRecord& record) {
        return std::unique_ptr<Actor>(std::make_unique<CrewCutPiece>(pool, map, record));
    };
    t.cutPiece = [](ActorManager* pool, ActorPlace* map, const PartedCutRecord& record) {
        return std::unique_ptr<Actor>(std::make_unique<CutPiece>(pool, map, record));
    };
    return t;
}

KindTable& table() {
    // The table is built once, on the first call; C++11 makes that initialisation thread-safe. It
    // then lives until exit, and every install call changes this same object.
    static KindTable t = builtInKinds();
    return t;
}

}  // namespace

const ActorFactory* ActorKinds::find(int code) {
    // The range is checked first, so a code outside the kinds never indexes the array.
    if (!actor_types::isKind(code))
        return nullptr;
    const ActorFactory& f = table().kinds[code];
    // An empty std::function means no kind is built for this code, so the caller gets null instead
    // of an entry it cannot call.
    return f ? &f : nullptr;
}

ActorFactory ActorKinds::install(int code, ActorFactory factory) {
    // The table is left unchanged. Putting the returned empty factory back with install is again a
    // no-op for the same code.
    if (!actor_types::isKind(code))
        return ActorFactory();
    // std::exchange stores the new factory and returns the old one, so a second install can
    // restore it.
    return std::exchange(table().kinds[code], std::move(factory));
}

const BodyCutFactory& ActorKinds::cutBody() {
    return table().cutBody;
}
const CrewCutFactory& ActorKinds::crewCutPiece() {
    return table().crewCutPiece;
}
const PartedCutFactory& ActorKinds::cutPiece() {
    return table().cutPiece;
}
// The cut factories use the same swap-and-return pattern, with no code to check. If an empty
// factory is installed, the pool's cut spawns return false, because placeCutPart gets a null part.
BodyCutFactory ActorKinds::installCutBody(BodyCutFactory factory) {
    return std::exchange(table().cutBody, std::move(factory));
}
CrewCutFactory ActorKinds::installCrewCutPiece(CrewCutFactory factory) {
    return std::exchange(table().crewCutPiece, std::move(factory));
}
PartedCutFactory ActorKinds::installCutPiece(PartedCutFactory factory) {
    return std::exchange(table().cutPiece, std::move(factory));
}

}  // namespace vosk
