#pragma once

#include <string>

#include "game/app/game_over_tips.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

class HangmanConfig;

// One phase of the hangman's fight: the groups of a mine run and the fewest and most mines of
// a group.
struct HangmanPhase {
    int groups = 0;
    int minMines = 0;
    int maxMines = 0;
};

struct HangmanRecordValues : KillRecordValues {
    HangmanPhase phases[4];
};

// The hangman's record, the phase values truncated toward zero.
HangmanRecordValues readHangmanRecord(const HangmanConfig& record);
// The hangman record the map's context holds for its profile's difficulty (the stairway ones in the
// quest on the stairway map).
HangmanRecordValues gameHangmanRecord(ActorPlace* map);
// Phases a run can be played from: a group count below 1 taken as 1, a most below the fewest
// taken as the fewest, each with one WARNING naming the record.
void mendHangmanPhases(HangmanRecordValues& record);

// The boss who hangs high above the floor and walks only sideways. It seizes the first
// player's hero, walks to the far side of the arena and at even stops on the way throws groups
// of mines onto the floor; between runs it waits for the hero to stay near it. A hurt that does
// not kill starts a run at once. While it holds the hero the level's camera follows it.
class Hangman : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = pack::kHangmanFolder;
    static constexpr uint16_t kSoundFolder = pack::kHangmanSoundFolder;
    static constexpr int kClipCount = 7;
    static constexpr int kGameOverHint = game_over_tips::kHangman;
    // Where it hangs: this far into the arena being started, at this height.
    static constexpr float kStartInset = 220;
    static constexpr float kHangHeight = 310;
    // A run ends this far inside the arena's far edge.
    static constexpr float kRunEndInset = 160;
    // The hero this near (in x) counts as close.
    static constexpr float kCloseDistance = 220;
    // A hurt hangman lets go of the hero after this much of its run.
    static constexpr float kHurtHoldTime = 6.0f;
    static constexpr float kReleaseDelay = 0.5f;

    // Modes.
    static constexpr int kWaiting = 0, kRun = 1;
    // Actions.
    static constexpr int kIdle = 100, kSetOff = 101, kWalk = 102, kStop = 103, kTakeMine = 104,
                         kThrow = 105, kRecover = 106;

    // The position is not read: it always hangs at (started arena left + 220, 310).
    Hangman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    // Made from a record's values (the game's record is read by the one above).
    Hangman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
            const HangmanRecordValues& record);
    ~Hangman() override;

    // In a run: true while unhurt or within 6 s of the run's start; otherwise lets go of the
    // hero and answers false. The level's camera asks it every frame while the hero is out of
    // play, and that is how a hurt hangman's hold ends.
    bool isHoldingHero() const override;
    // The fire power does nothing to it.
    void powerStrike(const Vec2<float>& origin) override {}
    bool takeDamage(float amount) override;
    void update(float realDt, float dt) override;
    bool hasLiveSummons() const override { return false; }
    // A cut lets go of the hero it holds, or is about to release.
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;

    void setAction(int action) override;
    void setMode(int mode);

    // The phase (0 to 3) of the current health.
    int phase() const;
    // A count of mines of the phase, drawn evenly from its fewest to its most.
    int drawMineCount(int phase) const;

    int mode() const { return mode_; }
    int groupsThrown() const { return groupsThrown_; }
    int groupCount() const { return groupCount_; }
    int groupSize() const { return groupSize_; }
    int throwIndex() const { return throwIndex_; }
    const Vec2<float>& runStart() const { return runStart_; }
    const Vec2<float>& runEnd() const { return runEnd_; }
    const HangmanPhase& phaseValues(int i) const { return phases_[i]; }
    float clipSpeed(int i) const { return clips_[static_cast<size_t>(i)].speed; }

  private:
    void wait(const Vec2<float>& hero);
    void setOffToNextStop();
    void walk(float dt);
    void arriveAtStop();
    void throwMine();
    void playWalkCue();
    float arenaMiddle() const;
    // Lets go of the hero while a run holds it or its release is still to come.
    void releaseHold();

    int mode_ = kWaiting;
    int groupsThrown_ = 0;
    int groupCount_ = 0;
    int throwIndex_ = 0;
    int groupSize_ = 0;
    Vec2<float> runStart_;
    Vec2<float> runEnd_;
    HangmanPhase phases_[4];
};

}  // namespace vosk
