/*
 * Builds the dialog that the survival menu opens over itself: PROCEED and BACK buttons with their
 * captions, then, for the tower, waves and hardcore modes only, two message texts, a red HIGHSCORE
 * heading, the best's name and the player's best in that mode. modeLines picks those lines from
 * the profile's current game mode. Any other mode leaves only the two buttons. PROCEED asks the
 * game to start level 0, and BACK pops the views down through this dialog.
 */
#include "game/frontend/survival_intro_view.h"

#include "engine/scene/manager.h"
#include "game/app/checked_number.h"
#include "game/app/game_app.h"
#include "game/frontend/run_time_text.h"

namespace vosk {

namespace {
constexpr int kFirstText = 1, kHighscore = 2, kSecondText = 3, kBestName = 4, kBest = 5;
constexpr int kBack = 6, kBackCaption = 7, kProceed = 8, kProceedCaption = 9;

struct ModeLines {
    res::Id first, second;
    const char* bestName;
    std::string best;
};

// Fills lines and returns true for the three endless modes only; any other mode returns false and
// leaves lines untouched. The tower and waves bests are floats passed through checkedInt, which
// the tests show truncating (7.9 shows "7", -3.5 shows "-3") and clamping (NaN shows "0"). The
// hardcore best is a time in seconds formatted by shortRunTime.
bool modeLines(const Profile& profile, ModeLines& lines) {
    switch (profile.play.gameMode) {
        case GameMode::Tower:
            lines = {SurvivalIntroView::kTowerTexts[0], SurvivalIntroView::kTowerTexts[1],
                     "LEVEL:", std::to_string(checkedInt(profile.bests.tower))};
            return true;
        case GameMode::Waves:
            lines = {SurvivalIntroView::kWavesTexts[0], SurvivalIntroView::kWavesTexts[1],
                     "KILLS:", std::to_string(checkedInt(profile.bests.waves))};
            return true;
        case GameMode::Hardcore:
            lines = {SurvivalIntroView::kHardcoreTexts[0], SurvivalIntroView::kHardcoreTexts[1],
                     "TIME:", shortRunTime(profile.bests.hardcore)};
            return true;
        default:
            return false;
    }
}
}  // namespace

SurvivalIntroView::SurvivalIntroView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    proceedButton_ = addPushButton(kProceed, &SurvivalIntroView::onProceed);
    backButton_ = addPushButton(kBack, &SurvivalIntroView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    placeCaption(kProceedCaption, font, "PROCEED");
    placeCaption(kBackCaption, font, "BACK");
    ModeLines lines;
    // A mode without lines stops here, after the buttons and captions are already placed.
    if (!modeLines(game_.profile(), lines))
        return;
    placeTextResource(kFirstText, title, lines.first);
    placeTextResource(kSecondText, font, lines.second);
    placeColouredText(kHighscore, font, "HIGHSCORE", kRedCaption);
    placeColouredText(kBestName, font, lines.bestName, kRedCaption);
    placeColouredText(kBest, font, lines.best, kRedCaption);
}

SurvivalIntroView::~SurvivalIntroView() {
    backButton_.reset();
    proceedButton_.reset();
}

void SurvivalIntroView::onProceed(ViewStack& views) {
    playClick(game_);
    // The mode and difficulty the menu set choose the arena table.
    game_.postStartLevel(0);
}

void SurvivalIntroView::onBack(ViewStack& views) {
    playClick(game_);
    // Pops down to and including this dialog, which uncovers the same survival menu beneath it;
    // the profile's mode is left as chosen.
    popThrough(views, this);
}

}  // namespace vosk
