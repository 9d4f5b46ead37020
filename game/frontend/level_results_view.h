#pragma once

#include <memory>
#include <string>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class PowerGauge;
class Profile;
class StatBar;

// The result of a tower level, over its game screen: the level's title, its style points and
// the bonus life they gave, the health bar easing from before the bonus to after it, the stamina
// bar and the power gauge. Building it raises the tower's best level and saves the profile;
// PROCEED removes it and the run goes on. No extras panel, no music change.
class LevelCompleteView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kLevelCompleteLayout};
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kCheckpointSound};
    // The hero status group and its children.
    static constexpr int kStatusGroup = 8;
    static constexpr int kStaminaBarKey = 1;
    static constexpr int kHealthBarKey = 2;

    LevelCompleteView(GameApp& game, const Rect<float>& rect);
    ~LevelCompleteView() override;

    void onProceed(ViewStack& views);

    // The bonus life of a level's style points: a quarter, truncated toward zero.
    static int bonusLife(int style);

    StatBar* healthBar() const { return healthBar_.get(); }
    StatBar* staminaBar() const { return staminaBar_.get(); }
    PowerGauge* powerGauge() const { return powerGauge_.get(); }

  private:
    std::unique_ptr<ImageButton> proceedButton_;
    std::unique_ptr<StatBar> staminaBar_;
    std::unique_ptr<StatBar> healthBar_;
    std::unique_ptr<PowerGauge> powerGauge_;
};

// The end of a story chapter: its play time and kills and, when the chapter unlocked
// challenges, a line saying so. Building it fills the powers, starts the chapter's counters
// afresh, clears the story checkpoint and commits and saves the working progress. MENU goes to
// the main menu, DOJO opens the upgrade screen over it, CONTINUE goes on by chapter. Its second
// update may bring the chapter's picture over it.
class ChapterSummaryView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kChapterSummaryLayout};
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kChapterSummarySound};

    ChapterSummaryView(GameApp& game, const Rect<float>& rect, int chapter);

    void update(float dt, bool focused) override;

    virtual void onShown() {}
    virtual void onMenu(ViewStack& views);
    virtual void onDojo(ViewStack& views);
    virtual void onContinue(ViewStack& views);

    // Seconds of play as minutes and seconds ("1:05"). The time is held to 0 ... 2^31 - 1
    // seconds; a time that is no number counts as 0.
    static std::string chapterTimeText(float seconds);
    // The story's next level: the current level and, in the story, the run's and the game's
    // highest ones (the latter unlocking the challenges it reaches).
    static void advanceStory(Profile& profile);

    int chapter() const { return chapter_; }
    int updateCount() const { return updateCount_; }

  private:
    int updateCount_ = 0;
    int chapter_ = 0;
    std::unique_ptr<ImageButton> menuButton_;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<ImageButton> continueButton_;
};

}  // namespace vosk
