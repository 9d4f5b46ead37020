/*
 * Builds the dialog shown before a challenge starts. On a tablet it enlarges the panel's second
 * part, then wires PROCEED and BACK to push buttons and captions them. It staggers the decorations
 * and fills in the heading, the description and the three star thresholds from the challenge's
 * record. PROCEED stores the challenge in the profile and posts the level start. BACK pops this
 * view off the stack.
 */
#include "game/frontend/challenge_intro_view.h"

#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "game/app/checked_number.h"
#include "game/app/game_app.h"
#include "game/frontend/challenge_records.h"

namespace vosk {

namespace {
constexpr int kSecondEnlarged = 1;
constexpr int kHeadingKey = 2;
constexpr int kTextKey = 3;
constexpr int kProceedButton = 4;
constexpr int kProceedCaption = 5;
constexpr int kThresholdKeys[] = {6, 7, 8};
constexpr int kBackButton = 24;
constexpr int kBackCaption = 25;
// Each decoration starts this much later in its animation than the one before.
constexpr float kPhaseStep = 0.1f;
constexpr float kTabletEnlargement = 1.2f;
}  // namespace

ChallengeIntroView::ChallengeIntroView(GameApp& game, const Rect<float>& rect, int challenge)
    : FrontEndView(game, rect, kLayout, Kind::Dialog), challenge_(challenge) {
    // The base enlarges node 0 on the tablet; the intro's panel has a second part.
    if (displayType() == kTabletDisplay) {
        if (Node* panel = placeholder(kSecondEnlarged)) {
            panel->scaleX *= kTabletEnlargement;
            panel->scaleY *= kTabletEnlargement;
        }
    }
    proceedButton_ = addPushButton(kProceedButton, &ChallengeIntroView::onProceed);
    backButton_ = addPushButton(kBackButton, &ChallengeIntroView::onBack);
    const std::shared_ptr<Font> caption = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    placeCaption(kProceedCaption, caption, "PROCEED");
    placeCaption(kBackCaption, caption, "BACK");
    // Decoration i is advanced by 0.1 × i, so the sixth one (i = 5) starts 0.5 into its animation.
    for (int i = 0; i < kDecorations; ++i) {
        if (Node* decoration = placeholder(kFirstDecoration + i))
            decoration->update(kPhaseStep * static_cast<float>(i));
    }
    // The record may be null. The heading is then still built from the index, while the
    // description and thresholds become empty strings.
    const ChallengeRecord* record =
        challengeRecord(game_.tables(), challenge_, "ChallengeIntroView");
    placeColouredText(kHeadingKey, title, challengeHeading(challenge_, record), kRedCaption);
    placeColouredText(kTextKey, caption, record ? record->text : std::string(), kRedCaption);
    for (int i = 0; i < 3; ++i) {
        placeColouredText(
            kThresholdKeys[i], caption,
            record ? thresholdText(record->rankThresholds[i], record->unitText) : std::string(),
            kRedCaption);
    }
}

ChallengeIntroView::~ChallengeIntroView() {
    backButton_.reset();
    proceedButton_.reset();
}

// For a threshold of 30 and the unit "kills", this gives "30 kills".
std::string ChallengeIntroView::thresholdText(float threshold, const std::string& unit) {
    return std::to_string(checkedInt(threshold)) + " " + unit;
}

void ChallengeIntroView::onProceed(ViewStack& views) {
    playClick(game_);
    // The index is stored before the level is posted; the challenge list reads it to open centred
    // on this challenge's row.
    game_.profile().play.challengeIndex = challenge_;
    // The level number is the challenge's index; the challenge mode picks its place and waves.
    game_.postStartLevel(challenge_);
}

void ChallengeIntroView::onBack(ViewStack& views) {
    playClick(game_);
    views.pop();
}

}  // namespace vosk
