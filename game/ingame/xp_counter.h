#pragma once

#include "game/ingame/hud_text.h"

namespace vosk {

class Node;
class Profile;

// The player's spendable XP: the number right-aligned on the centre of placeholder A, the word
// "XP" from the left edge of placeholder B. A plain object: its owner deletes it, while the
// parent node can no longer be updated.
class XpCounter {
  public:
    // Builds the counter into parent in place of its children keyA and keyB and registers its
    // animator there.
    XpCounter(Node& parent, int keyA, int keyB, const Profile& profile);
    XpCounter(const XpCounter&) = delete;
    XpCounter& operator=(const XpCounter&) = delete;

    void update(float dt);

    const HudText& number() const { return number_; }
    const HudText& word() const { return word_; }

  private:
    const Profile& profile_;
    HudText number_;
    HudText word_;
};

}  // namespace vosk
