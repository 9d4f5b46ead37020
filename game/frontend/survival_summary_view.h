#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/game_mode.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

struct Bests;
class Profile;

// What one endless mode's summary is made of: its layout's keys, its lines, the profile's run
// value and best, and the leaderboard a new best goes to.
struct SurvivalSummaryKind {
    // The layout's keys of the two buttons, their captions and the extras panel's place.
    struct Buttons {
        int menu, menuCaption, tryAgain, tryAgainCaption, panel;
    };
    // A line's label and the key of the value beside it; no label: the mode lacks the line.
    struct Line {
        int labelKey;
        const char* label;
        int valueKey;
    };

    GameMode mode;
    res::Id layout;
    Buttons buttons;
    const char* title;
    Line result;
    Line style;  // tower only: the run's style total
    int highscoreKey;
    Line best;
    // The run's value, as the best compares it.
    float (*runValue)(const Profile&);
    float Bests::*bestValue;
    // A run value or a best as the screen shows it.
    std::string (*shown)(float);
    const char* board;
    // The hardcore board takes hundredths of a second and the time as text.
    bool timed;

    static const SurvivalSummaryKind kHardcore;
    static const SurvivalSummaryKind kWaves;
    static const SurvivalSummaryKind kTower;
};

// The screen that closes an endless run, over the game screen: the run's result and the mode's
// best, raised when the run beat it (the profile is saved either way, and a new best above 0 is
// sent to the mode's leaderboard). MENU goes to the survival menu, TRY AGAIN runs the mode
// again.
class SurvivalSummaryView : public FrontEndView {
  public:
    // Played once as the summary comes up.
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kCheckpointSound};

    SurvivalSummaryView(GameApp& game, const Rect<float>& rect, const SurvivalSummaryKind& kind);
    ~SurvivalSummaryView() override;

    void onMenu(ViewStack& views);
    void onTryAgain(ViewStack& views);

    const SurvivalSummaryKind& kind() const { return kind_; }

    // Raises the kind's best to the run's value when that is strictly greater, and sends a
    // raise above 0 to the leaderboard. True when the best was raised.
    static bool raiseBest(const SurvivalSummaryKind& kind, Profile& profile);
    // The leaderboard's score for a best: hundredths of a second for the timed board, else the
    // best as a whole number.
    static int64_t boardScore(const SurvivalSummaryKind& kind, float best);

  private:
    void placeLine(int key, const std::string& text, bool title = false);
    // A label and its value; nothing for a line the mode lacks.
    void placeLine(const SurvivalSummaryKind::Line& line, const std::string& value);

    const SurvivalSummaryKind& kind_;
    std::unique_ptr<ImageButton> menuButton_;
    std::unique_ptr<ImageButton> tryAgainButton_;
};

class HardcoreSummaryView : public SurvivalSummaryView {
  public:
    HardcoreSummaryView(GameApp& game, const Rect<float>& rect)
        : SurvivalSummaryView(game, rect, SurvivalSummaryKind::kHardcore) {}
};

class WavesSummaryView : public SurvivalSummaryView {
  public:
    WavesSummaryView(GameApp& game, const Rect<float>& rect)
        : SurvivalSummaryView(game, rect, SurvivalSummaryKind::kWaves) {}
};

class TowerSummaryView : public SurvivalSummaryView {
  public:
    TowerSummaryView(GameApp& game, const Rect<float>& rect)
        : SurvivalSummaryView(game, rect, SurvivalSummaryKind::kTower) {}
};

}  // namespace vosk
