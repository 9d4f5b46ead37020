/*
 * Builds the end-of-run summary for the tower, waves and hardcore modes from one of three
 * SurvivalSummaryKind tables. Each table names the mode's layout keys and labels, how to read the
 * run's value and best from the profile, how to show them, its highscore board and whether it is
 * timed. The constructor places the captions and lines, raises the stored best if this run beat
 * it, and saves the profile. It then shows the best and plays the summary sound. MENU resets the
 * stack to the survival menu, and TRY AGAIN sets the mode and difficulty again and starts level 0.
 */
#include "game/frontend/survival_summary_view.h"

#include <cmath>

#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "game/app/checked_number.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/run_time_text.h"

namespace vosk {

namespace {
// Every endless run is played at medium difficulty.
constexpr int kEndlessDifficulty = 1;
constexpr int kTitleKey = 1;
// Marks a line that has no keys; such lines also carry a null label, so placeLine skips them.
constexpr int kNone = -1;

std::string wholeNumber(float value) {
    return std::to_string(checkedInt(value));
}

float runTime(const Profile& p) {
    return p.play.survivalTime;
}
float runKills(const Profile& p) {
    return static_cast<float>(p.play.killCount);
}
// The tower's level and style total are the profile's tower counters.
float runTowerLevel(const Profile& p) {
    return static_cast<float>(p.tower.score);
}

}  // namespace

// Hardcore is the only timed kind: its value is seconds shown through shortRunTime, and it has no
// style line.
const SurvivalSummaryKind SurvivalSummaryKind::kHardcore = {
    GameMode::Hardcore,
    {pack::kLayoutFolder, pack::kHardcoreSummaryLayout},
    {4, 8, 9, 10, 11},
    "HARDCORE SUMMARY",
    {2, "TIME SURVIVED:", 3},
    {kNone, nullptr, kNone},
    5,
    {6, "BEST TIME:", 7},
    &runTime,
    &Bests::hardcore,
    &shortRunTime,
    "410026",
    true};

const SurvivalSummaryKind SurvivalSummaryKind::kWaves = {
    GameMode::Waves,
    {pack::kLayoutFolder, pack::kWavesSummaryLayout},
    {7, 8, 9, 10, 11},
    "WAVES SUMMARY",
    {2, "ENEMIES KILLED:", 3},
    {kNone, nullptr, kNone},
    4,
    {5, "BEST ENEMY KILLS:", 6},
    &runKills,
    &Bests::waves,
    &wholeNumber,
    "410036",
    false};

// Only the tower kind has a style line; the constructor fills its value from the profile's tower
// xp.
const SurvivalSummaryKind SurvivalSummaryKind::kTower = {
    GameMode::Tower,
    {pack::kLayoutFolder, pack::kTowerSummaryLayout},
    {10, 11, 12, 13, 14},
    "TOWER SUMMARY",
    {3, "LEVEL REACHED:", 4},
    {5, "OVERALL STYLE POINTS:", 6},
    7,
    {8, "HIGHEST LEVEL REACHED:", 9},
    &runTowerLevel,
    &Bests::tower,
    &wholeNumber,
    "410046",
    false};

SurvivalSummaryView::SurvivalSummaryView(GameApp& game, const Rect<float>& rect,
                                         const SurvivalSummaryKind& kind)
    : FrontEndView(game, rect, kind.layout, Kind::Menu), kind_(kind) {
    GameApp& app = game_;
    Profile& profile = app.profile();
    const SurvivalSummaryKind::Buttons& keys = kind_.buttons;
    menuButton_ = addPushButton(keys.menu, &SurvivalSummaryView::onMenu);
    tryAgainButton_ = addPushButton(keys.tryAgain, &SurvivalSummaryView::onTryAgain);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(keys.menuCaption, font, "MENU");
    placeCaption(keys.tryAgainCaption, font, "TRY AGAIN");
    placeLine(kTitleKey, kind_.title, true);
    // The run's value is shown before raiseBest can overwrite the best.
    placeLine(kind_.result, kind_.shown(kind_.runValue(profile)));
    // placeLine skips this for waves and hardcore, whose style line has no label.
    placeLine(kind_.style, std::to_string(profile.tower.xp));
    // The best is raised and saved before it is shown, so when this run beat the old best the line
    // below shows this run.
    raiseBest(kind_, profile);
    profile.save();
    placeLine(kind_.highscoreKey, "HIGHSCORE");
    placeLine(kind_.best, kind_.shown(profile.bests.*kind_.bestValue));
    attachExtrasPanel(keys.panel);
    app.playSound(res::getFile(kSound), false, true);
}

SurvivalSummaryView::~SurvivalSummaryView() {
    tryAgainButton_.reset();
    menuButton_.reset();
}

void SurvivalSummaryView::placeLine(int key, const std::string& text, bool title) {
    placeColouredText(key, res::getFont(title ? kTitleFont : kCaptionFont), text, kRedCaption);
}

void SurvivalSummaryView::placeLine(const SurvivalSummaryKind::Line& line,
                                    const std::string& value) {
    // A line without a label places neither its label nor its value.
    if (!line.label)
        return;
    placeLine(line.labelKey, line.label);
    placeLine(line.valueKey, value);
}

// Timed bests go to the board in hundredths of a second: a best of 12.5 s is sent as 1250. The
// multiply is done in double before checkedInt64. Other kinds send the best as an int through
// checkedInt.
int64_t SurvivalSummaryView::boardScore(const SurvivalSummaryKind& kind, float best) {
    if (kind.timed)
        return checkedInt64(static_cast<double>(best) * 100.0);
    return checkedInt(best);
}

bool SurvivalSummaryView::raiseBest(const SurvivalSummaryKind& kind, Profile& profile) {
    const float run = kind.runValue(profile);
    float& best = profile.bests.*kind.bestValue;
    // An unreadable run (NaN) raises nothing; an unreadable best from an edited save is beaten
    // by any run, so the mode's best is not stuck for ever.
    const bool beaten = run > best || (std::isnan(best) && !std::isnan(run));
    if (!beaten)
        return false;
    best = run;
    // A beaten best of zero or below is stored but not sent to any board.
    if (best <= 0)
        return true;
    const int64_t score = boardScore(kind, best);
    if (kind.timed) {
        // Each bridge call is made only when its function pointer is set; a timed score also
        // carries its run time as text.
        if (GameBridge::sendHighscoresWithText)
            GameBridge::sendHighscoresWithText(kind.board, score, boardRunTime(best).c_str(),
                                               false);
    } else if (GameBridge::sendHighscores) {
        GameBridge::sendHighscores(kind.board, score, false);
    }
    return true;
}

void SurvivalSummaryView::onMenu(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // The game screen below goes too: the run is over.
    resetViews(views);
    pushScreen(game, views, ScreenKind::SurvivalMenu);
}

void SurvivalSummaryView::onTryAgain(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    // Both are set again from this kind, so the restart plays the same mode at medium difficulty
    // whatever the profile holds now.
    app.profile().play.difficulty = kEndlessDifficulty;
    app.profile().play.gameMode = kind_.mode;
    // Starting the level empties the stack, this summary and the old game screen with it.
    app.postStartLevel(0);
}

}  // namespace vosk
