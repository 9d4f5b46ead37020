#pragma once

namespace vosk {

struct HudRecord;
class Node;

// The two arrows at the screen's edges (children 5 and 6 of the HUD root) that point at
// enemies outside the view: each grows in over 0.25 s while its side has enemies and shrinks
// away over 0.25 s when they are gone; both stay at scale 0 while the hero is unavailable.
class EnemyArrows {
  public:
    static constexpr int kArrowKeys[2] = {5, 6};

    EnemyArrows(const HudRecord* hud, Node& hudRoot);
    EnemyArrows(const EnemyArrows&) = delete;
    EnemyArrows& operator=(const EnemyArrows&) = delete;

    void update(float dt);

    // 0 left, 1 right.
    float scale(int side) const { return arrows_[side].scale; }
    Node* arrow(int side) const { return arrows_[side].node; }

  private:
    struct Arrow {
        Node* node = nullptr;
        float homeX = 0;
        float homeY = 0;
        float scale = 0;
    };
    void updateArrow(Arrow& arrow, int count, float dt, bool unavailable);

    Arrow arrows_[2];
    const HudRecord* hud_;
};

}  // namespace vosk
