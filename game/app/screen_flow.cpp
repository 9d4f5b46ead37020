// The screen changes: the post operations and the members they post.
#include "engine/core/function.h"
#include "game/app/game_app.h"
#include "game/app/two_player_link.h"
#include "game/config/pack_numbers.h"

namespace vosk {

namespace {

// The two story events that belong to the quest only.
constexpr int kQuestOnlyEvents[] = {-10000, -9995};

}  // namespace

void GameApp::ensureScreen(ViewStack& views) {
    // The App's loop ends over an empty stack: a change that left nothing to show and posted
    // nothing falls back to the main menu rather than ending the game.
    if (views.empty() && !callPending())
        openMainMenu(views);
}

std::unique_ptr<View> GameApp::makeScreen(ScreenKind kind, ScreenArgs args) {
    args.game = this;
    args.rect = Rect<float>(0, 0, width(), height());
    return screens_->make(kind, args);
}

void GameApp::pushScreen(ViewStack& views, ScreenKind kind, ScreenArgs args) {
    if (std::unique_ptr<View> view = makeScreen(kind, args))
        views.push(std::move(view));
}

void GameApp::clearViews(ViewStack& views) {
    while (views.pop()) {
    }
    preloadList_.clear();
    // The level whose result was owed is gone with its screens; a change that replaces the
    // screens wins over a match's start still owed.
    owedResult_ = nullptr;
    owedLevel_ = -1;
}

// Post operations.

void GameApp::challengeLaunched(int challengerId) {
    deliver([this, challengerId] { postMember(&GameApp::launchChallenge, challengerId); });
}

void GameApp::postStartLevel(int level) {
    postMember(&GameApp::startLevel, level);
}

void GameApp::postMainMenu() {
    postMember(&GameApp::openMainMenu);
}

void GameApp::postQuestMenu() {
    postMember(&GameApp::openQuestMenu);
}

void GameApp::postChallengeSelect() {
    postMember(&GameApp::openChallengeSelect);
}

void GameApp::postPauseMenu() {
    postMember(&GameApp::openPauseMenu);
}

void GameApp::postPowerGestureView() {
    postMember(&GameApp::openPowerGestureView);
}

void GameApp::postUpgradeHint() {
    postMember(&GameApp::openUpgradeHint);
}

void GameApp::postLevelComplete() {
    postMember(&GameApp::openLevelComplete);
}

void GameApp::postResultScreen(bool success) {
    postMember(&GameApp::openResultScreen, success);
}

void GameApp::postChapterSummary(int chapter) {
    if (profile_->play.gameMode == GameMode::Quest)
        postMember(&GameApp::openChapterSummary, chapter);
}

void GameApp::postChapterPicture(int picture) {
    // Each picture introduces the power of the slot with its number: the slot's flag marks
    // the picture shown. Numbers outside the slots show nothing.
    if (picture < 0 || picture >= Profile::kPowerSlots)
        return;
    bool& shown = profile_->upgrades.powerActive[picture];
    if (shown)
        return;
    shown = true;
    postMember(&GameApp::openChapterPicture, picture);
}

void GameApp::postExtrasPanel(float x, float y) {
    postMember(&GameApp::openExtrasPanel, x, y);
}

void GameApp::postStoryEvent(int event, float value) {
    postMember(&GameApp::openStoryEvent, event, value);
}

void GameApp::postCutscene(int folder, int part, int nextFolder, int nextPart, int next) {
    postMember(&GameApp::openCutscene, folder, part, nextFolder, nextPart, next);
}

void GameApp::postStoryStep(int folder, int part, int next) {
    postMember(&GameApp::runStoryStep, folder, part, next);
}

void GameApp::postCloseOverlay() {
    postMember(&GameApp::closeOverlay);
}

void GameApp::postPopView() {
    postMember(&GameApp::popView);
}

void GameApp::postEndMultiplayerSession() {
    postMember(&GameApp::endMultiplayerSession);
}

void GameApp::postCoopResult() {
    postTwoPlayerResult(&GameApp::openCoopResult);
}

void GameApp::postTwoPlayerLevelResult() {
    postTwoPlayerResult(&GameApp::openTwoPlayerLevelResult);
}

void GameApp::postCompetitiveResult() {
    postTwoPlayerResult(&GameApp::openCompetitiveResult);
}

void GameApp::postTwoPlayerResult(void (GameApp::*open)(ViewStack&)) {
    owedResult_ = postMember(open) ? nullptr : open;
}

void GameApp::postMatchLevel(int level) {
    // The other device plays this match's level or is about to: a start refused for a change
    // already pending (a panel opening, say) is owed, not lost.
    owedLevel_ = postMember(&GameApp::startLevel, level) ? -1 : level;
}

void GameApp::retryOwedPosts() {
    if (callPending())
        return;
    if (owedResult_)
        postTwoPlayerResult(owedResult_);
    else if (owedLevel_ >= 0)
        postMatchLevel(owedLevel_);
}

// Posted members.

void GameApp::popView(ViewStack& views) {
    views.pop();
}

void GameApp::closeOverlay(ViewStack& views) {
    views.pop();
    if (View* top = views.top()) {
        top->show();
        top->enable();
    }
}

void GameApp::openMainMenu(ViewStack& views) {
    multiplayerActive_ = false;
    clearViews(views);
    pushScreen(views, ScreenKind::MainMenu);
}

void GameApp::openQuestMenu(ViewStack& views) {
    multiplayerActive_ = false;
    clearViews(views);
    pushScreen(views, ScreenKind::QuestMenu);
}

void GameApp::openChallengeSelect(ViewStack& views) {
    clearViews(views);
    pushScreen(views, ScreenKind::ChallengeList);
    pushScreen(views, ScreenKind::ChallengeSelect);
}

void GameApp::openPauseMenu(ViewStack& views) {
    pushScreen(views, ScreenKind::PauseMenu);
}

void GameApp::openPowerGestureView(ViewStack& views) {
    ScreenArgs args;
    args.opener = views.top();
    pushScreen(views, ScreenKind::PowerGesture, args);
}

void GameApp::openUpgradeHint(ViewStack& views) {
    pushScreen(views, ScreenKind::UpgradeHint);
}

void GameApp::openLevelComplete(ViewStack& views) {
    pushScreen(views, ScreenKind::LevelComplete);
}

void GameApp::openExtrasPanel(ViewStack& views, float x, float y) {
    ScreenArgs args;
    args.x = x;
    args.y = y;
    pushScreen(views, ScreenKind::ExtrasPanel, args);
}

void GameApp::openChapterPicture(ViewStack& views, int picture) {
    ScreenArgs args;
    args.picture = picture;
    pushScreen(views, ScreenKind::ChapterPicture, args);
}

void GameApp::openChapterSummary(ViewStack& views, int chapter) {
    ScreenArgs args;
    args.chapter = chapter;
    pushScreen(views, ScreenKind::ChapterSummary, args);
}

void GameApp::openCoopResult(ViewStack& views) {
    pushScreen(views, ScreenKind::MultiplayerSurvivalResult);
}

void GameApp::openTwoPlayerLevelResult(ViewStack& views) {
    pushScreen(views, ScreenKind::MultiplayerSurvivalResult);
}

void GameApp::openCompetitiveResult(ViewStack& views) {
    pushScreen(views, ScreenKind::MultiplayerSurvivalResult);
}

void GameApp::openResultScreen(ViewStack& views, bool success) {
    // The result is pushed over the game screen, which stays below it.
    if (isMultiplayer()) {
        multiplayerActive_ = false;
        clearRemoteInput();
        resetFrameQueue();
        silenceTimer_ = 0;
        pushScreen(views, ScreenKind::MultiplayerSurvivalResult);
        return;
    }
    switch (profile_->play.gameMode) {
        case GameMode::Quest:
            pushScreen(views, ScreenKind::GameOverDialog);
            break;
        case GameMode::Tower:
            pushScreen(views, ScreenKind::TowerSummary);
            break;
        case GameMode::Waves:
            pushScreen(views, ScreenKind::WavesSummary);
            break;
        case GameMode::Hardcore:
            pushScreen(views, ScreenKind::HardcoreSummary);
            break;
        case GameMode::Challenge:
            pushScreen(views, success ? ScreenKind::ChallengeCompleted
                                      : ScreenKind::ChallengeFailedDialog);
            break;
        default:
            break;
    }
}

void GameApp::endMultiplayerSession(ViewStack& views) {
    // Without a level running a late end belongs to a match gone by: the next match may have
    // begun already and keeps its role.
    if (multiplayerLevel_ < 0)
        return;
    // The match is over: from now on only a new match's first message is taken.
    link_->endMatch();
    multiplayerLevel_ = -1;
    multiplayerActive_ = false;
    clearRemoteInput();
    resetFrameQueue();
    silenceTimer_ = 0;
    pushScreen(views, ScreenKind::DoneDialog);
}

void GameApp::openStoryEvent(ViewStack& views, int event, float value) {
    if (profile_->play.gameMode != GameMode::Quest) {
        for (int questOnly : kQuestOnlyEvents) {
            if (event == questOnly)
                return;
        }
    }
    View* game = views.top();
    if (game) {
        game->hide();
        game->disable();
    }
    ScreenArgs args;
    args.opener = game;
    args.event = event;
    args.value = value;
    pushScreen(views, ScreenKind::StoryEvent, args);
}

void GameApp::openCutscene(ViewStack& views, int folder, int part, int nextFolder, int nextPart,
                           int next) {
    if (profile_->play.gameMode != GameMode::Quest)
        return;
    if (next <= -1) {
        // The screen below stays under the cutscene.
        if (View* top = views.top()) {
            top->hide();
            top->disable();
        }
    } else {
        clearViews(views);
    }
    ScreenArgs args;
    args.folder = folder;
    args.part = part;
    args.nextFolder = nextFolder;
    args.nextPart = nextPart;
    args.next = next;
    pushScreen(views, ScreenKind::Cutscene, args);
    // The chapters' last cutscenes bring their summary over them at once.
    if (folder == pack::kBelowDeckStoryFolder && part == pack::kCargoLastPart)
        openChapterSummary(views, 6);
    else if (folder == pack::kEndingStoryFolder)
        openChapterSummary(views, 9);
}

void GameApp::runStoryStep(ViewStack& views, int folder, int part, int next) {
    if (next <= -1) {
        closeOverlay(views);
        // The first post made here takes the pending slot: a story event wins over a
        // follow-up cutscene.
        if (next < -1)
            postStoryEvent(next, 0.0f);
    }
    if (folder != -1 && part != -1) {
        postCutscene(folder, part, -1, -1, next);
        return;
    }
    if (next >= 0)
        postStartLevel(next);
}

void GameApp::launchChallenge(ViewStack& views, int challengerId) {}

}  // namespace vosk
