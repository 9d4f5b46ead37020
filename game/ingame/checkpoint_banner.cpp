#include "game/ingame/checkpoint_banner.h"

#include <memory>

#include "engine/scene/node.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/placeholder.h"

namespace vosk {

CheckpointBanner::CheckpointBanner(const HudRecord* hud, Node& parent, const Profile& profile,
                                   WorldSound& sound)
    : hud_(hud), profile_(profile), sound_(sound) {
    text_.build(parent, kBannerFont, 0, 0);
    text_.setText("", kAnchorCentreHalfDown);
    parent.addAnimation(std::make_unique<HudElementAnimator<CheckpointBanner>>(this));
}

void CheckpointBanner::update(float) {
    const float f = hud_->banner;
    const bool wasRunning = lastFraction_ > 0;
    lastFraction_ = f;
    if (f <= 0) {
        text_.setText("", kAnchorCentreHalfDown);
        return;
    }
    if (!wasRunning)
        sound_.playCue(kSound);
    text_.setAlpha(f >= 0.75f ? 255 : hudAlpha(static_cast<double>(f) * 255 * 4));
    if (profile_.play.gameMode == GameMode::Quest) {
        text_.setText(profile_.story.tutorialStep < 0 ? "CHECKPOINT!" : "TUTORIAL COMPLETED!",
                      kAnchorCentreHalfDown);
    }
}

}  // namespace vosk
