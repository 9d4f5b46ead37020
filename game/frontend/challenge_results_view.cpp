/*
 * Builds the two screens shown after a challenge, both keyed by the profile's current challenge
 * index. The completed view places its captions, heading, score line and three empty star frames
 * when it is built. Then update adds up the elapsed time and reveals stars 0 up to the rank
 * reached, each at its own time. A revealed star moves from its held node into the scene and plays
 * an appear animation, then a looped shine. Its buttons do nothing until a second has passed, and
 * NEXT is built only if the next challenge's story level has been reached. The failed dialog takes
 * the challenge's failure text, which is empty for an index outside the table.
 */
#include "game/frontend/challenge_results_view.h"

#include "engine/core/log_message.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/image.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_app.h"
#include "game/frontend/challenge_intro_view.h"
#include "game/frontend/challenge_records.h"

namespace vosk {

namespace {
// Keys of the completed layout's nodes that the constructor fills or drops; the stars land on keys
// 10, 11 and 12.
constexpr int kHeadingKey = 1;
constexpr int kCompletedKey = 2;
constexpr int kMenuButton = 3, kMenuCaption = 4;
constexpr int kTryAgainButton = 5, kTryAgainCaption = 6;
constexpr int kNextButton = 7, kNextCaption = 8;
constexpr int kScoreKey = 9;
constexpr int kFirstStarPlace = 10;
// The empty frames stand a little apart from where the stars land, and smaller.
constexpr float kFrameDrop = 5.0f;
constexpr float kFrameScale = 0.7f;

// Read before the dialog's base is built, from the profile's current challenge; an index outside
// the table logs one warning that names this dialog and gives an empty text.
std::string failText(GameApp& game) {
    const int index = game.profile().play.challengeIndex;
    const ChallengeRecord* record = challengeRecord(game.tables(), index, "ChallengeFailedDialog");
    return record ? record->failText : std::string();
}
}  // namespace

ChallengeCompletedView::ChallengeCompletedView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    // Each star's node starts outside the scene, owned by held, while node keeps a plain pointer
    // that stays usable after update hands ownership to the root.
    for (StarReveal& star : starReveals_) {
        star.held = std::make_unique<Node>(-1);
        star.node = star.held.get();
        star.queue = std::make_unique<AnimationQueue>(star.node);
    }
    menuButton_ = addPushButton(kMenuButton, &ChallengeCompletedView::onMenu);
    tryAgainButton_ = addPushButton(kTryAgainButton, &ChallengeCompletedView::onTryAgain);
    const std::shared_ptr<Font> caption = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    const std::shared_ptr<Font> completed = res::getFont(kCompletedFont);
    placeCaption(kMenuCaption, caption, "MENU");
    placeCaption(kTryAgainCaption, caption, "TRY AGAIN");
    GameApp& app = game_;
    const int challenge = app.profile().play.challengeIndex;
    // Without an open next challenge the layout's NEXT node is dropped and its caption is never
    // placed, so neither shows.
    if (offersNext(challenge)) {
        nextButton_ = addPushButton(kNextButton, &ChallengeCompletedView::onNext);
        placeCaption(kNextCaption, caption, "NEXT");
    } else {
        dropNode(kNextButton);
    }
    const ChallengeRecord* record =
        challengeRecord(app.tables(), challenge, "ChallengeCompletedView");
    placeColouredText(kHeadingKey, title, challengeHeading(challenge, record), kRedCaption);
    placeColouredText(kCompletedKey, completed, "CHALLENGE COMPLETED", kRedCaption);
    // The heading carries the attempt's own result, in the challenge's unit, over its stars.
    const std::string score =
        record ? "SCORE: " + ChallengeIntroView::thresholdText(app.profile().challenges.lastResult,
                                                               record->unitText)
               : std::string("SCORE");
    placeColouredText(kScoreKey, caption, score, kRedCaption);
    rank_ = app.profile().challenges.lastRank;
    for (StarReveal& star : starReveals_)
        star.queue->clear();
    const Image frame(kStarFrame);
    for (int i = 0; i < kStars; ++i) {
        const Node* place = placeholder(kFirstStarPlace + i);
        // A missing star place or frame texture skips only that frame; the frames belong to the
        // root alone and are never revealed or tracked.
        if (!place || !frame.texture)
            continue;
        auto node = std::make_unique<Node>(
            std::make_unique<SpriteDrawable>(frame, Rgba(255, 255, 255, 255)));
        node->scaleX = node->scaleY = kFrameScale;
        node->x = place->x;
        // With a place at y 100 the frame sits at y 95 at scale 0.7, and the star later lands at y
        // 100 itself.
        node->y = place->y - kFrameDrop;
        root_->addChild(std::move(node));
    }
    game_.playSound(res::getFile(kSound), false, true);
}

ChallengeCompletedView::~ChallengeCompletedView() {
    // Each queue goes before its node, whether the node is still held or in the scene.
    for (int i = kStars - 1; i >= 0; --i)
        starReveals_[i].queue.reset();
    // The buttons go next, and stars that were never shown are freed with held; shown ones are
    // already owned by the root.
    nextButton_.reset();
    tryAgainButton_.reset();
    menuButton_.reset();
    for (StarReveal& star : starReveals_)
        star.held.reset();
}

bool ChallengeCompletedView::offersNext(int challenge) const {
    // The last challenge and any index outside the read count have no next; for challenge 2 the
    // next one needs globalLevelMax of at least challenges[3].storyLevel - 1.
    if (challenge < 0 || challenge >= challengeCount(game_.tables()) - 1)
        return false;
    GameApp& app = game_;
    // The rule that unlocks challenges: the story reached one short of the challenge's level.
    return app.profile().story.globalLevelMax >=
           app.tables().challenges[challenge + 1].storyLevel - 1;
}

void ChallengeCompletedView::update(float dt, bool focused) {
    View::update(dt, focused);
    elapsed_ += dt;
    for (int i = 0; i < kStars; ++i) {
        StarReveal& star = starReveals_[i];
        // Star i shows once rank_ is at least i and elapsed_ has reached its time, and only once;
        // with rank 1 at 2 s, stars 0 and 1 show and star 2 never does.
        if (rank_ < i || elapsed_ < starRevealTime_[i] || starShown_[i])
            continue;
        starShown_[i] = true;
        if (const Node* place = placeholder(kFirstStarPlace + i)) {
            star.node->x = place->x;
            star.node->y = place->y;
        }
        // held is empty after this move, and starShown_ keeps the move from running again for the
        // same star.
        root_->addChild(std::move(star.held));
        // Appear plays once and then shine loops; each one is skipped if its animation is missing.
        if (std::shared_ptr<Animation> appear = getAnimation(kStarAppear))
            star.queue->push(appear, 1.0f, 1.0f);
        if (std::shared_ptr<Animation> shine = getAnimation(kStarShine))
            star.queue->pushLooped(shine, 1.0f);
    }
    if (focused)
        game_.pruneSounds();
}

void ChallengeCompletedView::onMenu(ViewStack& views) {
    // Taps in the first kButtonDelay seconds do nothing and play no click.
    if (!buttonsAct())
        return;
    playClick(game_);
    game_.postChallengeSelect();
}

void ChallengeCompletedView::onTryAgain(ViewStack& views) {
    if (!buttonsAct())
        return;
    playClick(game_);
    GameApp& app = game_;
    app.postStartLevel(app.profile().play.challengeIndex);
}

void ChallengeCompletedView::onNext(ViewStack& views) {
    if (!buttonsAct())
        return;
    playClick(game_);
    ScreenArgs args;
    // Reached only when offersNext held at construction; the intro is pushed over this screen,
    // which stays under it.
    args.challenge = game_.profile().play.challengeIndex + 1;
    pushScreen(game_, views, ScreenKind::ChallengeIntro, args);
}

ChallengeFailedDialog::ChallengeFailedDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, "CHALLENGE FAILED", failText(game), true, "TRY AGAIN", true, "MENU") {
    game_.playSound(res::getFile(kSound), false, true);
}

void ChallengeFailedDialog::onLeftButton(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    app.postStartLevel(app.profile().play.challengeIndex);
}

void ChallengeFailedDialog::onRightButton(ViewStack& views) {
    playClick(game_);
    game_.postChallengeSelect();
}

}  // namespace vosk
