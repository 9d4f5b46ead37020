#pragma once

#include <functional>
#include <memory>

#include "engine/core/vec2.h"

namespace vosk {

class Actor;
class ActorManager;
class ActorPlace;
struct BodyCutRecord;
struct CrewCutRecord;
struct PartedCutRecord;

// What the pool hands a kind's constructor. Crew and parted kinds read enter, the projectiles
// and the mine read second; the pool leaves the field a kind does not take zero.
struct ActorSpawnArgs {
    ActorManager* pool = nullptr;
    ActorPlace* map = nullptr;
    Vec2<float> position;
    Vec2<float> second;
    bool enter = false;
};

using ActorFactory = std::function<std::unique_ptr<Actor>(const ActorSpawnArgs&)>;
using BodyCutFactory =
    std::function<std::unique_ptr<Actor>(ActorManager*, ActorPlace*, const BodyCutRecord&)>;
using CrewCutFactory =
    std::function<std::unique_ptr<Actor>(ActorManager*, ActorPlace*, const CrewCutRecord&)>;
using PartedCutFactory =
    std::function<std::unique_ptr<Actor>(ActorManager*, ActorPlace*, const PartedCutRecord&)>;

// The constructors of the kinds by type code, and of the three cut parts. Each kind joins the
// table in builtInKinds (actor_kinds.cpp); tests install stand-ins and put the old ones back.
class ActorKinds {
  public:
    // The factory of a kind code; null for a code outside the kinds or not built.
    static const ActorFactory* find(int code);
    // Installs a factory for a kind code and returns the one it replaces (empty for any
    // code that is not a kind, which installs nothing).
    static ActorFactory install(int code, ActorFactory factory);

    static const BodyCutFactory& cutBody();
    static const CrewCutFactory& crewCutPiece();
    static const PartedCutFactory& cutPiece();
    static BodyCutFactory installCutBody(BodyCutFactory factory);
    static CrewCutFactory installCrewCutPiece(CrewCutFactory factory);
    static PartedCutFactory installCutPiece(PartedCutFactory factory);
};

}  // namespace vosk
