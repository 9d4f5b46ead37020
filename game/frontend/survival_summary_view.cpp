#include "game/frontend/survival_summary_view.h"

#include <cmath>

#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "game/app/checked_number.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/frontend/run_time_text.h"

namespace vosk {

namespace {
// Every endless run is played at medium difficulty.
constexpr int kEndlessDifficulty = 1;
constexpr int kTitleKey = 1;
constexpr int kNone = -1;

std::string wholeNumber(float value) {
    return std::to_string(checkedInt(value));
}
}  // namespace

const SurvivalSummaryKind SurvivalSummaryKind::kHardcore = {
    GameMode::Hardcore,
    {3, 13},
    4, 8, 9, 10, 11,
    "HARDCORE SUMMARY",
    2, "TIME SURVIVED:", 3,
    kNone, kNone,
    5, 6, "BEST TIME:", 7,
    [](const Profile& p) { return p.levelSurvivalTime_; },
    &Profile::hardcoreHighscore_,
    &shortRunTime,
    "410026",
    true};

const SurvivalSummaryKind SurvivalSummaryKind::kWaves = {
    GameMode::Waves,
    {3, 12},
    7, 8, 9, 10, 11,
    "WAVES SUMMARY",
    2, "ZOMBIES KILLED:", 3,
    kNone, kNone,
    4, 5, "BEST ZOMBIE KILLS:", 6,
    [](const Profile& p) { return static_cast<float>(p.levelKillCount_); },
    &Profile::wavesHighscore_,
    &wholeNumber,
    "410036",
    false};

// The tower's level and style total are the profile's tower counters.
const SurvivalSummaryKind SurvivalSummaryKind::kTower = {
    GameMode::Tower,
    {3, 11},
    10, 11, 12, 13, 14,
    "TOWER SUMMARY",
    3, "LEVEL REACHED:", 4,
    5, 6,
    7, 8, "HIGHEST LEVEL REACHED:", 9,
    [](const Profile& p) { return static_cast<float>(p.towerScore_); },
    &Profile::towerHighscore_,
    &wholeNumber,
    "410046",
    false};

SurvivalSummaryView::SurvivalSummaryView(const Rect<float>& rect, const SurvivalSummaryKind& kind)
    : FrontEndView(rect, kind.layout, Kind::Menu), kind_(kind) {
    GameApp& app = *GameApp::instance();
    Profile& profile = app.profile();
    menuButton_ = addPushButton(kind_.menuKey, &SurvivalSummaryView::onMenu);
    tryAgainButton_ = addPushButton(kind_.tryAgainKey, &SurvivalSummaryView::onTryAgain);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(kind_.menuCaptionKey, font, "MENU");
    placeCaption(kind_.tryAgainCaptionKey, font, "TRY AGAIN");
    placeLine(kTitleKey, kind_.title, true);
    placeLine(kind_.resultLabelKey, kind_.resultLabel);
    placeLine(kind_.resultKey, kind_.shown(kind_.runValue(profile)));
    if (kind_.styleKey != kNone) {
        placeLine(kind_.styleLabelKey, "OVERALL STYLE POINTS:");
        placeLine(kind_.styleKey, std::to_string(profile.towerRunXp_));
    }
    raiseBest(kind_, profile);
    profile.save();
    placeLine(kind_.highscoreKey, "HIGHSCORE");
    placeLine(kind_.bestLabelKey, kind_.bestLabel);
    placeLine(kind_.bestKey, kind_.shown(profile.*kind_.best));
    attachExtrasPanel(kind_.panelKey);
    app.playSound(res::getFile(kSound), false, true);
}

SurvivalSummaryView::~SurvivalSummaryView() {
    tryAgainButton_.reset();
    menuButton_.reset();
}

void SurvivalSummaryView::placeLine(int key, const std::string& text, bool title) {
    placeColouredText(key, res::getFont(title ? kTitleFont : kCaptionFont), text, kRedCaption);
}

int64_t SurvivalSummaryView::boardScore(const SurvivalSummaryKind& kind, float best) {
    if (kind.timed)
        return checkedInt64(static_cast<double>(best) * 100.0);
    return checkedInt(best);
}

bool SurvivalSummaryView::raiseBest(const SurvivalSummaryKind& kind, Profile& profile) {
    const float run = kind.runValue(profile);
    float& best = profile.*kind.best;
    // An unreadable run (NaN) raises nothing; an unreadable best from an edited save is beaten
    // by any run, so the mode's best is not stuck for ever.
    const bool beaten = run > best || (std::isnan(best) && !std::isnan(run));
    if (!beaten)
        return false;
    best = run;
    if (best <= 0)
        return true;
    const int64_t score = boardScore(kind, best);
    if (kind.timed) {
        if (GameBridge::sendHighscoresWithText)
            GameBridge::sendHighscoresWithText(kind.board, score, boardRunTime(best).c_str(),
                                               false);
    } else if (GameBridge::sendHighscores) {
        GameBridge::sendHighscores(kind.board, score, false);
    }
    return true;
}

void SurvivalSummaryView::onMenu(ViewStack& views) {
    playClick();
    // The game screen below goes too: the run is over.
    resetViews(views);
    pushScreen(views, ScreenKind::SurvivalMenu);
}

void SurvivalSummaryView::onTryAgain(ViewStack& views) {
    playClick();
    GameApp& app = *GameApp::instance();
    app.profile().difficulty_ = kEndlessDifficulty;
    app.profile().gameMode_ = kind_.mode;
    // Starting the level empties the stack, this summary and the old game screen with it.
    app.postStartLevel(0);
}

}  // namespace vosk
