#pragma once

#include "game/ingame/hud_text.h"

namespace vosk {

struct HudRecord;
class Node;

// The empty label quest mode puts on each normal panel, in place of a placeholder.
class LayoutLabel {
  public:
    LayoutLabel(const HudRecord* hud, Node& panel, int placeholderKey);
    LayoutLabel(const LayoutLabel&) = delete;
    LayoutLabel& operator=(const LayoutLabel&) = delete;

    void update(float dt);

    const HudText& text() const { return text_; }
    float time() const { return time_; }

  private:
    [[maybe_unused]] const HudRecord* hud_;
    float time_ = 0;
    HudText text_;
};

}  // namespace vosk
