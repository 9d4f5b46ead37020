#pragma once

#include <memory>

#include "engine/scene/animator.h"

namespace vosk {

class CroppedSpriteDrawable;
class Node;
class Profile;
struct GameTables;
struct UpgradePriceTable;

// A bar of a result or upgrade screen over a bar node of its layout: the fill picture (child 1)
// shows a value 0..1 and the capacity picture (child 0) how much of the bar the player's
// upgrade level allows; both are cropped from the left and slid so that what shows starts at
// the bar's left end. The bar node's animator moves them, so they change only while the
// screen's scene animates. The caller owns the bar and must keep it while the node can still be
// updated.
class StatBar {
  public:
    // The key of the bars' animators.
    static constexpr int kAnimatorKey = 2;
    static constexpr int kCapacityKey = 0;
    static constexpr int kFillKey = 1;
    // The health bar node's third picture, which the health bar takes away.
    static constexpr int kExtraKey = 2;
    // Seconds the health fill holds its old value, and how fast it then moves (per second).
    static constexpr float kHealthHold = 0.1f;
    static constexpr float kHealthSpeed = 0.2f;

    // The health bar: it eases from the hero's health before a tower level's bonus to the health
    // after it. Null (one WARNING) when the node lacks either picture: no bar, no animator.
    static std::unique_ptr<StatBar> makeHealthBar(Node& barNode, const Profile& profile,
                                                  const GameTables& tables);
    // The stamina bar: it shows the stamina after the bonus as it is.
    static std::unique_ptr<StatBar> makeStaminaBar(Node& barNode, const Profile& profile,
                                                   const GameTables& tables);

    // The DOJO's level bars: both pictures show how much of the bar the working upgrade level
    // allows, moving there at kLevelSpeed per second (built showing it). The life bar first
    // takes away the node's third picture. Null (one WARNING) when the node lacks a picture.
    static constexpr float kLevelSpeed = 0.4f;
    static std::unique_ptr<StatBar> makeStaminaLevelBar(Node& barNode, const Profile& profile,
                                                        const GameTables& tables);
    static std::unique_ptr<StatBar> makeLifeLevelBar(Node& barNode, const Profile& profile,
                                                     const GameTables& tables);

    // The capacity a table allows at an upgrade level: the level's value over the table's
    // last. Levels outside the four of a price table are held to them; a table whose last
    // value is 0 (or that gives no number) allows everything.
    static float capacityFraction(const UpgradePriceTable& table, int level);

    // Moves value_ toward target by at most speed × dt, then shows both pictures at it.
    void approachLevel(float target, float speed, float dt);

    // Shows the fill at v and the capacity at m.
    void showFill(float v);
    void showCapacity(float m);

    float elapsed_ = 0;
    float fillX_ = 0, fillY_ = 0;
    float fillWidth_ = 0, fillHeight_ = 0;
    Node* fill_ = nullptr;
    CroppedSpriteDrawable* fillDrawable_ = nullptr;
    float capacityX_ = 0, capacityY_ = 0;
    float capacityWidth_ = 0, capacityHeight_ = 0;
    Node* capacity_ = nullptr;
    CroppedSpriteDrawable* capacityDrawable_ = nullptr;
    float value_ = 0;

  private:
    // Wraps both pictures; false (one WARNING, nothing changed) when either is missing.
    bool take(Node& barNode, const char* widget);
};

// The animators of the two bars; each ticks its bar by the game's profile and price tables,
// which outlive the screen.
class HealthBarAnimator : public Animator {
  public:
    HealthBarAnimator(StatBar* bar, const Profile& profile, const GameTables& tables)
        : Animator(StatBar::kAnimatorKey), bar_(bar), profile_(profile), tables_(tables) {}
    void update(Node& node, float dt) override;

  private:
    StatBar* bar_;
    const Profile& profile_;
    const GameTables& tables_;
};

class StaminaBarAnimator : public Animator {
  public:
    StaminaBarAnimator(StatBar* bar, const Profile& profile, const GameTables& tables)
        : Animator(StatBar::kAnimatorKey), bar_(bar), profile_(profile), tables_(tables) {}
    void update(Node& node, float dt) override;

  private:
    StatBar* bar_;
    const Profile& profile_;
    const GameTables& tables_;
};

// The level bars' animators: each moves its bar toward the working level's capacity.
class StaminaLevelBarAnimator : public Animator {
  public:
    StaminaLevelBarAnimator(StatBar* bar, const Profile& profile, const GameTables& tables)
        : Animator(StatBar::kAnimatorKey), bar_(bar), profile_(profile), tables_(tables) {}
    void update(Node& node, float dt) override;

  private:
    StatBar* bar_;
    const Profile& profile_;
    const GameTables& tables_;
};

class LifeLevelBarAnimator : public Animator {
  public:
    LifeLevelBarAnimator(StatBar* bar, const Profile& profile, const GameTables& tables)
        : Animator(StatBar::kAnimatorKey), bar_(bar), profile_(profile), tables_(tables) {}
    void update(Node& node, float dt) override;

  private:
    StatBar* bar_;
    const Profile& profile_;
    const GameTables& tables_;
};

}  // namespace vosk
