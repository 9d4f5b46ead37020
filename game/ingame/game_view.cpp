/*
 * Builds and runs the in-game screen over a GameLevel. The constructor resets the profile's
 * per-level state, builds the HUD root, a normal and a boss panel for every layout, the level, the
 * buttons and the HUD widgets; the widgets all read the hud_ record that refreshHud fills from the
 * level. Built nodes wait on shelf_ and are moved into the view's own node list only when
 * showPanel relinks them. Each update runs one level frame, picks the panel and the enabled button
 * set from the hero's state and the boss type, and ends the level or a silent two-player game.
 * Touches are mapped to level coordinates and held in two slots, and a second finger opens a pinch
 * window that is tested on release.
 */
#include "game/ingame/game_view.h"

#include <cstring>
#include <string>

#include "engine/app/button_controller.h"
#include "engine/app/image_button.h"
#include "engine/core/fast_inv_sqrt.h"
#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/game_app.h"
#include "game/ingame/bound_calls.h"
#include "game/ingame/checkpoint_banner.h"
#include "game/ingame/combo_banner.h"
#include "game/ingame/enemy_arrows.h"
#include "game/ingame/game_level.h"
#include "game/ingame/hud_bars.h"
#include "game/ingame/hud_counters.h"
#include "game/ingame/hud_text.h"
#include "game/ingame/layout_label.h"
#include "game/ingame/level_factory.h"
#include "game/ingame/placeholder.h"
#include "game/ingame/power_gauge.h"
#include "game/ingame/slash_counter.h"
#include "game/ingame/star_rating.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "GameView";

// Children of the HUD root and of its status group.
constexpr int kStatusGroupKey = 0;
// HUD-root children passed to HudCounters.
constexpr int kCounterKeys[2] = {1, 2};
constexpr int kGaugePictureKey = 0;
constexpr int kStaminaGroupKey = 1;
constexpr int kHealthGroupKey = 2;
constexpr int kPortraitKey = 3;
// Child 3 of the alternative portrait's composition replaces the status group's child 3.
constexpr int kAlternativePortraitKey = 3;

// Children of the panels: layouts 0 to 2, then layout 3, which has no run buttons.
struct PanelKeys {
    int pause, left, right, label, discarded, dojo;
};
// Row 0 serves layouts 0 to 2, row 1 layout 3. The -1 run keys of row 1 are never looked up,
// because run buttons are made only for layouts below 3.
constexpr PanelKeys kNormalKeys[2] = {{0, 1, 2, 3, 4, 5}, {0, -1, -1, 1, 2, 3}};
struct BossKeys {
    int pause, left, right, bossBar, dojo;
};
constexpr BossKeys kBossKeys[2] = {{0, 1, 2, 3, 4}, {0, -1, -1, 1, 2}};
// Children of a boss bar group: the bar picture, then one portrait per boss type.
constexpr int kBossBarPictureKey = 1;
// Boss type kBossTypes[t] shows portrait child kFirstBossPortraitKey + t; boss type 22 is index 2,
// so child 4.
constexpr int kBossTypes[5] = {2, 18, 22, 26, 32};
constexpr int kFirstBossPortraitKey = 2;
// A level whose boss type is 32 gets no power gauge, unless the mode is Coop.
constexpr int kNoGaugeBoss = 32;
constexpr int kThirdPower = 2;

// The change in finger distance, in level units, that counts as a pinch; the tablet uses the lower
// value.
constexpr float kPinchThreshold = 100.0f;
constexpr float kTabletPinchThreshold = 75.0f;
// Seconds without a message of the other player that end a two-player game.
constexpr float kSilenceLimit = 10.0f;

// Modes that offer no upgrades get no dojo button, and its child is removed from every panel.
bool noDojo(GameMode mode) {
    return !offersUpgrades(mode);
}

int layoutRow(int layout) {
    return layout == 3 ? 1 : 0;
}

// Layouts 0 to 2 take eight slots each: roles 0 to 3 of the normal panel, then of the boss panel.
// Layout 3 has two roles per panel from slot 24. Layout 1, boss, role 2 gives 8 + 4 + 2 = 14;
// layout 3, boss, role 1 gives 27.
int buttonIndex(int layout, bool boss, int role) {
    if (layout < 3)
        return layout * 8 + (boss ? 4 : 0) + role;
    return 24 + (boss ? 2 : 0) + role;
}

// The panel's name in warnings: the screen and the composition's id.
std::string panelName(int layout, bool boss, int displayType) {
    // Column 0 of the table holds the normal panel, column 1 the boss panel.
    const res::Id id = (displayType == kTabletDisplay ? GameView::kTabletPanels
                                                      : GameView::kPanels)[layout][boss ? 1 : 0];
    return std::string(kWidget) + " {" + std::to_string(id.folder) + ", " + std::to_string(id.res) +
           "}";
}

// q times the inverse square root of q approximates sqrt(q): for d = (3, 4), q = 25 and the result
// is about 5.
float distance(const Vec2<float>& a, const Vec2<float>& b) {
    const Vec2<float> d = a - b;
    const float q = d.x * d.x + d.y * d.y;
    return q * fastInvSqrt(q);
}

}  // namespace

// Compares the current finger distance with the distance at touch start. Fingers that start 100
// apart and end 220 apart give a delta of 120, which exceeds the threshold of 100, so the result
// is 1 (spread). A shrink past the threshold gives -1, anything in between 0.
int pinchDirection(const Vec2<float>& s0, const Vec2<float>& s1, const Vec2<float>& p0,
                   const Vec2<float>& p1, float threshold) {
    const float delta = distance(p0, p1) - distance(s0, s1);
    if (delta > threshold)
        return 1;
    if (delta < -threshold)
        return -1;
    return 0;
}

// Replaces the placeholder child `key` with a label in the given font at the placeholder's x and
// y; the label node is appended and does not take over the key. A missing child or font is logged
// and nothing is added.
void placeCaption(Node& parent, int key, res::Id font, const std::string& text, int anchor) {
    std::unique_ptr<Node> spot = parent.removeChild(key);
    if (!spot) {
        LogMessage(LOG_WARNING) << "Caption: the layout has no child " << key;
        return;
    }
    std::shared_ptr<Font> face = res::getFont(font);
    if (!face) {
        LogMessage(LOG_WARNING) << "Caption: font {" << font.folder << ", " << font.res
                                << "} is missing";
        return;
    }
    auto label = std::make_unique<Label>(face, RenderOptions(1));
    setHudColours(*label, 255);
    label->setText(UString(text), anchor, kHudLineAlignment, false);
    auto node = std::make_unique<Node>(std::move(label));
    node->x = spot->x;
    node->y = spot->y;
    parent.addChild(std::move(node));
}

// ---- Construction ----

GameView::GameView(GameApp& app, const Rect<float>& rect, int levelNumber)
    : View(rect, nullptr, true, true), game_(app), levelNumber_(levelNumber) {}

// The build order matters. Panels come before stars, buttons and boss bars, which look up children
// in them. The level comes before buildPowerGauge, which asks for its boss type. refreshHud runs
// before the widgets are made, so hud_ already holds the level's values when they are created.
GameView::GameView(GameApp& app, float x, float y, float width, float height, int levelNumber,
                   const LevelMaker& levelMaker)
    : View(Rect<float>(x, y, width, height), nullptr, true, true),
      game_(app),
      levelNumber_(levelNumber) {
    controlsLayout_ = -1;
    resetProfileForLevel();
    ended_ = false;
    game().stopAllSounds();
    suspended_ = false;
    frameCount_ = 0;
    lastDt_ = 0;
    // A single finger held still this long, in seconds, makes the level run toward it every frame.
    holdDelay_ = 0.1f;

    const float cx = width * 0.5f, cy = height * 0.5f;
    const bool tablet = displayType() == kTabletDisplay;
    hudRoot_ = keep(buildComposition(tablet ? kTabletHudRoot : kHudRoot, cx, cy));
    buildAlternativePortrait();
    // The overlay node has key -1 and sits at the view's centre; it carries the checkpoint banner
    // and stays linked even when hideHud takes the panels away.
    auto overlay = std::make_unique<Node>(-1);
    overlay->x = cx;
    overlay->y = cy;
    overlayNode_ = keep(std::move(overlay));
    controlsLayout_ = -1;
    buildPanels();
    level_ = makeLevel(levelMaker, game_, levelNumber_);
    refreshHud();
    buildChallengeStars();
    buildButtons();
    buildHudElements();
    // A second finger opens this window, in seconds; releasing either finger inside it tests for a
    // pinch.
    pinchWindow_ = 2.0f;
    pinchTimer_ = 0;
    buildPowerGauge();
    buildBossBarsAndLabels();
    normalHudShown_ = false;
    bossHudShown_ = false;
}

Profile& GameView::profile() const {
    return game_.profile();
}

int GameView::displayType() const {
    return game_.displayType_;
}

// Clears the per-level profile state: level-over flag, two-player time and kills, tutorial step
// and messages; revertProgress is then applied to the profile.
void GameView::resetProfileForLevel() {
    Profile& p = profile();
    p.play.levelOver = false;
    p.twoPlayer.matchTime = 0;
    p.twoPlayer.firstPlayerKills = 0;
    p.twoPlayer.secondPlayerKills = 0;
    p.story.tutorialStep = -1;
    p.clearMessages();
    p.revertProgress();
}

// Returns null when findLayout has no layout for the id. Callers keep going without that part.
std::unique_ptr<Node> GameView::buildComposition(res::Id id, float x, float y) {
    std::shared_ptr<Composition> layout = findLayout(id, kWidget);
    if (!layout)
        return nullptr;
    Placement placement;
    placement.x = x;
    placement.y = y;
    return createNode(*layout, placement);
}

// The shelf owns every built node that is not linked. The raw pointer is returned even when null,
// so a missing part becomes a null member.
Node* GameView::keep(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    if (node)
        shelf_.push_back(std::move(node));
    return raw;
}

Node* GameView::statusGroup() const {
    return hudRoot_ ? hudRoot_->findChild(kStatusGroupKey) : nullptr;
}

// The alternative portrait is used when the player's skin is 1: the first player's skin for a
// two-player server level, the second player's for a client level. Otherwise it needs a mode other
// than Quest, globalLevelMax at least the first arena table's row count, and hero skin 1. Its
// child 3 then replaces the status group's portrait, placed after the health group.
void GameView::buildAlternativePortrait() {
    GameApp& app = game();
    const Profile& p = profile();
    bool alternative = false;
    const LevelClass kind = levelClassFor(levelNumber_);
    if (kind == LevelClass::LevelMultiplayerServer) {
        alternative = p.twoPlayer.firstPlayerSkin == 1;
    } else if (kind == LevelClass::LevelMultiplayerClient) {
        alternative = p.twoPlayer.secondPlayerSkin == 1;
    } else {
        alternative = p.play.gameMode != GameMode::Quest &&
                      p.story.globalLevelMax >= app.tables().arenaTables[0].rowCount &&
                      p.settings.heroSkin == 1;
    }
    Node* status = statusGroup();
    if (!alternative || !status)
        return;
    std::unique_ptr<Node> portraits = buildComposition(kAlternativePortrait, 0, 0);
    if (!portraits)
        return;
    std::unique_ptr<Node> portrait = portraits->removeChild(kAlternativePortraitKey);
    if (!portrait) {
        LogMessage(LOG_WARNING) << kWidget << ": layout {" << kAlternativePortrait.folder << ", "
                                << kAlternativePortrait.res << "} has no child "
                                << kAlternativePortraitKey;
        return;
    }
    status->removeChild(kPortraitKey);
    status->addChildAfter(std::move(portrait), kHealthGroupKey);
}

// Every layout gets a normal and a boss panel, centred on the view; a missing composition leaves
// that pointer null.
void GameView::buildPanels() {
    const bool tablet = displayType() == kTabletDisplay;
    const float cx = rect().size.x * 0.5f, cy = rect().size.y * 0.5f;
    for (int l = 0; l < kLayouts; ++l) {
        const auto& ids = tablet ? kTabletPanels[l] : kPanels[l];
        layouts_[l].normalHud = keep(buildComposition(ids[0], cx, cy));
        layouts_[l].bossHud = keep(buildComposition(ids[1], cx, cy));
    }
}

// Challenge mode only. Each panel with a dojo child gets a StarRating at that child's position,
// stored at 2 × layout + (1 for the boss panel).
void GameView::buildChallengeStars() {
    if (profile().play.gameMode != GameMode::Challenge)
        return;
    for (int l = 0; l < kLayouts; ++l) {
        const int row = layoutRow(l);
        Node* panels[2] = {layouts_[l].normalHud, layouts_[l].bossHud};
        const int dojoKeys[2] = {kNormalKeys[row].dojo, kBossKeys[row].dojo};
        for (int b = 0; b < 2; ++b) {
            if (!panels[b])
                continue;
            Node* dojo =
                findPart(*panels[b], dojoKeys[b], panelName(l, b == 1, displayType()).c_str());
            if (dojo) {
                challengeStars_[2 * l + b] = std::make_unique<StarRating>(
                    &hud_, *panels[b], dojo->x, dojo->y, displayType());
            }
        }
    }
}

// Pause and dojo buttons run through postingCall, so their handlers run as posted calls that
// receive a ViewStack. The run buttons call the level at once through boundHold. In modes without
// upgrades the dojo child is removed and no dojo button is made.
void GameView::buildButtons() {
    GameApp* app = &game_;
    const bool dojoless = noDojo(profile().play.gameMode);
    for (int l = 0; l < kLayouts; ++l) {
        const int row = layoutRow(l);
        for (int b = 0; b < 2; ++b) {
            const bool boss = b == 1;
            Node* panel = boss ? layouts_[l].bossHud : layouts_[l].normalHud;
            if (!panel)
                continue;
            const int pauseKey = boss ? kBossKeys[row].pause : kNormalKeys[row].pause;
            const int dojoKey = boss ? kBossKeys[row].dojo : kNormalKeys[row].dojo;
            const int leftKey = boss ? kBossKeys[row].left : kNormalKeys[row].left;
            const int rightKey = boss ? kBossKeys[row].right : kNormalKeys[row].right;
            const std::string name = panelName(l, boss, displayType());
            // A panel without the child leaves that button slot null, which switchSet skips and
            // button() returns.
            auto make = [&](int role, int key, std::unique_ptr<ButtonController> controller) {
                Node* node = findPart(*panel, key, name.c_str());
                if (node) {
                    controls_[buttonIndex(l, boss, role)] =
                        std::make_unique<ImageButton>(this, node, std::move(controller));
                }
            };
            make(kPause, pauseKey,
                 std::make_unique<PushButtonController>(
                     Function<void()>(postingCall(app, this, &GameView::onPauseButton))));
            if (dojoless) {
                panel->removeChild(dojoKey);
            } else {
                make(kDojo, dojoKey,
                     std::make_unique<PushButtonController>(
                         Function<void()>(postingCall(app, this, &GameView::onDojoButton))));
            }
            if (l < 3) {
                make(kLeft, leftKey,
                     std::make_unique<HoldButtonController>(
                         Function<void(bool)>(boundHold(this, &GameView::onLeftButton)), false));
                make(kRight, rightKey,
                     std::make_unique<HoldButtonController>(
                         Function<void(bool)>(boundHold(this, &GameView::onRightButton)), false));
            }
        }
    }
}

// The two bars need the status group. Counter, slash counter, combo banner and arrows need the HUD
// root. The checkpoint banner goes on the overlay node, which the constructor always creates.
void GameView::buildHudElements() {
    if (Node* status = statusGroup()) {
        if (Node* group = findPart(*status, kStaminaGroupKey, kWidget))
            staminaBar_ = std::make_unique<StaminaBar>(&hud_, *group);
        if (Node* group = findPart(*status, kHealthGroupKey, kWidget))
            healthBar_ = std::make_unique<HealthBar>(&hud_, *group);
    } else if (hudRoot_) {
        LogMessage(LOG_WARNING) << kWidget << ": the HUD root has no child " << kStatusGroupKey;
    }
    if (hudRoot_) {
        slashCounter_ = std::make_unique<SlashCounter>(&hud_, *hudRoot_, profile(),
                                                       game_.worldContext().random());
        comboBanner_ = std::make_unique<ComboBanner>(&hud_, *hudRoot_, profile(), game_.tables(),
                                                     game_, displayType());
        hudCounters_ = std::make_unique<HudCounters>(&hud_, *hudRoot_, kCounterKeys[0],
                                                     kCounterKeys[1], profile(), displayType());
    }
    checkpointBanner_ = std::make_unique<CheckpointBanner>(&hud_, *overlayNode_, profile(),
                                                           game_.worldContext().sound());
    if (hudRoot_)
        enemyArrows_ = std::make_unique<EnemyArrows>(&hud_, *hudRoot_);
}

// Coop always gets the gauge. Otherwise it needs the third power active, a boss type other than
// 32, and a mode that is neither Hardcore nor competitive. Without a gauge its picture is removed
// from the status group. level_ must exist before this runs.
void GameView::buildPowerGauge() {
    Node* status = statusGroup();
    if (!status)
        return;
    const Profile& p = profile();
    const GameMode mode = p.play.gameMode;
    const bool gauge = mode == GameMode::Coop ||
                       (p.upgrades.powerActive[kThirdPower] && level_->bossType() != kNoGaugeBoss &&
                        mode != GameMode::Hardcore && !isCompetitiveMode(mode));
    if (gauge)
        powerGauge_ =
            std::make_unique<PowerGauge>(*status, profile(), game_, game_.worldContext().sound());
    else
        status->removeChild(kGaugePictureKey);
}

// Boss bars are made for every boss panel. Layout labels are made only in Quest. The `discarded`
// child is removed from every normal panel whatever the mode.
void GameView::buildBossBarsAndLabels() {
    const bool quest = profile().play.gameMode == GameMode::Quest;
    for (int l = 0; l < kLayouts; ++l) {
        const int row = layoutRow(l);
        HudLayout& layout = layouts_[l];
        if (layout.bossHud) {
            const std::string name = panelName(l, true, displayType());
            if (Node* group = findPart(*layout.bossHud, kBossKeys[row].bossBar, name.c_str()))
                layout.bossBar = std::make_unique<BossBar>(&hud_, *group);
        }
        if (!layout.normalHud)
            continue;
        if (quest) {
            layout.layoutLabel =
                std::make_unique<LayoutLabel>(&hud_, *layout.normalHud, kNormalKeys[row].label);
        }
        layout.normalHud->removeChild(kNormalKeys[row].discarded);
    }
}

// ---- Destruction ----

GameView::~GameView() {
    // The game application deletes its views while it is whole.
    game_.stopAllSounds();
    // Widgets are released first, then the level, then the buttons, so each widget goes while hud_
    // and the nodes it was built on still exist.
    releaseWidgets();
    level_.reset();
    for (std::unique_ptr<ImageButton>& button : controls_)
        button.reset();
    // The view's destructor deletes the linked nodes and the shelf the others; the widgets
    // whose animators sit on them are gone already.
}

void GameView::releaseWidgets() {
    powerGauge_.reset();
    checkpointBanner_.reset();
    hudCounters_.reset();
    comboBanner_.reset();
    slashCounter_.reset();
    healthBar_.reset();
    staminaBar_.reset();
    enemyArrows_.reset();
    for (std::unique_ptr<StarRating>& stars : challengeStars_)
        stars.reset();
    for (HudLayout& layout : layouts_) {
        layout.bossBar.reset();
        layout.layoutLabel.reset();
    }
}

// ---- Panels ----

void GameView::unlinkNodes() {
    // Moves every linked node back onto the shelf, last first, so nothing stays linked.
    while (!View::nodes().empty())
        shelf_.push_back(removeNode(View::nodes().back().get()));
}

// A node that is already linked is taken out and added again. Otherwise it is moved from the shelf
// into the view. A null pointer, or one found in neither place, changes nothing.
void GameView::linkNode(Node* node) {
    if (!node)
        return;
    if (std::unique_ptr<Node> linked = removeNode(node)) {
        addNode(std::move(linked));
        return;
    }
    for (auto it = shelf_.begin(); it != shelf_.end(); ++it) {
        if (it->get() == node) {
            addNode(std::move(*it));
            shelf_.erase(it);
            return;
        }
    }
}

// Null entries are skipped by linkNode, so callers pass null for parts they do not want.
void GameView::rebuildNodes(std::initializer_list<Node*> nodes) {
    unlinkNodes();
    for (Node* node : nodes)
        linkNode(node);
}

// A layout outside 0 to kLayouts − 1, such as the initial -1, links no panel, only the HUD root
// and the overlay if asked. The other set's buttons are disabled before this set's are enabled.
void GameView::showPanel(int layout, bool boss, bool withOverlay) {
    Node* panel = nullptr;
    if (layout >= 0 && layout < kLayouts)
        panel = boss ? layouts_[layout].bossHud : layouts_[layout].normalHud;
    rebuildNodes({hudRoot_, panel, withOverlay ? overlayNode_ : nullptr});
    if (boss) {
        disableControlsSetA();
        enableControlsSetB();
    } else {
        disableControlsSetB();
        enableControlsSetA();
    }
    normalHudShown_ = !boss;
    bossHudShown_ = boss;
}

// Links the current layout's normal panel without the overlay.
void GameView::applyControlsLayout() {
    showPanel(controlsLayout_, false, false);
}

// Returns false and does nothing when the same kind of panel is already shown with the profile's
// layout. With hudLayout 2 and the boss panel already showing layout 2, the call returns false, so
// updateBossHud redoes portraits only after a change.
bool GameView::showProfileLayout(bool boss) {
    const int wanted = profile().settings.hudLayout;
    if ((boss ? bossHudShown_ : normalHudShown_) && controlsLayout_ == wanted)
        return false;
    controlsLayout_ = wanted;
    showPanel(wanted, boss, true);
    return true;
}

// Called every running frame without a boss; the early return in showProfileLayout keeps it cheap.
void GameView::refreshControlsLayout() {
    showProfileLayout(false);
}

// Portraits are set on every layout's boss bar, not just the shown one, so a later layout change
// needs no redo.
void GameView::updateBossHud() {
    if (!showProfileLayout(true))
        return;
    const int boss = level_->bossType();
    for (int l = 0; l < kLayouts; ++l) {
        Node* bossHud = layouts_[l].bossHud;
        Node* group = bossHud ? bossHud->findChild(kBossKeys[layoutRow(l)].bossBar) : nullptr;
        if (!group)
            continue;
        for (int t = 0; t < 5; ++t) {
            Node* portrait = group->findChild(kFirstBossPortraitKey + t);
            if (portrait && portrait->drawable)
                portrait->drawable->visible = kBossTypes[t] == boss;
        }
    }
}

// Clearing both shown flags makes the next showProfileLayout rebuild the panels even if the layout
// has not changed.
void GameView::hideHud() {
    profile().clearMessages();
    disableControlsSetA();
    disableControlsSetB();
    normalHudShown_ = false;
    bossHudShown_ = false;
    rebuildNodes({overlayNode_});
}

// A layout of -1 covers every layout. Layout 3 has two roles per set, the others four. The dojo
// role is skipped in modes that offer no upgrades.
void GameView::switchSet(bool boss, int layout, bool on) {
    const bool dojoless = noDojo(profile().play.gameMode);
    for (int l = 0; l < kLayouts; ++l) {
        if (layout >= 0 && l != layout)
            continue;
        const int roles = l < 3 ? 4 : 2;
        for (int role = 0; role < roles; ++role) {
            if (role == kDojo && dojoless)
                continue;
            if (ImageButton* b = controls_[buttonIndex(l, boss, role)].get()) {
                if (on)
                    b->enable();
                else
                    b->disable();
            }
        }
    }
}

void GameView::disableControlsSetA() {
    switchSet(false, -1, false);
}

void GameView::enableControlsSetA() {
    // Disabling the whole set first means at most the current layout's buttons of set A end up
    // enabled.
    disableControlsSetA();
    if (controlsLayout_ >= 0 && controlsLayout_ < kLayouts)
        switchSet(false, controlsLayout_, true);
}

void GameView::disableControlsSetB() {
    switchSet(true, -1, false);
}

void GameView::enableControlsSetB() {
    disableControlsSetB();
    if (controlsLayout_ >= 0 && controlsLayout_ < kLayouts)
        switchSet(true, controlsLayout_, true);
}

// Out-of-range layouts, and roles above kDojo on layout 3, which has no run buttons, return null
// instead of indexing past its slots.
ImageButton* GameView::button(int layout, bool boss, Role role) const {
    if (layout < 0 || layout >= kLayouts || (layout == 3 && role > kDojo))
        return nullptr;
    return controls_[buttonIndex(layout, boss, role)].get();
}

// ---- Frame ----

void GameView::pause() {
    View::pause();
}

// Refreshed first so the widgets show the level's values while the view transitions.
bool GameView::transition(float dt, bool focused) {
    refreshHud();
    return View::transition(dt, focused);
}

// The only place hud_ is filled, and every HUD widget reads from it.
void GameView::refreshHud() {
    if (level_)
        level_->fillHud(hud_);
}

Hero* GameView::firstPlayerHero() {
    return level_ ? level_->firstPlayerHero() : nullptr;
}

// Returns false, leaving result at 0, when the level has ended or when the view is unfocused or
// disabled outside a two-player game; a two-player level keeps running when covered. Hero sounds
// stop once on suspension and are refreshed once on resume.
bool GameView::runLevelFrame(float dt, bool focused, int& result) {
    result = 0;
    if (ended_)
        return false;
    refreshHud();
    View::update(dt, true);
    GameApp& app = game();
    const bool multiplayer = app.isMultiplayer();
    if (!((focused && enabled()) || multiplayer)) {
        if (!suspended_) {
            suspended_ = true;
            level_->stopHeroSounds(true);
        }
        return false;
    }
    if (suspended_) {
        suspended_ = false;
        level_->refreshHeroSounds();
    }
    app.pruneSounds();
    app.profile().tickMessages(dt);
    // While the hero is out of reach both slots are cleared, so no stale finger makes him run on
    // his return.
    if (level_->isHeroUnavailable()) {
        touches_[0] = TouchSlot();
        touches_[1] = TouchSlot();
    }
    const bool first = touches_[0].finger != -1, second = touches_[1].finger != -1;
    // Only with exactly one finger down: its hold timer counts down from holdDelay_, and once it
    // reaches 0 the level runs toward it every frame until the finger moves, which restarts the
    // timer, or lifts. With two fingers the hero does not run.
    if (first != second) {
        const int s = first ? 0 : 1;
        TouchSlot& slot = touches_[s];
        slot.holdTimer -= dt;
        if (slot.holdTimer <= 0)
            level_->runTowardTouch(slot.x, slot.y, s);
    }
    pinchTimer_ -= dt;
    lastDt_ = dt;
    ++frameCount_;
    result = level_->update(dt);
    return true;
}

void GameView::update(float dt, bool focused) {
    int result = 0;
    if (!runLevelFrame(dt, focused, result))
        return;
    GameApp& app = game();
    Profile& p = app.profile();
    const bool multiplayer = app.isMultiplayer();

    // Panel choice: an unavailable or dead hero hides the HUD, except in two-player games. A boss
    // shows the boss panel, except for a guest. Otherwise the normal panel is shown.
    if (level_->isHeroUnavailable() || level_->healthRatio() <= 0) {
        if (!multiplayer)
            hideHud();
    } else if (level_->bossType() >= 0) {
        if (!app.isGuest())
            updateBossHud();
    } else {
        refreshControlsLayout();
    }

    // A loss hides the HUD before ending the level, a completion leaves it up. Both save the
    // profile.
    if (result == GameLevel::kLost) {
        hideHud();
        endLevel();
        p.save();
    } else if (result == GameLevel::kCompleted) {
        endLevelCompleted();
        p.save();
    } else if (multiplayer) {
        // wasQuiet is read before adding dt, so the message is logged only on the frame that
        // crosses 10 s. The end request is posted on that frame and on every later one while the
        // timer stays above the limit: 9.99 + 0.0167 logs and posts, the next frame only posts.
        const bool wasQuiet = app.silenceTimer_ > kSilenceLimit;
        app.silenceTimer_ += lastDt_;
        if (app.silenceTimer_ > kSilenceLimit) {
            // The request may be refused for a few frames; the reason is said once.
            if (!wasQuiet)
                LogMessage(LOG_INFO)
                    << "The other player sent nothing for " << static_cast<int>(kSilenceLimit)
                    << " s; leaving the two-player game";
            app.postEndMultiplayerSession();
        }
    }
}

// Nothing is drawn before the first level frame. On the normal display the level is drawn here,
// and the HUD is skipped while suspended; the other displays draw the level in drawOffscreen, and
// here only the HUD.
void GameView::draw(Rect<float> clip, Transform& t) {
    if (frameCount_ == 0)
        return;
    const int display = displayType();
    if (display == kNormalDisplay) {
        level_->draw(clip, t, suspended_);
        if (suspended_)
            return;
    } else if (suspended_) {
        return;
    }
    const bool summons = level_->anyLiveSummons();
    for (int l = 0; l < kLayouts; ++l) {
        Node* bossHud = layouts_[l].bossHud;
        Node* group = bossHud ? bossHud->findChild(kBossKeys[layoutRow(l)].bossBar) : nullptr;
        Node* bar = group ? group->findChild(kBossBarPictureKey) : nullptr;
        // Set on every draw: the boss bar drops to alpha 100 while summoned enemies live and
        // returns to 255 after.
        if (bar && bar->drawable && bar->drawable->isKindOf(ColoredDrawable::classTypeId))
            static_cast<ColoredDrawable&>(*bar->drawable).color =
                Rgba(255, 255, 255, summons ? 100 : 255);
    }
    View::draw(clip, t);
}

bool GameView::drawOffscreen(Rect<float> clip, Transform& t) {
    const int display = displayType();
    if (frameCount_ == 0 || display == kNormalDisplay)
        return false;
    if (display == kTabletDisplay) {
        Transform shifted = t;
        // The tablet shift used in drawing matches toLevel, which takes kTabletShift off a touch's
        // y on the tablet.
        shifted.tx += t.b * kTabletShift;
        shifted.ty += t.d * kTabletShift;
        level_->draw(clip, shifted, suspended_);
    } else {
        level_->draw(clip, t, suspended_);
    }
    return true;
}

// ---- Touches ----

Vec2<float> GameView::toLevel(float x, float y) const {
    // High-resolution and tablet screens halve the coordinates: a tablet touch at (300, 400)
    // becomes (150, 200 − kTabletShift).
    switch (displayType()) {
        case kHighResolutionDisplay:
            return Vec2<float>(x * 0.5f, y * 0.5f);
        case kTabletDisplay:
            return Vec2<float>(x * 0.5f, y * 0.5f - kTabletShift);
        default:
            return Vec2<float>(x, y);
    }
}

// Returns -1 for a finger held in neither slot, such as a third finger or one refused while the
// hero was out of reach.
int GameView::slotOf(int id) const {
    if (touches_[0].finger == id)
        return 0;
    if (touches_[1].finger == id)
        return 1;
    return -1;
}

void GameView::freeSlot(int slot) {
    touches_[slot] = TouchSlot();
}

// Touches are refused while the hero is out of reach, unless story panels are there to take them.
// A finger takes the first free slot and a third finger is ignored. Filling slot 1 opens the pinch
// window.
void GameView::touchBegan(int id, float x, float y) {
    if (level_->isHeroUnavailable() && !level_->hasStoryPanels())
        return;
    const Vec2<float> p = toLevel(x, y);
    int slot = -1;
    if (touches_[0].finger == -1)
        slot = 0;
    else if (touches_[1].finger == -1)
        slot = 1;
    if (slot < 0)
        return;
    TouchSlot& s = touches_[slot];
    s.finger = id;
    s.x = s.startX = p.x;
    s.y = s.startY = p.y;
    level_->touchBegan(p.x, p.y, slot);
    s.holdTimer = holdDelay_;
    if (slot == 1)
        pinchTimer_ = pinchWindow_;
}

// A move that leaves the view's area, measured in level coordinates, ends the touch: the slot is
// freed and the level gets touchEnded.
void GameView::touchMoved(int id, float x, float y) {
    if (level_->isHeroUnavailable())
        return;
    const int slot = slotOf(id);
    if (slot < 0)
        return;
    const Vec2<float> p = toLevel(x, y);
    if (p.x >= 0 && p.x < rect().size.x && p.y >= 0 && p.y < rect().size.y) {
        TouchSlot& s = touches_[slot];
        s.x = p.x;
        s.y = p.y;
        level_->touchMoved(p.x, p.y, slot);
        s.holdTimer = holdDelay_;
    } else {
        freeSlot(slot);
        level_->touchEnded(p.x, p.y, slot);
    }
}

void GameView::pinchTest() {
    const TouchSlot& a = touches_[0];
    const TouchSlot& b = touches_[1];
    const float threshold =
        displayType() == kTabletDisplay ? kTabletPinchThreshold : kPinchThreshold;
    const int direction =
        pinchDirection(Vec2<float>(a.startX, a.startY), Vec2<float>(b.startX, b.startY),
                       Vec2<float>(a.x, a.y), Vec2<float>(b.x, b.y), threshold);
    // Fingers spread apart press power button B, fingers pinched together press A.
    if (direction > 0)
        level_->powerButtonB();
    else if (direction < 0)
        level_->powerButtonA();
}

// Released inside the pinch window while the other finger is still down, the pair is tested once;
// zeroing the timer keeps the second finger's release from testing again.
void GameView::touchEnded(int id, float x, float y) {
    if (level_->isHeroUnavailable())
        return;
    const int slot = slotOf(id);
    if (slot < 0)
        return;
    const Vec2<float> p = toLevel(x, y);
    if (pinchTimer_ > 0 && touches_[1 - slot].finger != -1) {
        pinchTest();
        pinchTimer_ = 0;
    }
    freeSlot(slot);
    level_->touchEnded(p.x, p.y, slot);
}

// Same as touchEnded but with no pinch test.
void GameView::touchCancelled(int id, float x, float y) {
    if (level_->isHeroUnavailable())
        return;
    const int slot = slotOf(id);
    if (slot < 0)
        return;
    const Vec2<float> p = toLevel(x, y);
    freeSlot(slot);
    level_->touchEnded(p.x, p.y, slot);
}

// ---- Buttons and level end ----

void GameView::onPauseButton(ViewStack&) {
    // Runs as the posted call set up in buildButtons, not inside the button's own handling.
    GameApp& app = game();
    app.playClickSound();
    app.postPauseMenu();
}

// The upgrade screen is pushed above this view, which is passed to it as the opener. If makeScreen
// returns null, nothing is pushed.
void GameView::onDojoButton(ViewStack& views) {
    GameApp& app = game();
    app.playClickSound();
    ScreenArgs args;
    args.opener = this;
    if (std::unique_ptr<View> upgrade = app.makeScreen(ScreenKind::Upgrade, args))
        views.push(std::move(upgrade));
}

void GameView::onLeftButton(bool pressed) {
    level_->leftButton(pressed);
}

void GameView::onRightButton(bool pressed) {
    level_->rightButton(pressed);
}

// Setting ended_ makes every later runLevelFrame return false. In two-player modes only the host
// ends the multiplayer level; otherwise the losing result screen is posted. The level's survival
// time is added to rateTimer.
void GameView::endLevel() {
    GameApp& app = game();
    Profile& p = app.profile();
    suspended_ = true;
    level_->stopHeroSounds(true);
    ended_ = true;
    p.settings.rateTimer += level_->survivalTime();
    if (isTwoPlayerMode(p.play.gameMode)) {
        if (app.host_)
            app.endMultiplayerLevel();
    } else {
        app.postResultScreen(false);
    }
}

// As endLevel, but with the winning result screen and without hiding the HUD first.
void GameView::endLevelCompleted() {
    GameApp& app = game();
    Profile& p = app.profile();
    p.settings.rateTimer += level_->survivalTime();
    suspended_ = true;
    level_->stopHeroSounds(true);
    ended_ = true;
    if (isTwoPlayerMode(p.play.gameMode)) {
        if (app.host_)
            app.endMultiplayerLevel();
    } else {
        app.postResultScreen(true);
    }
}

}  // namespace vosk
