#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_pool.h"
#include "game/maps/place.h"

namespace vosk {

class HeroManager;

// A request to the map's effect pool. Callers fill the fields their effect needs and leave the
// others 0. For an animated effect vector is its direction, angle its rotation and mirrored its
// flip; for a particle vector is its velocity in units per 0.03 s step, scale the length of its
// flight and secondScale (spray) its size. The pool sets kind for animated effects; spray takes
// the caller's kind 0 to 4.
struct EffectSpawn {
    Vec2<float> position;
    float extra[2] = {0, 0};  // the drawing offset, which the pool sets per kind
    Vec2<float> vector;
    float angle = 0;  // degrees
    uint8_t mirrored = 0;
    float scale = 0;
    float secondScale = 0;
    int kind = 0;
};
using EffectParams = EffectSpawn;

// The effects the pool shows: the animated clips 0 to 13 by their number, then the debris and
// spray particles, the fountain and the petals.
enum class EffectKind : int {
    Flash = 0,
    LandingDust = 1,
    Leap = 2,
    RunDust = 3,
    RunDustOther = 4,
    Clash = 5,
    SlashStart = 6,  // never shown
    Hit = 7,
    HitOther = 8,
    Kill = 9,
    ShortSlashMark = 10,
    LongSlashMark = 11,
    HeavyLanding = 12,
    HeavyBurst = 13,
    Debris = 14,
    Spray = 15,
    Fountain = 16,
    Petal = 17,
};

enum class OrbKind { Health, Xp };

// The place's colours for its actors: those walking in fade from spawnBegin through spawnEnd to
// the stage colour; the dying fade from the stage colour to death.
struct PlaceColours {
    Rgba spawnBegin{0, 0, 0, 255};
    Rgba spawnEnd{0, 0, 0, 255};
    Rgba stage{0, 0, 0, 255};
    Rgba death{0, 0, 0, 255};
};

// Which of the place's three shakes run now.
struct PlaceShaking {
    bool strong = false;
    bool medium = false;
    bool small = false;
};

// What the camera may show of the place and how it follows the hero.
struct PlaceCamera {
    float scrollLeft = 0;
    float scrollRight = 0;
    float maxY = 0;
    float minY = 0;
    // The visible playfield: 480 x 320 units, 512 x 320 on a tablet.
    float screenWidth = 0;
    float screenHeight = 0;
    // The camera centres the current arena instead of following the hero.
    bool fixedArena = false;
    // The current arena keeps 80 units free on its right.
    bool rightMargin = false;
};

// One input the level hands on: a run button pressed or released by a player (0 the first,
// 1 the second), a touch at a point under the view's offset, or a power button.
struct PlaceInput {
    enum class Kind {
        LeftButton,
        RightButton,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        RunTowardTouch,
        PowerA,
        PowerB,
    };
    Kind kind = Kind::LeftButton;
    bool pressed = false;
    uint8_t player = 0;
    Vec2<float> point;
    Vec2<float> viewOffset;
    int finger = 0;

    static PlaceInput button(Kind kind, bool pressed, uint8_t player) {
        PlaceInput in;
        in.kind = kind;
        in.pressed = pressed;
        in.player = player;
        return in;
    }
    static PlaceInput touch(Kind kind, const Vec2<float>& point, const Vec2<float>& viewOffset,
                            int finger) {
        PlaceInput in;
        in.kind = kind;
        in.point = point;
        in.viewOffset = viewOffset;
        in.finger = finger;
        return in;
    }
};

// What the place is to the things in it, in three widening views. Each user takes the narrowest
// one it needs: an actor, the actor pool and the effect pool an ActorPlace; a hero and the heroes'
// manager a HeroPlace; the level a LevelPlace. Map implements all three; tests hand the users a
// recording place of their own instead of a map.

// What an actor asks of the place it plays in: the game around it, the ground and the arena's
// edges, where to enter, the colours, effects, orbs and shakes, the heroes and the other actors.
class ActorPlace {
  public:
    virtual ~ActorPlace() = default;

    // ---- The game and the place's rules ----
    virtual WorldContext& context() const = 0;
    virtual const Place& place() const = 0;
    virtual int levelNumber() = 0;
    // -1 before the first wave.
    virtual int currentWave() = 0;
    // -1 outside the tutorial.
    virtual int tutorialStep() = 0;

    // ---- Ground and arena ----
    virtual float groundHeight() = 0;
    virtual float startedArenaLeft() = 0;
    virtual float startedArenaRight() = 0;
    virtual float currentArenaLeft() = 0;
    virtual float currentArenaRight() = 0;
    // A random point on the lower edge of a spawn area of the arena being started.
    virtual Vec2<float> pickSpawnPoint() = 0;

    virtual PlaceColours colours() = 0;
    virtual void spawnEffect(EffectKind kind, const EffectSpawn& e) = 0;

    // ---- Orbs ----
    virtual void spawnOrb(OrbKind kind, const Vec2<float>& point) = 0;
    // The current wave's health-orb factor; 0 without a loaded wave.
    virtual float waveOrbFactor() = 0;

    // ---- Shakes ----
    // strong shake for 0.5 s, small shake for seconds.
    virtual void shake(float seconds) = 0;
    virtual void shakeMedium() = 0;
    virtual PlaceShaking shaking() = 0;

    // ---- Heroes and actors ----
    virtual HeroManager* heroManager() = 0;
    virtual ActorPool* actorManager() = 0;
    virtual bool isSlowMotionState() = 0;
    virtual float heroHealthRatio() = 0;
    virtual void stopHeroLoopSounds() = 0;
};

// What a hero asks beyond what every actor asks: its arena and camera, the slash it draws, the
// hint, the story's events, the powers it sends to the actors.
class HeroPlace : public ActorPlace {
  public:
    virtual int arenaNumber() = 0;
    virtual PlaceCamera camera() = 0;

    // Tests the actors, then the heroes (both always); true when either was cut.
    virtual bool slash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) = 0;
    virtual void beginSlash(int slashId) = 0;

    virtual bool isHintIdle() = 0;
    virtual void setHintState(int state) = 0;
    virtual void onStoryEvent(int event, bool finished) = 0;

    virtual void broadcastPowerEffect(float duration) = 0;
    virtual void broadcastPowerStrike(const Vec2<float>& origin) = 0;
    // The first boss's type code (-1 without one).
    virtual int bossTypeCode() = 0;
    // Whether an actor of the type code stands on that side of the arena's middle, as the hero
    // walking in takes it.
    virtual bool standsOnSide(int typeCode, ArenaSide side) = 0;
};

// What the level asks of its place: the frame, drawing and input it hands on, and what the HUD
// and the level's sounds read.
class LevelPlace : public HeroPlace {
  public:
    virtual void update(float dt) = 0;
    virtual void draw(const Vec2<float>& offset, const Rect<float>& rect,
                      const Transform& transform) = 0;
    virtual void input(const PlaceInput& in) = 0;

    // Remaining share of the checkpoint banner, 1 down to 0.
    virtual float timerFraction() = 0;
    virtual float heroStaminaRatio() = 0;
    virtual void refreshHeroLoopSounds() = 0;
    virtual bool anyLiveSummons() = 0;
};

}  // namespace vosk
