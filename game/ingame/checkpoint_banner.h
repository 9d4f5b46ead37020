#pragma once

#include "game/config/pack_numbers.h"
#include "game/ingame/hud_text.h"

namespace vosk {

struct HudRecord;
class Node;
class Profile;
class WorldSound;

// "CHECKPOINT!" (or "TUTORIAL COMPLETED!" in the tutorial) while the map's 2 s banner timer
// runs, fading in its last quarter, with a sound as it starts. Quest mode only shows the text;
// the sound plays in every mode. A plain object: the screen deletes it while being destroyed.
class CheckpointBanner {
  public:
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kCheckpointSound};

    // The text follows profile's mode and tutorial step; the sound plays through sound.
    CheckpointBanner(const HudRecord* hud, Node& parent, const Profile& profile, WorldSound& sound);
    CheckpointBanner(const CheckpointBanner&) = delete;
    CheckpointBanner& operator=(const CheckpointBanner&) = delete;

    void update(float dt);

    const HudText& text() const { return text_; }

  private:
    float lastFraction_ = 0;
    const HudRecord* hud_;
    const Profile& profile_;
    WorldSound& sound_;
    HudText text_;
};

}  // namespace vosk
