/*
 * Builds the challenge select's upper view with its title, BACK and, when the story's highest
 * global level has reached the entry count of the first arena table, the hero skin toggle;
 * otherwise the toggle's node is dropped. Touches that miss the buttons fall through, because
 * hitTest never returns this view itself. BACK tears down the view stack and pushes the main menu.
 */
#include "game/frontend/challenge_select_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"
#include "game/frontend/two_player_menu_kit.h"

namespace vosk {

namespace {
constexpr int kBackdrop = 0;
constexpr int kTitleKey = 4;
constexpr int kBackButton = 5;
constexpr int kBackCaption = 6;
constexpr int kListOnly = 7;
constexpr int kSkinToggle = 9;
}  // namespace

ChallengeSelectView::ChallengeSelectView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    // The list view below shows the backdrop.
    dropNode(kBackdrop);
    GameApp& app = game_;
    app.profile().play.gameMode = GameMode::None;
    dropNode(kListOnly);
    backButton_ = addPushButton(kBackButton, &ChallengeSelectView::onBack);
    placeCaption(kTitleKey, res::getFont(kTitleFont), "CHALLENGE SELECT");
    placeCaption(kBackCaption, res::getFont(kCaptionFont), "BACK");
    const Profile& profile = app.profile();
    // The toggle appears only once globalLevelMax is at least the table's entry count; below that,
    // skinToggle_ stays null.
    if (profile.story.globalLevelMax < app.tables().arenaTables[0].entryCount) {
        dropNode(kSkinToggle);
    } else {
        skinToggle_ = addToggleButton(kSkinToggle, &ChallengeSelectView::onSkinToggle);
        showHeroSkin(skinToggle_.get(), profile.settings.heroSkin);
    }
}

ChallengeSelectView::~ChallengeSelectView() {
    backButton_.reset();
    skinToggle_.reset();
}

View* ChallengeSelectView::hitTest(float x, float y) {
    if (!enabled())
        return nullptr;
    const Vec2<float> local = toLocal(x, y);
    // Children are tried last to first, so the one drawn on top wins; a miss on all of them
    // returns null and the touch goes to the view below.
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        if (View* hit = const_cast<View&>(*it).hitTest(local.x, local.y))
            return hit;
    }
    return nullptr;
}

void ChallengeSelectView::onBack(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    resetViews(views);
    pushScreen(game, views, ScreenKind::MainMenu);
}

void ChallengeSelectView::onSkinToggle(ViewStack& views) {
    playClick(game_);
    flipHeroSkin(game_.profile());
}

}  // namespace vosk
