/*
 * Each frame, shows the slash count from the shared HudRecord. The constructor takes the
 * placeholder's position, builds the text only when the placeholder exists, and hands itself to a
 * HudElementAnimator on parent. update first clears its state when hud_->entering is set. A
 * two-player banner or revive prompt then takes priority. Otherwise it shows the count, with a
 * jitter and a fade.
 */
#include "game/ingame/slash_counter.h"

#include <memory>

#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "SlashCounter";
constexpr float kBannerSeconds = 5.0f;
constexpr double kJitterSeconds = 0.2;
constexpr float kJitterStep = 0.03f;

// Any mode other than the three named ones gets the 300-second banner.
const char* modeBanner(GameMode mode) {
    switch (mode) {
        case GameMode::Coop:
            return "SURVIVAL";
        case GameMode::Competitive60:
            return "COMPETITIVE  60 SEC";
        case GameMode::Competitive150:
            return "COMPETITIVE  150 SEC";
        default:
            return "COMPETITIVE  300 SEC";
    }
}

}  // namespace

SlashCounter::SlashCounter(const HudRecord* hud, Node& parent, const Profile& profile,
                           GameRandom& random)
    : hud_(hud), profile_(profile), random_(random) {
    const Placeholder place = takePlaceholder(parent, kPlaceholderKey, kWidget);
    baseX_ = place.x;
    baseY_ = place.y;
    // Without a placeholder the text stays unbuilt, though the base position is still kept.
    if (place.found) {
        text_.build(parent, kHudFont, baseX_, baseY_);
        text_.setText("", kAnchorCentreHalfDown);
    }
    parent.addAnimation(std::make_unique<HudElementAnimator<SlashCounter>>(this));
}

bool SlashCounter::showTwoPlayerText() {
    const GameMode mode = profile_.play.gameMode;
    if (!isTwoPlayerHudMode(mode))
        return false;
    const char* text = nullptr;
    // Before survival reaches 5 s the mode banner wins; after that, only co-op with a revive
    // pending shows text.
    if (hud_->survival < kBannerSeconds)
        text = modeBanner(mode);
    else if (mode == GameMode::Coop && hud_->revive)
        text = "Pinch the screen to revive your friend";
    if (!text)
        return false;
    if (Node* node = text_.node())
        node->x = baseX_;
    text_.setAlpha(255);
    text_.setText(text, kAnchorLeft);
    return true;
}

void SlashCounter::update(float dt) {
    // Zeroing lastCount_ makes the next combo above 1 restart the jitter timer.
    if (hud_->entering) {
        time_ = 0;
        lastCount_ = 0;
    }
    if (showTwoPlayerText())
        return;
    time_ += dt;
    const int count = hud_->combo;
    // Clearing lastCount_ here means a combo of 3 that drops to 1 and climbs back to 3 still
    // jitters again.
    if (count <= 1) {
        lastCount_ = 0;
        text_.setText("", kAnchorCentreHalfDown);
        return;
    }
    if (count != lastCount_) {
        time_ = 0;
        lastCount_ = count;
    }
    if (Node* node = text_.node()) {
        node->x = baseX_;
        if (time_ < kJitterSeconds)
            node->x += static_cast<float>(random_.next() % 201 - 100) * kJitterStep;
    }
    // A comboTimer of 0.25 gives 191.25 before hudAlpha.
    text_.setAlpha(hudAlpha((1 - static_cast<double>(hud_->comboTimer)) * 255));
    char line[32];
    text_.setText(numberText("", count, " slash", line, sizeof line), kAnchorCentreHalfDown);
}

}  // namespace vosk
