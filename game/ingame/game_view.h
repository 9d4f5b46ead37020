#pragma once

#include <memory>
#include <string>

#include "engine/app/view.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/level_factory.h"

namespace vosk {

class BossBar;
class CheckpointBanner;
class ComboBanner;
class EnemyArrows;
class Font;
class GameApp;
class GameLevel;
class HealthBar;
class Hero;
class HudCounters;
class ImageButton;
class LayoutLabel;
class PowerGauge;
class Profile;
class SlashCounter;
class StaminaBar;
class StarRating;
class ViewStack;

// One tracked finger of the game screen, in level coordinates.
struct TouchSlot {
    int finger = -1;  // touch id; -1 while free
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    // Seconds left before the hero runs toward the resting finger.
    float holdTimer = 0;
};

// The two panels of one controls layout and what is built on them.
struct HudLayout {
    Node* normalHud = nullptr;
    Node* bossHud = nullptr;
    std::unique_ptr<BossBar> bossBar;
    // Quest mode only.
    std::unique_ptr<LayoutLabel> layoutLabel;
};

// The screen a level is played on. It owns the level, builds the HUD (the root with the status
// group and the texts, and for each of the four controls layouts a normal and a boss panel with
// their buttons), shows one panel at a time, turns touches into the level's input (two tracked
// fingers, hold-to-run, the pinch that fires the powers) and hands a finished level to the game
// application.
//
// Every scene node the screen builds (the HUD root, the overlay node, the eight panels) is
// owned by it: those linked into the view's node list by the view, the others by the screen's
// shelf, so each is deleted once whatever is shown. Nothing is linked or drawn before the first
// update.
class GameView : public View {
  public:
    static constexpr int kLayouts = 4;
    static constexpr int kButtons = 28;
    // Button roles within a set.
    enum Role { kPause = 0, kDojo = 1, kLeft = 2, kRight = 3 };
    // The tablet's playfield sits this far above the screen's bottom, over a black bar.
    static constexpr float kTabletShift = 64.0f;

    // The HUD's compositions: root, then per layout its normal and its boss panel.
    static constexpr res::Id kHudRoot{pack::kHudFolder, pack::kHudRootLayout};
    static constexpr res::Id kTabletHudRoot{pack::kHudFolder, pack::kTabletHudRootLayout};
    static constexpr res::Id kAlternativePortrait{pack::kPortraitFolder, pack::kPortraitLayout};
    // {normal, boss} of layouts 0 to 3, normal and tablet ids.
    static constexpr res::Id kPanels[kLayouts][2] = {
        {{pack::kHudFolder, 2}, {pack::kHudFolder, 6}},
        {{pack::kHudFolder, 4}, {pack::kHudFolder, 8}},
        {{pack::kHudFolder, 3}, {pack::kHudFolder, 7}},
        {{pack::kHudFolder, 5}, {pack::kHudFolder, 9}}};
    static constexpr res::Id kTabletPanels[kLayouts][2] = {
        {{pack::kHudFolder, 18}, {pack::kHudFolder, 22}},
        {{pack::kHudFolder, 20}, {pack::kHudFolder, 24}},
        {{pack::kHudFolder, 19}, {pack::kHudFolder, 23}},
        {{pack::kHudFolder, 21}, {pack::kHudFolder, 25}}};

    // The full screen of game: rectangle (x, y, width, height) and the level number, whose
    // level levelMaker makes.
    GameView(GameApp& game, float x, float y, float width, float height, int levelNumber,
             const LevelMaker& levelMaker);
    ~GameView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    bool drawOffscreen(Rect<float> clip, Transform& t) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;
    void pause() override;
    // The HUD's widgets animate in transitions too: they read this frame's record.
    bool transition(float dt, bool focused) override;

    virtual void hudHook() {}
    virtual void onPauseButton(ViewStack& views);
    virtual void onDojoButton(ViewStack& views);
    virtual void onLeftButton(bool pressed);
    virtual void onRightButton(bool pressed);
    virtual void endLevel();
    virtual void endLevelCompleted();
    // The normal panel of controlsLayout_.
    virtual void applyControlsLayout();
    // No panel: only the overlay node stays.
    virtual void hideHud();
    // The normal panel of the profile's layout, unless it is shown already.
    virtual void refreshControlsLayout();
    // The boss panel of the profile's layout, unless it is shown already.
    virtual void updateBossHud();
    virtual void disableControlsSetA();
    virtual void enableControlsSetA();
    virtual void disableControlsSetB();
    virtual void enableControlsSetB();

    // The level's first player's hero, for the overlays opened over this screen.
    Hero* firstPlayerHero();

    // For the screen's owner and its tests.
    GameLevel* level() const { return level_.get(); }
    int levelNumber() const { return levelNumber_; }
    bool suspended() const { return suspended_; }
    bool ended() const { return ended_; }
    int frameCount() const { return frameCount_; }
    int controlsLayout() const { return controlsLayout_; }
    bool normalHudShown() const { return normalHudShown_; }
    bool bossHudShown() const { return bossHudShown_; }
    const TouchSlot& touchSlot(int i) const { return touches_[i]; }
    // Button role of a set (false A, true B) of a layout; null when not made.
    ImageButton* button(int layout, bool boss, Role role) const;
    Node* hudRoot() const { return hudRoot_; }
    Node* overlayNode() const { return overlayNode_; }
    const HudLayout& layout(int i) const { return layouts_[i]; }
    StarRating* challengeStars(int panel) const { return challengeStars_[panel].get(); }
    PowerGauge* powerGauge() const { return powerGauge_.get(); }
    // The status group of the HUD root (its child 0), or null.
    Node* statusGroup() const;

  protected:
    // The bare screen a subclass builds itself: the view, the level number, free touch slots,
    // no panel shown. It builds nothing else.
    GameView(GameApp& game, const Rect<float>& rect, int levelNumber);

    // The game the screen serves, its profile and its display's size class.
    GameApp& game() const { return game_; }
    Profile& profile() const;
    int displayType() const;

    // The frame up to and including the level's update: the ended test, the suspension
    // rule, sounds and messages, hold-to-run, the pinch timer. False when the game does not
    // run this frame; result is what the level's update answered (0 when it did not run).
    bool runLevelFrame(float dt, bool focused, int& result);
    // Unlinks every node of the view's node list onto the shelf, then links the given ones
    // (nulls skipped) in order.
    void rebuildNodes(std::initializer_list<Node*> nodes);
    // The HUD root and the layout's normal or boss panel (with the overlay node when asked),
    // the controls of that panel's set enabled and the other's disabled.
    void showPanel(int layout, bool boss, bool withOverlay);
    // showPanel of the profile's layout with the overlay, unless that panel shows it already;
    // true when it was shown now.
    bool showProfileLayout(bool boss);
    // The level's values into the HUD's record, which every widget reads: once per frame, before
    // the widgets' animators run, and once before they are built.
    void refreshHud();
    // Takes a node the screen made: on the shelf until it is linked.
    Node* keep(std::unique_ptr<Node> node);
    // A widget composition's node at (x, y), or null (one WARNING naming the id) when it is
    // missing.
    static std::unique_ptr<Node> buildComposition(res::Id id, float x, float y);
    // Moves every node of the view's node list onto the shelf (they stay alive).
    void unlinkNodes();
    // Puts a node the screen made at the end of the view's node list (drawn last); null or a
    // node the screen does not hold does nothing.
    void linkNode(Node* node);

    GameApp& game_;
    bool suspended_ = false;
    bool ended_ = false;
    int levelNumber_ = 0;
    std::unique_ptr<ImageButton> controls_[kButtons];
    bool normalHudShown_ = false;
    bool bossHudShown_ = false;
    int frameCount_ = 0;
    float lastDt_ = 0;
    std::unique_ptr<GameLevel> level_;
    HudRecord hud_;
    Node* hudRoot_ = nullptr;
    Node* overlayNode_ = nullptr;
    int controlsLayout_ = -1;
    HudLayout layouts_[kLayouts];
    std::unique_ptr<StarRating> challengeStars_[2 * kLayouts];
    std::unique_ptr<EnemyArrows> enemyArrows_;
    float holdDelay_ = 0.1f;
    float pinchWindow_ = 2.0f;
    float pinchTimer_ = 0;
    TouchSlot touches_[2];
    std::unique_ptr<StaminaBar> staminaBar_;
    std::unique_ptr<HealthBar> healthBar_;
    std::unique_ptr<SlashCounter> slashCounter_;
    std::unique_ptr<ComboBanner> comboBanner_;
    std::unique_ptr<HudCounters> hudCounters_;
    std::unique_ptr<CheckpointBanner> checkpointBanner_;
    std::unique_ptr<PowerGauge> powerGauge_;

  private:
    void resetProfileForLevel();
    void buildAlternativePortrait();
    void buildPanels();
    void buildChallengeStars();
    void buildButtons();
    void buildHudElements();
    void buildPowerGauge();
    void buildBossBarsAndLabels();
    // Enables or disables the buttons of a set: of every layout, or (only) of one.
    void switchSet(bool boss, int layout, bool on);
    // Converts a touch point of the view into level coordinates.
    Vec2<float> toLevel(float x, float y) const;
    int slotOf(int id) const;
    void freeSlot(int slot);
    void pinchTest();
    void releaseWidgets();

    // The screen's unlinked nodes.
    std::vector<std::unique_ptr<Node>> shelf_;
};

// Takes the child with that key out of parent and puts a label of the font in the HUD text
// style, laid out with the anchor value, where it was; no child or no font, no label (one
// WARNING).
void placeCaption(Node& parent, int key, res::Id font, const std::string& text, int anchor);

// Whether the fingers' spread from (s0, s1) to (p0, p1) passes threshold: +1 spread apart, -1
// pinched together, 0 neither. Distances are measured with the fast inverse square root.
int pinchDirection(const Vec2<float>& s0, const Vec2<float>& s1, const Vec2<float>& p0,
                   const Vec2<float>& p1, float threshold);

}  // namespace vosk
