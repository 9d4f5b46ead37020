#include "game/ingame/combo_banner.h"

#include <algorithm>
#include <memory>

#include "engine/scene/node.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "ComboBanner";
constexpr float kBaseOffset = -80;
constexpr float kBonusSeconds = 2.0f;
// The other device counts as gone after this much silence; the countdown ends at kGoneAfter.
constexpr float kSilenceShown = 3.0f;
constexpr double kGoneAfter = 10.0;

}  // namespace

ComboBanner::ComboBanner(const HudRecord* hud, Node& parent, const Profile& profile,
                         const GameTables& tables, const TwoPlayerState& twoPlayer, int displayType)
    : hud_(hud),
      profile_(profile),
      tables_(tables),
      twoPlayer_(twoPlayer),
      displayType_(displayType) {
    const Placeholder place = takePlaceholder(parent, kPlaceholderKey, kWidget);
    baseX_ = place.x + kBaseOffset;
    baseY_ = place.y;
    if (place.found) {
        text_.build(parent, kHudFont, baseX_, baseY_);
        text_.setText("", kAnchorCentreHalfDown);
    }
    parent.addAnimation(std::make_unique<HudElementAnimator<ComboBanner>>(this));
    reset();
}

void ComboBanner::reset() {
    bannerTime_ = 0;
    duration_ = kDuration;
    comboIndex_ = -1;
    bonusTime_ = 0;
}

int ComboBanner::comboIndexOf(int count) const {
    const int entries = std::clamp(tables_.comboRangeCount, 0, GameTables::kComboRanges);
    if (entries == 0 || count < tables_.comboRanges[0].minCombo)
        return -1;
    for (int i = 0; i < entries; ++i) {
        const ComboRange& range = tables_.comboRanges[i];
        if (range.minCombo <= count && count <= range.maxCombo)
            return i;
    }
    return -1;
}

void ComboBanner::update(float dt) {
    if (hud_->entering)
        reset();
    const int index = comboIndexOf(hud_->combo);
    if (index != comboIndex_ && bannerTime_ <= 0) {
        comboIndex_ = index;
        if (index >= 0)
            bannerTime_ = duration_;
    }
    const GameMode mode = profile_.play.gameMode;
    const int bonus = mode == GameMode::Quest || mode == GameMode::Tower ? hud_->comboBonus : 0;
    Node* node = text_.node();
    if (bannerTime_ > 0) {
        bonusTime_ = 0;
        bannerTime_ = std::max(0.0f, bannerTime_ - dt);
        uint8_t alpha = 255;
        float x = baseX_;
        if (bannerTime_ >= 0.75 * duration_) {
            // Slides in from a screen's width to the left during the first quarter.
            const float width = displayType_ != 0 ? 960 : 480;
            x = baseX_ + (bannerTime_ - 0.75f * duration_) * width / (-0.25f * duration_);
        } else {
            alpha = hudAlpha(bannerTime_ * 255.0 / (0.25 * duration_));
        }
        if (node) {
            node->x = x;
            node->y = baseY_;
        }
        text_.setAlpha(alpha);
        text_.setText(comboIndex_ >= 0 ? std::string_view(tables_.comboRanges[comboIndex_].name)
                                       : std::string_view(),
                      kAnchorLeft);
    } else if (bonus > 0 && bonusTime_ < kBonusSeconds) {
        bonusTime_ += dt;
        const float fade = static_cast<float>((kBonusSeconds - bonusTime_) * 0.5);
        text_.setAlpha(hudAlpha(fade * 255.0));
        char line[32];
        text_.setText(
            numberText("+", bonus, mode == GameMode::Quest ? "XP!" : " SP!", line, sizeof line),
            kAnchorLeft);
    } else {
        bannerTime_ = 0;
        const float silence = twoPlayer_.silenceTimer_;
        if (twoPlayer_.multiplayerActive_ && silence > kSilenceShown) {
            char line[48];
            text_.setAlpha(255);
            text_.setText(numberText("DISCONNECTED: ",
                                     truncateToInt(kGoneAfter - static_cast<double>(silence)), "",
                                     line, sizeof line),
                          kAnchorLeft);
        } else {
            text_.setText("", kAnchorLeft);
        }
    }
}

}  // namespace vosk
