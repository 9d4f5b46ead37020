#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "game/app/world_context.h"
#include "game/maps/arena_records.h"
#include "game/maps/layer_record.h"
#include "game/maps/map_build.h"
#include "game/maps/place.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

class ActorPool;
class Animation;
class AnimationQueue;
class ColorQuadDrawable;
class Composition;
class EffectPool;
class HeroManager;
class MapConfig;
class Node;
class OrbPool;

// The abstract base of every place that can be played. It owns the heroes, the actors, the
// effects and the two orb pools, holds the scenery layers, the place's colours, the darkening
// quad, the shake and banner timers, and forwards input, slashes and effect requests. A place
// derives from it, supplies its layers, arenas and drawing, and replaces what its own rules
// change.
//
// Two base constructors: the single-player one does the whole set-up; the default one (stand-ins
// in tests) leaves the three managers and the orb pools null and the screen size 0. A place
// builds on the third, protected one, which picks the single-player or the two-player set-up
// by its MapBuild.
class Map : public LevelPlace {
  public:
    static constexpr int kWaveCapacity = 200;
    static constexpr int kSpawnCapacity = 30;

    // An arena code of a place and the layer it shows.
    struct ArenaCode {
        int code, layer;
    };
    // Where a place's arenas come from: its map group in the mode's arena table, its transit
    // layer (every code missing from its table), its name for the log, and its arena codes.
    struct ArenaSource {
        int group;
        int transitLayer;
        const char* place;
        const ArenaCode* codes;
        size_t codeCount;
    };
    // The layer an arena code shows in a place; the transit layer for a code it lacks.
    static int layerOfArenaCode(int code, const ArenaSource& source);
    // 1 for a transit arena (a code the table lacks), else 0.
    static int transitOfArenaCode(int code, const ArenaSource& source);

    Map(WorldContext& context, int levelNumber, float groundHeight);
    explicit Map(WorldContext& context);
    virtual ~Map();

    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // What the place, its heroes and its actors read and write of the game around them.
    WorldContext& context() const override { return *context_; }

    // The side this map plays; Single outside a match.
    MapBuild::Side side() const { return side_; }

    // What the place's rules and looks are; a stand-in's is PlaceId::None.
    const Place& place() const override { return *place_; }

    // Makes both orb pools: health orbs {79,11}/{79,12}, XP orbs {79,13}/{79,14}.
    void createOrbPools();

    // ---- Frame ----
    // One frame: darkening, timers, scenery, waves (scene step), heroes, actors, orbs,
    // effects, hint, arena exit, tower flag and checkpoint, in that order. In slow motion the
    // scene step is dt x 0.01; heroes, orbs, hint and timers take dt.
    void update(float dt) override;
    // Back layers, entering actors, middle layers, darkening, shadows, actors and heroes in the
    // stage colour, orbs, effects, the place's additions, trails, front layers, the overlay.
    void draw(const Vec2<float>& offset, const Rect<float>& rect,
              const Transform& transform) override;
    virtual void updatePlace(float /*dt*/) {}

    // ---- Scenery layers ----
    // Every place fills layers_ here (allocateLayers, then setLayer).
    virtual void buildLayers() {}
    // A layer from a composition; a missing one gives an empty layer of width 0, never drawn.
    LayerRecord& setLayer(bool animated, int index,
                          const std::shared_ptr<Composition>& composition);
    virtual void drawLayer(int index, const Vec2<float>& position, const Transform& transform);
    void clearLayers();
    void reloadLayers();
    // Animates the animated layers drawn since the last update.
    virtual void updateLayers(float dt);
    // Every place draws its group 0 (back), 1 (middle) and 2 (front) here.
    virtual void drawLayerGroup(int /*group*/, const Vec2<float>& /*offset*/,
                                const Rect<float>& /*rect*/, const Transform& /*transform*/) {}
    void drawBackLayers(const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform);
    void drawMiddleLayers(const Vec2<float>& offset, const Rect<float>& rect,
                          const Transform& transform);
    void drawFrontLayers(const Vec2<float>& offset, const Rect<float>& rect,
                         const Transform& transform);

    // ---- Arenas and waves ----
    // Saves the story progress, then takes the arena's spawn areas from the indexed colour
    // quads among its layer's children (at most kSpawnCapacity).
    void startArena(int arena);
    void freeSpawnTable();
    void allocateWaves();
    void resetWaves();
    void freeWaves();
    virtual void startWave(int wave);
    virtual void updateWaves(float dt);
    virtual void buildArenas() {}
    void freeArenas();
    // A random point on the lower edge of a spawn area of the arena being started, a wide area
    // picked more often; (0, 0) without spawn areas.
    Vec2<float> pickSpawnPoint() override;
    // The waves of entry entryIndex of the mode's arena table (challenge and two-player
    // level modes read theirs elsewhere); an entry outside the list loads nothing.
    void loadArenaWaves(int entryIndex);
    void loadChallengeWaves(int ignored);
    void loadSharedLevelWaves(int /*entryIndex*/) {}
    // Called every frame while the script has run out and no actor is left.
    virtual void onWavesFinished();
    // The hero has left the arena: the next one becomes current; after the last the next level
    // is posted, the same one on every call until the game takes it.
    virtual void goToNextArena();
    // Clears the field and prepares the next arena, unless it is the last or a transit one.
    void prepareNextArena();
    virtual void startNextLevel(int levelNumber);
    virtual void onArenaStart(int /*arena*/) {}
    float startedArenaLeft() override;
    float startedArenaRight() override;
    float currentArenaLeft() override;
    float currentArenaRight() override;
    bool isCurrentArenaFlagged();
    int arenaNumber() override;
    // -1 before the first wave.
    int currentWave() override { return currentWave_; }
    // The current wave's health-orb factor; 0 without a loaded wave.
    float waveOrbFactor() override;
    void deleteActorsOfType(int type);

    // ---- Orbs ----
    void spawnOrb(OrbKind kind, const Vec2<float>& point) override;

    // ---- Slashes ----
    // Tests the actors, then the heroes (both always); true when either was cut.
    bool slash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override;
    void beginSlash(int slashId) override;

    // ---- Hint overlay: one animated picture of folder 109 over the scene ----
    bool isHintIdle() override { return hintState_ == 0; }
    // States 1-20 play their clip once; 0 is idle and forgets the actor pool's killer.
    void setHintState(int state) override;
    virtual void updateHint(float dt);
    virtual void drawHint(const Vec2<float>& offset, const Rect<float>& rect,
                          const Transform& transform);

    // ---- Input; player 0 the first player, 1 the second ----
    // Buttons reach the player's hero, touches and power buttons the first player's.
    void input(const PlaceInput& in) override;
    // One input of each kind, as input() takes it.
    void leftButton(bool pressed, uint8_t player) {
        input(PlaceInput::button(PlaceInput::Kind::LeftButton, pressed, player));
    }
    void rightButton(bool pressed, uint8_t player) {
        input(PlaceInput::button(PlaceInput::Kind::RightButton, pressed, player));
    }
    void touchBegan(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
        input(PlaceInput::touch(PlaceInput::Kind::TouchBegan, point, viewOffset, finger));
    }
    void touchMoved(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
        input(PlaceInput::touch(PlaceInput::Kind::TouchMoved, point, viewOffset, finger));
    }
    void touchEnded(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
        input(PlaceInput::touch(PlaceInput::Kind::TouchEnded, point, viewOffset, finger));
    }
    void runTowardTouch(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
        input(PlaceInput::touch(PlaceInput::Kind::RunTowardTouch, point, viewOffset, finger));
    }
    void powerButtonA() { input(PlaceInput::button(PlaceInput::Kind::PowerA, true, 0)); }
    void powerButtonB() { input(PlaceInput::button(PlaceInput::Kind::PowerB, true, 0)); }

    // ---- Colours ----
    PlaceColours colours() override {
        return {spawnBeginColor_, spawnEndColor_, stageColor_, deathColor_};
    }
    Rgba stageColor() const { return stageColor_; }
    Rgba hitColor() { return hitColor_; }

    // ---- Heroes ----
    HeroManager* heroManager() override { return heroManager_.get(); }
    float heroStaminaRatio() override;
    float heroHealthRatio() override;
    bool isSlowMotionState() override;
    void stopHeroLoopSounds() override;
    void refreshHeroLoopSounds() override;

    // ---- Actors ----
    ActorPool* actorManager() override { return actorManager_.get(); }
    void broadcastPowerEffect(float duration) override;
    void broadcastPowerStrike(const Vec2<float>& origin) override;
    bool anyLiveSummons() override;
    // The first boss's type code (-1 without one).
    int bossTypeCode() override;
    // As the actor pool answers: a hero walking in stops short of a gunslinger, and the level's
    // camera shifts toward it.
    bool standsOnSide(int typeCode, ArenaSide side) override;

    // ---- Shake and banner ----
    // strong shake for 0.5 s, small shake for seconds.
    void shake(float seconds) override;
    void shakeMedium() override;
    PlaceShaking shaking() override {
        return {isShakingStrong(), isShakingMedium(), isShakingSmall()};
    }
    bool isShakingMedium() const { return shakeMediumTime_ > 0; }
    bool isShakingSmall() const { return shakeSmallTime_ > 0; }
    bool isShakingStrong() const { return shakeStrongTime_ > 0; }
    // Remaining share of the checkpoint banner, 1 down to 0.
    float timerFraction() override;

    // ---- Effects: forwarded unchanged to the effect pool ----
    void spawnEffect(EffectKind kind, const EffectSpawn& e) override;

    // ---- Camera and level ----
    // The camera's record from the place's answers below.
    PlaceCamera camera() override;
    // The camera centres the current arena instead of following the hero.
    virtual bool isFixedCameraArena() { return false; }
    // The current arena keeps 80 units free on its right.
    virtual bool hasRightMargin() { return false; }
    virtual float scrollLeftLimit() { return scrollLeftLimit_; }
    virtual float scrollRightLimit() { return scrollRightLimit_; }
    // The visible playfield: 480 x 320 units, 512 x 320 on a tablet.
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    float groundHeight() override { return groundHeight_; }
    int levelNumber() override { return levelNumber_; }
    // -1 outside the tutorial.
    int tutorialStep() override { return -1; }
    void onStoryEvent(int /*event*/, bool /*finished*/) override {}

    // For tests and the HUD.
    OrbPool* healthOrbs() const { return healthOrbs_.get(); }
    OrbPool* xpOrbs() const { return xpOrbs_.get(); }
    EffectPool* effectPool() const { return effectPool_.get(); }
    int layerCount() const { return layerCount_; }
    LayerRecord& layer(int index) { return layers_[index]; }
    Node* dimNode() const { return dimNode_.get(); }
    Node* tabletBarNode() const { return tabletBarNode_.get(); }
    const WaveRecord* waves() const { return waves_.get(); }
    int waveCapacity() const { return waveCapacity_; }
    const SpawnArea* spawnAreas() const { return spawnAreas_.get(); }
    int spawnCount() const { return spawnCount_; }
    int currentArena() const { return currentArena_; }
    int startedArena() const { return startedArena_; }
    int arenaCount() const { return arenaCount_; }
    const ArenaRecord& arena(int index) const { return arenas_[index]; }
    int waveCount() const { return waveCount_; }
    float waveTime() const { return waveTime_; }
    bool arenaFinished() const { return arenaFinished_; }
    float dimLevel() const { return dimLevel_; }
    int hintState() const { return hintState_; }
    float hintTime() const { return hintTime_; }
    Node* hintNode() const { return hintNode_.get(); }
    // A co-operative match gives both players this long, from the level's start, before the
    // host's first wave comes: both heroes walk in and stand ready, as a one-player level's
    // hero does before anyone strikes.
    static constexpr float kCoopStartHold = 5.0f;
    // Seconds until the held first wave comes; 0 when none is held.
    float startWavesHold() const { return startWavesHold_; }

  protected:
    // A place names itself first thing in its constructor.
    void setPlace(PlaceId id) { place_ = &Place::of(id); }

    // A place's base. Single-player: the set-up of Map(levelNumber, groundHeight). Two-player:
    // the default form, then (the guest first empties the world-state queue) the level number
    // kept, the log line "<class> init", the ground height, player 0's charges reset, the
    // host's "<class> init 1", arena 0, and the seeding, timers, screen, managers, pools and
    // wave records of the single-player set-up; no story progress and no darkening quad.
    Map(WorldContext& context, int levelNumber, float groundHeight, const MapBuild& build);

    // How a place's start ends once its arenas, heroes and waves are in place.
    enum class StartEnd {
        ArenaStart,           // the start arena's own start (in a match the level's)
        ArenaStartThenWaves,  // as ArenaStart, but one-player the waves load after it
        PlaceOwn,             // nothing more: the place ends its start itself
    };
    // The head of a place's constructor: it names the place and keeps the arena code. In
    // one-player play reaching it completes the quest achievement its row names and, given a
    // map group (not -1), the start arena is chosen among the mode's entries.
    void enterPlace(PlaceId id, int arenaCode, const MapBuild& build, int group);
    // The start every place shares, after its colours: layers, arenas, the start arena, the
    // heroes, the waves, then as end says; one-player, an arena start then clears the restart
    // flag, so the start arena's story skips its cutscene on a restart.
    void startPlace(const MapBuild& build, StartEnd end);

    // The start arena's heroes on the ground, its left - 300: one, two in a match.
    void spawnStartHeroes();
    // The waves a place starts with: the start arena's entry alone, the entry numbered by the
    // level in a match. A co-operative host holds them for its first seconds (below).
    void loadStartWaves();
    // The frame of a two-player map: shake timers, the scene, the waves every frame, heroes,
    // actors, orbs and effects, orb collection (and the ship cargo's hint), then the received
    // world-state frames are emptied. No darkening, banner, arena exit, tower flag or
    // checkpoint: a match stays in its arena.
    void updateTwoPlayer(float dt);

    // The current arena begins: its scroll limits (a transit arena spans its neighbours), the
    // hero walks in, the place's own start.
    void enterCurrentArena();
    // Fresh empty layer records (the old ones destroyed first).
    void allocateLayers(int count);
    // The five colours from a place's record, in its field order.
    void setColors(const MapConfig& config);
    // The later places' colours: their own record's in a match, else the bamboo forest's.
    void setColorsOf(const MapConfig& own, const MapBuild& build);
    // The arena index clamped into the list (0 without arenas).
    int arenaIndex(int arena) const;
    // How many entries of the mode's entry list a place looks at: at most limit, never more
    // than the table holds.
    int countedEntries(int limit) const;
    // The start arena by mode. Quest: the place's (group's) entries among the first counted
    // before the level's own, and the level number becomes the place's first entry; a level
    // past them plays the last one. Waves: arena 0, the level kept. Others: arena 0, level 0.
    void chooseStartArena(int group, int counted);
    // The quest part of chooseStartArena alone.
    void findQuestArena(int group, int counted);
    // The arenas, side by side from x = 0, each as wide as its layer: in a challenge the
    // challenge's arena, in a two-player level one transit arena, else the place's entries
    // among the first counted of the mode's table. Without any, one transit arena and one
    // ERROR line. The start arena is clamped into the list.
    void buildArenaList(const ArenaSource& source, int counted);
    // Spawns one enemy of type code at a new spawn point: the crew kinds with the entering
    // flag, type 32 as the samurai hero when samuraiHero is set.
    void spawnOfType(int type, bool entering, bool samuraiHero);

    std::unique_ptr<OrbPool> healthOrbs_;
    std::unique_ptr<OrbPool> xpOrbs_;
    std::unique_ptr<LayerRecord[]> layers_;
    int layerCount_ = 0;
    int arenaCode_ = 0;
    int levelNumber_ = 0;
    float scrollLeftLimit_ = 0;
    float scrollRightLimit_ = 0;
    float groundHeight_ = 0;
    float screenWidth_ = 0;
    float screenHeight_ = 0;
    std::unique_ptr<HeroManager> heroManager_;
    std::unique_ptr<ActorPool> actorManager_;
    std::unique_ptr<EffectPool> effectPool_;
    float dimLevel_ = 0;
    float dimSpeed_ = 2.0f;
    float dimTarget_ = 0;
    std::unique_ptr<Node> dimNode_;
    ColorQuadDrawable* dimQuad_ = nullptr;  // owned by dimNode_
    std::unique_ptr<Node> tabletBarNode_;
    float shakeMediumTime_ = 0;
    float shakeSmallTime_ = 0;
    float shakeStrongTime_ = 0;
    Rgba spawnBeginColor_{0, 0, 0, 255};
    Rgba spawnEndColor_{0, 0, 0, 255};
    Rgba stageColor_{0, 0, 0, 255};
    Rgba deathColor_{0, 0, 0, 255};
    Rgba hitColor_{0, 0, 0, 255};
    int spawnCapacity_ = 0;
    int spawnCount_ = 0;
    std::unique_ptr<SpawnArea[]> spawnAreas_;
    int currentWave_ = -1;
    float waveTime_ = 0;
    int waveCount_ = 0;
    int waveCapacity_ = 0;
    std::unique_ptr<WaveRecord[]> waves_;
    int currentArena_ = 0;
    int arenaCount_ = 0;
    std::unique_ptr<ArenaRecord[]> arenas_;
    int startedArena_ = 0;
    bool arenaFinished_ = false;
    float bannerTime_ = 0;
    float bannerDuration_ = 2.0f;
    int hintState_ = 0;
    float hintTime_ = 0;
    std::unique_ptr<Node> hintNode_;
    std::unique_ptr<AnimationQueue> hintQueue_;  // on hintNode_; destroyed before it
    std::shared_ptr<Animation> hintAnimation_;

    // The step of the frame's timers and darkening; places with a frame of their own use it.
    void updateTimers(float dt);
    void updateShakeTimers(float dt);
    // The frame's middle: heroes at dt, actors (dt, scene step), both orb pools, the effects.
    void updateWorld(float dt, float scene);
    // The orbs near the hero handed to the heroes.
    void collectOrbs();

    // ---- What a place adds to draw ----
    // The darkening quad's alpha at full darkness (times dimLevel_); 0 draws none. The base
    // darkens by 100, and not at all in the two-player modes.
    virtual int dimAlpha();
    // Drawn after the effects and before the hero trails, sprites still in the stage colour.
    virtual void drawOverEffects(const Vec2<float>& /*offset*/, const Rect<float>& /*rect*/,
                                 const Transform& /*transform*/) {}
    // Drawn over the front layers: the hint, then the bar of a tablet screen.
    virtual void drawOverlay(const Vec2<float>& offset, const Rect<float>& rect,
                             const Transform& transform);
    // Every sprite drawn while on takes colour instead of its own.
    void overrideSprites(bool on, const Rgba& colour = Rgba(0, 0, 0, 255));

  private:
    // The quest's story progress reaches levelNumber; challenges open by the new story level.
    void noteStoryLevel(int levelNumber);
    // What every constructor does first.
    void setUpCommon();
    void setUpSingle(int levelNumber);
    void setUpTwoPlayer(int levelNumber, float groundHeight, const MapBuild& build);
    // The managers, the effect pool, the orb pools and the wave records.
    void createParts();

    WorldContext* context_;
    const Place* place_ = &Place::of(PlaceId::None);
    MapBuild::Side side_ = MapBuild::Side::Single;
    // Seconds of play before a co-operative host's first wave comes, while it still waits.
    float startWavesHold_ = 0;
    bool orbsMayDrop(bool health);
};

}  // namespace vosk
