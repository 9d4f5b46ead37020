#pragma once

#include "game/hero/hero.h"

namespace vosk {

// The computer-driven samurai: a hero that stands, draws its own strokes along fixed patterns
// across the current arena, runs, leaps or dashes to their start and slashes along them with
// the player's stroke and slash code. It wears skin 1's art (folder 77), reports type code 32
// and counts as computer-driven, so the pool's boss queries fall back to it. Spawn kind 1 of
// the hero manager makes it through the factory the program installs.
class SamuraiHero : public Hero {
  public:
    static constexpr int kSlashId = 100;
    // Neither player's id (100, 101), so the trail and the slash treat it as neither.
    static constexpr int kHeroId = 102;
    static constexpr int kSkin = 1;
    static constexpr int kPatternCount = 4;

    SamuraiHero(HeroManager* manager, HeroPlace* map, const Vec2<float>& position);

    void setupClips() override;
    // ANIMATION {77, res}, whatever the skin.
    void setClip(int index, int res, float speed) override;
    void update(float dt) override;
    int isComputerDriven() override { return 1; }
    int typeCode() override { return 32; }
    void stopLoopSounds() override {}
    void restartLoopSounds() override {}
    // Draws pattern 0 to 3 as a stroke across the current arena (nothing on the two-player
    // guest, where strokes are the host's).
    void makeStroke(int pattern);

  private:
    // At no health: the fight's end as the place wants it, posted every frame.
    void postDefeat();
    // The x of the controlled player's hero, 0 without one.
    float playerX();
    // Turns toward x; level with it the facing stays.
    void faceToward(float x);

    // The player's hero's state table with the samurai's own entries and steps.
    struct States;
    static const HeroStateTable& samuraiStates();
};

}  // namespace vosk
