/*
 * Fakes stand in for a hero manager, an actor pool, a level place and an effect pool, each
 * answering from public fields and recording what it is asked. A FakeMap owns a FakeHeroManager
 * and hands it out through heroManagerAnswer. Its actor pool pointer stays null until a test sets
 * one, and a RecordingPool does not attach itself to the place it is given. The fakes share state
 * through the hero's health: a killing hit or an ended combo changes it, and the place's
 * heroHealthRatio reads it back. Notes go to the place's own log, to the vector a pool was built
 * with, or nowhere when no log is set.
 */
#pragma once

// The world's recording stand-ins, one per interface, shared by the tests of the maps, the
// heroes, the enemies and the level: a hero manager, a map and an actor pool. Each answers from
// public fields a test sets (grouped in an answers struct, so a test can fill all three from one
// value) and notes what it is handed: in fields a test reads, and as lines in an optional log.

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite_colour_override.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/maps/effect_pool.h"
#include "game/maps/place_interfaces.h"
#include "game/maps/world_context_test_support.h"

namespace vosk::test {

inline std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Uses the stream's default float format, so {10, 20} reads "(10,20)"; touch lines are built from
// this.
inline std::string describe(const Vec2<float>& v) {
    std::ostringstream out;
    out << "(" << v.x << "," << v.y << ")";
    return out.str();
}

// "on rrggbb" or "off": the sprite override as a draw sees it.
inline std::string spriteOverride() {
    // A null override means no colour is forced for the current draw.
    const Rgba* colour = SpriteColourOverride::current();
    if (!colour)
        return "off";
    // "on " plus six hex digits and the terminator needs 10 bytes; alpha is left out, so {255, 0,
    // 16, 128} prints "on ff0010".
    char text[16];
    std::snprintf(text, sizeof text, "on %02x%02x%02x", colour->r, colour->g, colour->b);
    return text;
}

// Lines noted into a log a test may leave unset.
class NoteLog {
  public:
    // Not owned. While it is null, note() drops every line. FakeMap points it at its own log, and
    // RecordingPool points it at its constructor's argument; a FakeHeroManager has none until a
    // test sets one.
    std::vector<std::string>* noteTo = nullptr;

  protected:
    // Only appends while a log is set, so a test that reads lines must set noteTo before the calls
    // it wants to see.
    void note(const std::string& line) {
        if (noteTo)
            noteTo->push_back(line);
    }
};

// What the fake hero manager answers.
struct HeroAnswers {
    Vec2<float> position{10, 20};
    Vec2<float> velocity{1, 0};
    Vec2<float> aim{11, 31};
    Vec2<float> strokePoint{5, 6};
    // A ratio read by healthRatio, isAnyHeroAlive and FakeMap::heroHealthRatio. A killing hit sets
    // it to 0 and endCombo sets it to afterCombo.
    float health = 1;
    // Absolute health, separate from the ratio above; only heroHealth answers it.
    float healthPoints = 80;
    float maxHealth = 1;
    float stamina = 0.5f;
    float staminaCap = 0.75f;
    // Answered only while computerHeroes is above zero; otherwise samuraiHealthRatio reports 0.
    float samuraiRatio = 0.75f;
    float comboTimer = 0.25f;
    float survived = 0;
    float dim = 0;
    // Also switches samuraiTypeCode between 32 and -1.
    int computerHeroes = 0;
    int combo = 0;
    int lastBonus = 0;
    int best = 0;
    int kills = 0;
    int orbs = 0;
    int powerUses = 0;
    bool facingLeft = false;
    bool inAction = false;
    bool knockedBack = false;
    bool targetable = true;
    bool damageBoost = false;
    bool unavailable = false;
    bool entering = false;
    bool finishing = false;
    bool exitState = false;
    bool heroesSlowMotion = false;
    bool down = false;
    bool thirdPower = false;
    bool powerCode = false;
    // What the hit, arena and orb requests return; a hit that lands with killingBlow set
    // leaves no health.
    bool hitAnswer = false;
    bool killingBlow = false;
    bool finishArenaAnswer = true;
    // A two-player match: which hero alone stands, and whether a revive finds a fallen one.
    bool firstOnlyAlive = false;
    bool secondOnlyAlive = false;
    bool reviveAnswer = true;
    // The health an ended combo leaves.
    float afterCombo = 1;
    // Not owned; null unless a test sets it.
    Hero* first = nullptr;
};

// Queries answer straight from the HeroAnswers fields. Requests from enemies land in the public
// vectors below and in calls, while what the map hands on goes to the note log. Of all the
// requests, only killing hits, ended combos and freezes change what later queries answer.
class FakeHeroManager : public HeroManager, public HeroAnswers, public NoteLog {
  public:
    // One entry per onEnemySlashed, in call order.
    struct Slashed {
        int type;
        bool killed;
    };
    // The push kind is kept only in the matching calls line.
    struct Push {
        Rect<float> area;
        Vec2<float> direction;
        float speed;
        float damage;
    };
    // The last float handed to hitHeroesKnockBack is not kept.
    struct KnockBack {
        Rect<float> area;
        float damage;
        float fall;
    };

    // Queries.
    Vec2<float> heroPosition() override { return position; }
    Vec2<float> heroVelocity() override { return velocity; }
    Vec2<float> aimPoint() override { return aim; }
    Vec2<float> firstStrokePoint() override { return strokePoint; }
    // Ignores the point asked about and always gives the hero's own position.
    void nearestHero(Vec2<float>& out, const Vec2<float>&) override { out = position; }
    float healthRatio() override { return health; }
    float heroHealth() override { return healthPoints; }
    float maxHealthRatio() override { return maxHealth; }
    float staminaRatio() override { return stamina; }
    float staminaCapRatio() override { return staminaCap; }
    float samuraiHealthRatio() override { return computerHeroes > 0 ? samuraiRatio : 0; }
    float comboTimerRatio() override { return comboTimer; }
    float survivalTime() override { return survived; }
    float sceneDimLevel() override { return dim; }
    int countComputerHeroes() override { return computerHeroes; }
    // 32 is the same code RecordingPool records for spawnSamurai.
    int samuraiTypeCode() override { return computerHeroes > 0 ? 32 : -1; }
    int comboCount() override { return combo; }
    int lastComboBonus() override { return lastBonus; }
    int bestCombo() override { return best; }
    int killCount() override { return kills; }
    int orbsCollected() override { return orbs; }
    int powerUseCount() override { return powerUses; }
    bool isHeroFacingLeft() override { return facingLeft; }
    bool isHeroInAction() override { return inAction; }
    bool isHeroKnockedBack() override { return knockedBack; }
    bool isHeroTargetable() override { return targetable; }
    bool isHeroUnavailable() override { return unavailable || frozen; }
    bool isHeroEntering() override { return entering; }
    bool isHeroFinishingArena() override { return finishing; }
    bool isHeroInExitState() override { return exitState; }
    bool isSlowMotionState() override { return heroesSlowMotion; }
    // False once down is set or health reaches 0, e.g. right after a landed killing blow.
    bool isAnyHeroAlive() override { return !down && health > 0; }
    bool areHeroesDown() override { return down; }
    bool isDamageBoostActive() override { return damageBoost; }
    bool isHeroPowerCode28to34() override { return powerCode; }
    bool isThirdPowerActive() override { return thirdPower; }
    bool isFirstPlayerOnlyAlive() override { return firstOnlyAlive; }
    bool isSecondPlayerOnlyAlive() override { return secondOnlyAlive; }
    Hero* firstPlayerHero() override { return first; }

    // What the enemies report and ask.
    void onEnemySlashed(int type, bool killed) override { slashed.push_back({type, killed}); }
    void countKill(int type) override { countedKills.push_back(type); }
    void addQuestXp(float amount) override { questXp += amount; }
    // The calls line uses std::to_string, so damage 10 reads "inRect 10.000000". Health drops to 0
    // only when the hit lands, that is, when both hitAnswer and killingBlow are set.
    bool hitHeroesInRect(float damage, const Rect<float>& area) override {
        calls.push_back("inRect " + std::to_string(damage));
        struck.push_back(area);
        if (hitAnswer && killingBlow)
            health = 0;
        return hitAnswer;
    }
    // The fall is logged with std::to_string's six decimals, e.g. "knockBack 2.500000".
    bool hitHeroesKnockBack(float damage, const Rect<float>& area, float fall, float) override {
        calls.push_back("knockBack " + std::to_string(fall));
        knockBacks.push_back({area, damage, fall});
        return hitAnswer;
    }
    bool hitHeroesPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                       float speed, int kind) override {
        calls.push_back("push " + std::to_string(kind));
        pushes.push_back({area, direction, speed, damage});
        return hitAnswer;
    }
    // A frozen hero is unavailable, as the real one is.
    void freezeHero() override {
        // Read by isHeroUnavailable; the line in calls lets a test check its order against hits
        // and timers.
        frozen = true;
        calls.push_back("freeze");
    }
    void unfreezeHero() override {
        frozen = false;
        calls.push_back("unfreeze");
    }
    void setHeroEffectTimer(float seconds, int which) override {
        // num keeps this short: seconds 1.5 for effect 2 reads "effect timer 1.5 2".
        calls.push_back("effect timer " + num(seconds) + " " + std::to_string(which));
    }
    // The samurai's dashes: noted, answered by dashAnswer.
    bool samuraiDashTarget(const Vec2<float>& p) override {
        // Both dash calls return the same dashAnswer, so a test cannot make a target succeed while
        // its steps fail.
        dashTargets.push_back(p);
        return dashAnswer;
    }
    bool samuraiDashStep() override {
        ++dashSteps;
        return dashAnswer;
    }

    // What the map hands on.
    void updateHeroes(float dt) override { note("heroes " + num(dt)); }
    // Both orb adds always report success.
    bool addHealthOrbs(int n) override {
        note("health orbs " + std::to_string(n));
        return true;
    }
    bool addXpOrbs(int n) override {
        note("xp orbs " + std::to_string(n));
        return true;
    }
    // Defaults to success; clear finishArenaAnswer to make the arena refuse to finish.
    bool finishArena() override {
        note("finish arena");
        return finishArenaAnswer;
    }
    bool enterArena(int kind) override {
        note("enter arena " + std::to_string(kind));
        return true;
    }
    // The heal is only noted, and health becomes afterCombo whatever was passed: endCombo(0.3)
    // with afterCombo 1 leaves health at 1.
    bool endCombo(float heal) override {
        note("end combo " + num(heal));
        health = afterCombo;
        return true;
    }
    bool spawnSamuraiHero(const Vec2<float>& p) override {
        note("samurai hero " + num(p.x) + " " + num(p.y));
        return true;
    }
    void stopLoopSounds() override { note("stop loop sounds"); }
    // The revive's result comes from reviveAnswer, which defaults to true.
    bool reviveFallenPartner() override {
        note("revive");
        return reviveAnswer;
    }
    // Touches and power buttons as "hero <operation> (x,y) (offset) finger player".
    void touchBegan(const Vec2<float>& p, const Vec2<float>& o, int finger, int player) override {
        // E.g. a touch at (1,2) with offset (0,0), finger 0, player 1 reads "hero touchBegan (1,2)
        // (0,0) 0 1".
        touch("touchBegan", p, o, finger, player);
    }
    void touchMoved(const Vec2<float>& p, const Vec2<float>& o, int finger, int player) override {
        touch("touchMoved", p, o, finger, player);
    }
    void touchEnded(const Vec2<float>& p, const Vec2<float>& o, int finger, int player) override {
        touch("touchEnded", p, o, finger, player);
    }
    void runTowardTouch(const Vec2<float>& p, const Vec2<float>& o, int finger,
                        int player) override {
        touch("runTowardTouch", p, o, finger, player);
    }
    void powerButtonA(int player) override { note("hero powerButtonA " + std::to_string(player)); }
    void powerButtonB(int player) override { note("hero powerButtonB " + std::to_string(player)); }
    void drawHeroes(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        // The override is read at the moment of the call, so the log shows which colour was forced
        // during each draw pass.
        note("heroes " + spriteOverride());
    }
    void drawTrails(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("trails " + spriteOverride());
    }
    void drawShadows(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("hero shadows " + spriteOverride());
    }

    std::vector<Slashed> slashed;
    std::vector<int> countedKills;
    // A single ordered list for hits, freezes and effect timers, so tests can check their
    // sequence.
    std::vector<std::string> calls;
    // Only rectangle hits add here; pushes and knock-backs have their own lists.
    std::vector<Rect<float>> struck;
    std::vector<Vec2<float>> dashTargets;
    // Counts samuraiDashStep calls; each returns dashAnswer.
    int dashSteps = 0;
    bool dashAnswer = false;
    std::vector<Push> pushes;
    std::vector<KnockBack> knockBacks;
    float questXp = 0;
    bool frozen = false;

  private:
    void touch(const char* name, const Vec2<float>& p, const Vec2<float>& o, int finger,
               int player) {
        note(std::string("hero ") + name + " " + describe(p) + " " + describe(o) + " " +
             std::to_string(finger) + " " + std::to_string(player));
    }
};

// What the fake actor pool answers.
struct PoolAnswers {
    // The code add() records for spawnGunslinger; FakeMap's standsOnSide checks against it too.
    static constexpr int kGunslingerCode = 18;
    // Answered by countNotCutApart. Every spawn raises it by alivePerSpawn and clear() sets it
    // back to 0.
    int alive = 0;
    // Live actors that each spawn adds.
    int alivePerSpawn = 1;
    int boss = -1;
    float bossHealth = 0;
    Vec2<float> bossAt{0, 0};
    bool bossHolds = false;
    bool gunslingerLeft = false;
    bool gunslingerRight = false;
    bool summons = false;
    // Returned as is, whatever bounds countEnemiesOutside is given.
    std::pair<int, int> outside{0, 0};
    // Read by index; any index outside the list gives (0, -10000).
    std::vector<Vec2<float>> positions;
    // The enemies in play and the first one's place.
    int enemies = 0;
    Vec2<float> enemy{0, 0};
};

// A place's actors as a test sets them: it answers from PoolAnswers and notes what it is handed.
class RecordingPool : public ActorPool, public PoolAnswers, public NoteLog {
  public:
    // One per spawn call. enter is false for kinds whose spawn method takes no such flag.
    struct Spawn {
        int code;
        Vec2<float> point;
        bool enter;
    };

    // The owner is not owned and is used only to answer map(); a null lines leaves the pool
    // silent.
    explicit RecordingPool(ActorPlace* owner, std::vector<std::string>* lines = nullptr)
        : map_(owner) {
        noteTo = lines;
    }

    ActorPlace* map() const { return map_; }

    // Each kind records a fixed even code from 2 to 32, e.g. a swordsman is 14.
    bool spawnGorilla(const Vec2<float>& p) override { return add(2, p, false); }
    bool spawnSkipper(const Vec2<float>& p, bool e) override { return add(4, p, e); }
    bool spawnBrute(const Vec2<float>& p, bool e) override { return add(6, p, e); }
    bool spawnBoatswain(const Vec2<float>& p, bool e) override { return add(8, p, e); }
    bool spawnCaptain(const Vec2<float>& p, bool e) override { return add(10, p, e); }
    bool spawnChief(const Vec2<float>& p, bool e) override { return add(12, p, e); }
    bool spawnSwordsman(const Vec2<float>& p, bool e) override { return add(14, p, e); }
    bool spawnBurningStick(const Vec2<float>& p) override { return add(16, p, false); }
    bool spawnGunslinger(const Vec2<float>& p) override { return add(18, p, false); }
    bool spawnPhantom(const Vec2<float>& p) override { return add(22, p, false); }
    bool spawnLittleMonkey(const Vec2<float>& p) override { return add(24, p, false); }
    bool spawnHangman(const Vec2<float>& p) override { return add(26, p, false); }
    bool spawnSamurai(const Vec2<float>& p) override { return add(32, p, false); }

    int countNotCutApart() override { return alive; }
    int countActiveEnemies() override { return enemies; }
    Vec2<float> firstEnemyPosition() override { return enemy; }
    // Empties the live count but keeps spawns, so a test still sees what was made before.
    void clear() override {
        note("clear");
        ++clears;
        alive = 0;
    }
    bool slashActors(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override {
        // Only p0.x and p1.y appear, in std::to_string form: "slash 1.000000 2.000000 3". The
        // slash always reports a cut.
        note("slash " + std::to_string(p0.x) + " " + std::to_string(p1.y) + " " +
             std::to_string(slashId));
        return true;
    }
    void clearSlashPoints() override { note("clear slash points"); }
    void deleteType(int type) override { note("delete " + std::to_string(type)); }
    void broadcastPowerEffect(float d) override { note("effect " + std::to_string(d)); }
    void broadcastPowerStrike(const Vec2<float>& o) override {
        note("strike " + std::to_string(o.x));
    }
    // Uses num, so a frame of 0.016 and scene 1 reads "actors 0.016 1".
    void update(float dt, float scene) override { note("actors " + num(dt) + " " + num(scene)); }
    void drawEntering(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("entering " + spriteOverride());
    }
    void draw(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("actors " + spriteOverride());
    }
    void drawShadows(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("actor shadows " + spriteOverride());
    }

    bool anyLiveSummons() override { return summons; }
    int bossTypeCode() override { return boss; }
    float bossHealthRatio() override { return bossHealth; }
    Vec2<float> bossPosition() override { return bossAt; }
    bool bossHoldsHero() override { return bossHolds; }
    // The answers name a gunslinger; no other kind stands anywhere.
    bool standsOnSide(int typeCode, ArenaSide side) override {
        // A gunslinger on the right stands only when gunslingerRight is set.
        return typeCode == kGunslingerCode &&
               (side == ArenaSide::Left ? gunslingerLeft : gunslingerRight);
    }
    std::pair<int, int> countEnemiesOutside(const float& left, const float& right) override {
        // Stream formatting gives short numbers: bounds 0 and 480 read "countEnemiesOutside 0
        // 480".
        std::ostringstream out;
        out << "countEnemiesOutside " << left << " " << right;
        note(out.str());
        return outside;
    }
    Vec2<float> actorPosition(int index) override {
        return index >= 0 && index < static_cast<int>(positions.size())
                   ? positions[static_cast<size_t>(index)]
                   : Vec2<float>(0, -10000);
    }

    std::vector<Spawn> spawns;
    int clears = 0;

  private:
    ActorPlace* map_;

    // Always succeeds. With alive 0 and alivePerSpawn 2, three spawns leave alive at 6.
    bool add(int code, const Vec2<float>& p, bool enter) {
        spawns.push_back({code, p, enter});
        alive += alivePerSpawn;
        return true;
    }
};

// What the fake map answers.
struct MapAnswers {
    float ground = 40;
    float arenaLeft = 0;
    float arenaRight = 480;
    float scrollLeft = 0;
    float scrollRight = 480;
    float cameraHigh = 0;
    float cameraLow = 0;
    float width = 480;
    float height = 320;
    float orbFactor = 1;
    float timer = 0;
    // Separate from the hero fake's stamina, which the place never reads.
    float heroStamina = 0.5f;
    Vec2<float> spawnPoint{300, 40};
    Rgba spawnBegin{1, 2, 3, 255};
    Rgba spawnEnd{4, 5, 6, 255};
    Rgba stage{200, 190, 180, 255};
    Rgba death{7, 8, 9, 255};
    int level = 3;
    int arenaNo = 0;
    int wave = 0;
    int bossCode = -1;
    // The tutorial step; -1 outside a lesson.
    int step = -1;
    bool slowMotion = false;
    bool shakeStrong = false;
    bool shakeMediumNow = false;
    bool shakeSmall = false;
    bool rightMargin = false;
    bool fixedCamera = false;
    // A gunslinger left of the arena's middle, as the place tells it.
    bool gunslingerLeftOfCentre = false;
    bool hintIdle = false;
    // -1: a slash is the place's own; 0 or 1: it is only noted, and answers that.
    int slashAnswer = -1;
};

// A place that answers from MapAnswers and notes what the heroes, the actors and the level ask
// of it, without any of a map's own machinery.
class FakeMap : public LevelPlace, public MapAnswers, public NoteLog {
  public:
    // kind is stored as an int so tests can compare it with plain numbers.
    struct Effect {
        int kind;  // the EffectKind's number
        EffectSpawn spawn;
    };
    // A slash handed to the place, and whether the place's own slash cut anything.
    struct Cut {
        Vec2<float> p0, p1;
        int slashId;
        bool cut;
    };

    // The bamboo forest's rules until a test names another place.
    explicit FakeMap(WorldContext& context = testWorldContext()) : context_(&context) {
        setPlace(PlaceId::BambooForest);
        // The place notes into its own log, which is ready before any call.
        noteTo = &log;
    }
    // Place::of gives a reference that is held as a pointer; place() dereferences it, so this must
    // run before place() is asked.
    void setPlace(PlaceId id) { place_ = &Place::of(id); }

    WorldContext& context() const override { return *context_; }
    const Place& place() const override { return *place_; }
    // Defaults to the owned heroes; a test may point it elsewhere or null it.
    HeroManager* heroManager() override { return heroManagerAnswer; }
    // Null until a test sets it, and a null pool is handed out as is.
    ActorPool* actorManager() override { return pool; }
    float groundHeight() override { return ground; }
    float currentArenaLeft() override { return arenaLeft; }
    float currentArenaRight() override { return arenaRight; }
    // Started and current arena bounds come from the same two fields, so they always agree.
    float startedArenaLeft() override { return arenaLeft; }
    float startedArenaRight() override { return arenaRight; }
    // Builds the camera from the answers in a fixed order: scroll bounds, camera heights, size,
    // then the two flags.
    PlaceCamera camera() override {
        return {scrollLeft, scrollRight, cameraHigh,  cameraLow,
                width,      height,      fixedCamera, rightMargin};
    }
    // Gives the same point every time; the counter shows how often one was asked for.
    Vec2<float> pickSpawnPoint() override {
        ++spawnPointsPicked;
        return spawnPoint;
    }
    // Reads the owned heroes even when heroManagerAnswer points elsewhere.
    float heroHealthRatio() override { return heroes.health; }
    float heroStaminaRatio() override { return heroStamina; }
    PlaceColours colours() override { return {spawnBegin, spawnEnd, stage, death}; }
    int levelNumber() override { return level; }
    int arenaNumber() override { return arenaNo; }
    int currentWave() override { return wave; }
    int tutorialStep() override { return step; }
    float timerFraction() override { return timer; }
    float waveOrbFactor() override { return orbFactor; }
    int bossTypeCode() override { return bossCode; }
    bool isSlowMotionState() override { return slowMotion; }
    PlaceShaking shaking() override { return {shakeStrong, shakeMediumNow, shakeSmall}; }
    bool isHintIdle() override { return hintIdle; }
    bool standsOnSide(int typeCode, ArenaSide side) override {
        // A gunslinger is reported only on the left, and only when gunslingerLeftOfCentre is set.
        return typeCode == PoolAnswers::kGunslingerCode && side == ArenaSide::Left &&
               gunslingerLeftOfCentre;
    }

    // What the heroes and actors ask of the place.
    void shakeMedium() override { ++mediumShakes; }
    void shake(float seconds) override { shakes.push_back(seconds); }
    void broadcastPowerEffect(float duration) override { earthEffects.push_back(duration); }
    void broadcastPowerStrike(const Vec2<float>& origin) override { fireStrikes.push_back(origin); }
    void beginSlash(int slashId) override { slashesBegun.push_back(slashId); }
    bool slash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override {
        // With slashAnswer -1 the outcome comes from ownSlash; 0 gives false and 1 gives true.
        // Either way, every call is added to cuts along with its outcome.
        const bool cut = slashAnswer < 0 ? ownSlash(p0, p1, slashId) : slashAnswer != 0;
        cuts.push_back({p0, p1, slashId, cut});
        return cut;
    }
    void onStoryEvent(int event, bool finished) override {
        // E.g. event 5 finished reads "5 finished", and unfinished reads "5 open".
        storyEvents.push_back(std::to_string(event) + (finished ? " finished" : " open"));
    }
    void setHintState(int state) override { hintState = state; }
    void stopHeroLoopSounds() override { note("stopHeroLoopSounds"); }
    void refreshHeroLoopSounds() override { note("refreshHeroLoopSounds"); }
    void spawnOrb(OrbKind kind, const Vec2<float>& p) override {
        (kind == OrbKind::Health ? healthOrbs : xpOrbs).push_back(p);
    }
    void spawnEffect(EffectKind kind, const EffectSpawn& e) override {
        effects.push_back({static_cast<int>(kind), e});
    }

    // What the level hands on: frames, draws and input.
    void update(float dt) override {
        note("update " + num(dt));
        updates.push_back(dt);
    }
    void draw(const Vec2<float>& offset, const Rect<float>&, const Transform&) override {
        drawOffsets.push_back(offset);
    }
    // Each input as a line: "leftButton 1 0", "touchBegan (x,y) (offset) finger", "powerButtonA".
    void input(const PlaceInput& in) override {
        // Indexed by the kind's number, so the eight names must follow PlaceInput::Kind's order.
        // The comparisons below likewise rely on the buttons coming first, touches next and power
        // buttons last.
        static const char* const kNames[] = {"leftButton",   "rightButton", "touchBegan",
                                             "touchMoved",   "touchEnded",  "runTowardTouch",
                                             "powerButtonA", "powerButtonB"};
        const std::string name = kNames[static_cast<int>(in.kind)];
        if (in.kind <= PlaceInput::Kind::RightButton)
            note(name + " " + std::to_string(in.pressed) + " " + std::to_string(in.player));
        else if (in.kind <= PlaceInput::Kind::RunTowardTouch)
            note(name + " " + describe(in.point) + " " + describe(in.viewOffset) + " " +
                 std::to_string(in.finger));
        else
            note(name);
    }
    // With no pool set, no summons are reported alive.
    bool anyLiveSummons() override { return pool && pool->anyLiveSummons(); }

    // The effect kinds spawned so far, in order.
    std::vector<int> kinds() const {
        // Copies only the kind numbers, for comparing whole sequences in one check.
        std::vector<int> k;
        for (const Effect& e : effects)
            k.push_back(e.kind);
        return k;
    }
    // Both overloads compare by number, so EffectKind values and raw ints count alike.
    int count(EffectKind kind) const { return count(static_cast<int>(kind)); }
    int count(int kind) const {
        int n = 0;
        for (const Effect& e : effects)
            n += e.kind == kind;
        return n;
    }
    // Spray particles whose spawn asked for the given particle kind.
    int countSpray(int particleKind) const {
        // Matches both the effect kind and the particle kind its spawn asked for.
        int n = 0;
        for (const Effect& e : effects)
            n += e.kind == static_cast<int>(EffectKind::Spray) && e.spawn.kind == particleKind;
        return n;
    }

    // Owned by the place and handed out by default; its health feeds heroHealthRatio.
    FakeHeroManager heroes;
    HeroManager* heroManagerAnswer = &heroes;
    ActorPool* pool = nullptr;
    // Heroes a test builds on this place, whose own slashes the place's slash tests.
    std::unique_ptr<HeroManager> heroManager_;

    // Counters and lists the place fills as it is asked; tests read and may clear them.
    int spawnPointsPicked = 0;
    int mediumShakes = 0;
    int hintState = 0;
    std::vector<float> shakes;
    std::vector<float> earthEffects;
    std::vector<Vec2<float>> fireStrikes;
    std::vector<int> slashesBegun;
    std::vector<Cut> cuts;
    std::vector<std::string> storyEvents;
    std::vector<Vec2<float>> healthOrbs;
    std::vector<Vec2<float>> xpOrbs;
    std::vector<Effect> effects;
    // Every note() from the place lands here, in call order.
    std::vector<std::string> log;
    std::vector<float> updates;
    std::vector<Vec2<float>> drawOffsets;

  private:
    // A place's own slash: the heroes a test built here are cut.
    bool ownSlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
        // With no heroes built on the place, its own slash cuts nothing.
        return heroManager_ && heroManager_->slashHeroes(p0, p1, slashId);
    }

    // Not owned; by default it is the test's world context, which must outlive the place.
    WorldContext* context_;
    const Place* place_ = nullptr;
};

// What the map hands to its effect pool: the effect's kind and the request.
class RecordingEffects : public EffectPool {
  public:
    // The owner is dereferenced here, so it must not be null.
    explicit RecordingEffects(ActorPlace* owner) : EffectPool(*owner) {}
    struct Call {
        int kind;  // the EffectKind's number
        EffectSpawn params;
    };
    // Records the kind and request, then reports success without handing the request to the base
    // pool.
    bool spawn(EffectKind kind, const EffectSpawn& p) override {
        calls.push_back({static_cast<int>(kind), p});
        return true;
    }

    // One entry per spawn, in call order.
    std::vector<Call> calls;
};

}  // namespace vosk::test
