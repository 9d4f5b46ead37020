#pragma once

#include "engine/core/rect.h"
#include "game/enemies/hangman_projectile.h"

namespace vosk {

// The hangman's mine: flies straight, without gravity, to the floor, lands with a sound and lies
// there armed. A hero who walks into its blast is hurt, pushed away against the mine's flight
// and burns for 2 s. It also goes off harmlessly once it has lain armed while the hero was free
// and the hero is taken out of play, and when no boss is left. Every blast throws a burst of
// particles and removes the mine.
class HangmanMine : public HangmanProjectile {
  public:
    static constexpr int kLying = 1;
    static constexpr uint16_t kSoundFolder = Hangman::kSoundFolder;
    static constexpr uint16_t kLandSound = 3;
    static constexpr uint16_t kExplosionSound = 4;
    // The lying clips {75, 10} to {75, 14}, one chosen per mine.
    static constexpr int kFirstFloorClip = 10;
    static constexpr int kFloorClips = 5;
    static constexpr float kPushSpeed = 40;
    static constexpr float kBurnTime = 2.0f;

    HangmanMine(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                const Vec2<float>& velocity);
    HangmanMine(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                const Vec2<float>& velocity, const BodyRecordValues& record);
    ~HangmanMine() override;

    void update(float realDt, float dt) override;
    void makeClipTable() override;
    void setAction(int action) override;

    // The blast's area at the position: 1.2 times the reach wide and 70 high, reaching the
    // whole reach to the side it faces and a fifth of it to the other.
    Rect<float> blastRect() const;

  private:
    bool heroUnavailable() const;
    void lie();
    // The burst of particles over the frame's move from before.
    void burst(const Vec2<float>& before);
};

}  // namespace vosk
