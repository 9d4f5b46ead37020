/*
 * Runs a story event as an overlay over a level that stands still. The constructor looks the event
 * up in a fixed table of animations and sound cues, copies the opening and closing animations,
 * hands the hero guide segments from the opening's indexed quads, and starts the opening. update
 * then moves through Opening, Slashing, Slashed and then Rewarding or TimedOut, firing each
 * phase's cues by the time spent in the state. The touch handlers pass strokes to the hero only
 * while slashing. Entering Rewarding pays the award and plays the closing; close returns control
 * to the hero and level, or for the final duel to the ending cutscenes.
 */
#include "game/ingame/story_event_view.h"

#include <string>

#include "engine/core/config.h"
#include "engine/core/log_message.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/font.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"
#include "game/hero/gesture_hero.h"
#include "game/ingame/game_level.h"
#include "game/ingame/hud_text.h"
#include "game/ingame/node_transform.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "StoryEventView";
// The event value of the final duel, which never tells the hero and has no closing animation; it
// leads into the ending cutscenes instead.
constexpr int kFinalDuel = -9994;
// The flat XP of the events whose award is not read from a configuration record.
constexpr int kStoryXp = 100;
// Seconds of the hero's play time under which winning the final duel in Quest sets its
// achievement; the comparison is strict, so 89 counts and 90 does not.
constexpr float kFinalBossTime = 90;
// The kill types passed to the hero's countKill for the boss events, in every game mode.
constexpr int kGorillaType = 2, kGunslingerType = 18, kSamuraiType = 32;
// The words keep this many points clear of the screen's top and right edges.
constexpr float kEdgeRoom = 8;

// One event's table entry: its resources' folder, the opening and closing animation resources (-1
// when there is no closing), and the sound cues timed from the start of each phase.
struct EventRow {
    int event;
    int folder, openingRes, closingRes;
    std::vector<CutsceneCue> opening, closing;
};

// Builds a cue with both boolean fields false; the final duel's first cue is written out in full
// to set the last field.
CutsceneCue cue(float time, int folder, int res) {
    return CutsceneCue{false, time, folder, res, false};
}

// Shared by both gorilla events; the static vector is built on the first call and reused
// afterwards.
const std::vector<CutsceneCue>& bossOpening() {
    using namespace pack;
    static const std::vector<CutsceneCue> cues = {
        cue(0.07f, kGorillaSoundFolder, 3), cue(0.75f, kStoryCutFolder, kStoryCutSound),
        cue(0.8f, kStoryCutFolder, kBladeDrawSound), cue(0.85f, kStoryCutFolder, kStoryCutSound)};
    return cues;
}
const std::vector<CutsceneCue>& bossClosing() {
    using namespace pack;
    static const std::vector<CutsceneCue> cues = {
        cue(0.14f, kHeroSoundFolder, kFirstHeroHitSound + 3),
        cue(0.22f, kHeroSoundFolder, kFirstHeroHitSound),
        cue(0.32f, kHeroSoundFolder, kFirstHeroHitSound + 1),
        cue(0.61f, kEnemySoundFolder, kFirstEnemyHitSound),
        cue(0.62f, kEnemySoundFolder, kFirstEnemyHitSound + 1),
        cue(0.63f, kEnemySoundFolder, kFirstEnemyHitSound + 2)};
    return cues;
}
// Shared by both gunslinger events.
const std::vector<CutsceneCue>& gunOpening() {
    using namespace pack;
    static const std::vector<CutsceneCue> cues = {cue(0.02f, kGunslingerSoundFolder, 2),
                                                  cue(0.58f, kStoryCutFolder, kStoryCutSound),
                                                  cue(0.62f, kStoryCutFolder, kBladeDrawSound)};
    return cues;
}
const std::vector<CutsceneCue>& gunClosing() {
    using namespace pack;
    static const std::vector<CutsceneCue> cues = {
        cue(0.14f, kHeroSoundFolder, kFirstHeroHitSound),
        cue(0.22f, kHeroSoundFolder, kFirstHeroHitSound + 1),
        cue(1.03f, kEnemySoundFolder, kFirstEnemyHitSound + 5),
        cue(1.8f, kVillageTrackFolder, kVillageGongSound),
        cue(2.28f, kEnemySoundFolder, kFirstLandingSound + 1)};
    return cues;
}

// Scanned by fillEvent; an event value absent from this table keeps the header's defaults for
// folder and resources and gets no cues.
const std::vector<EventRow>& events() {
    using namespace pack;
    static const std::vector<EventRow> rows = {
        {-10000,
         kOpeningFolder,
         kBanditEventOpening,
         kBanditEventClosing,
         {cue(0.1f, kSkipperSoundFolder, 2), cue(0.11f, kBoatswainSoundFolder, 0),
          cue(0.12f, kBruteSoundFolder, 0), cue(0.7f, kStoryCutFolder, kStoryCutSound),
          cue(0.75f, kStoryCutFolder, kBladeDrawSound), cue(0.8f, kStoryCutFolder, kStoryCutSound)},
         {cue(0, kHeroSoundFolder, kFirstHeroHitSound),
          cue(0.21f, kHeroSoundFolder, kFirstHeroHitSound + 3),
          cue(0.43f, kHeroSoundFolder, kFirstHeroHitSound + 1),
          cue(0.91f, kEnemySoundFolder, kFirstEnemyHitSound),
          cue(1.11f, kEnemySoundFolder, kFirstEnemyHitSound + 1),
          cue(1.5f, kEnemySoundFolder, kFirstEnemyHitSound + 2)}},
        {-9999, kOpeningFolder, kGorillaEventOpening, kGorillaEventClosing, bossOpening(),
         bossClosing()},
        {-9998, kOpeningFolder, kStairwayGorillaEventOpening, kStairwayGorillaEventClosing,
         bossOpening(), bossClosing()},
        {-9997, kVillageStoryFolder, kGunslingerEventOpening, kGunslingerEventClosing, gunOpening(),
         gunClosing()},
        {-9996, kVillageStoryFolder, kStairwayGunslingerEventOpening,
         kStairwayGunslingerEventClosing, gunOpening(), gunClosing()},
        {-9995,
         kShipStoryFolder,
         kCrateEventOpening,
         kCrateEventClosing,
         {cue(0.05f, kShipTrackFolder, kShipWavesSound),
          cue(0.81f, kStoryCutFolder, kStoryCutSound)},
         {cue(0.08f, kHeroSoundFolder, kFirstHeroHitSound + 3),
          cue(0.22f, kShipTrackFolder, kShipCreakSound), cue(0.44f, kPowerSoundFolder, 0),
          cue(0.5f, kShipTrackFolder, kShipSplashSound),
          cue(0.55f, kEnemySoundFolder, kFirstEnemyHitSound + 2),
          cue(0.66f, kPowerSoundFolder, 0)}},
        {kFinalDuel,
         kSakuraStoryFolder,
         kDuelEventOpening,
         -1,
         {CutsceneCue{false, 0.01f, kSakuraTrackFolder, kSakuraTrack, true},
          cue(3.05f, kStoryCutFolder, kStoryCutSound),
          cue(3.09f, kInterfaceSoundFolder, kPanelOpenSound)},
         {}},
    };
    return rows;
}

// True for a node whose drawable is a ColorQuadDrawable with indexed() set; these are the quads
// addGuides turns into guides. The static_cast rests on the isKindOf check before it.
bool isIndexedQuad(const Node& node) {
    return node.drawable && node.drawable->isKindOf(ColorQuadDrawable::classTypeId) &&
           static_cast<const ColorQuadDrawable&>(*node.drawable).indexed();
}

// The "xp_kill" of a configuration record, 0 (with a WARNING) when it has none.
float configuredXp(const char* name) {
    // A missing record, a missing field and a field that is not a float all end in the warning and
    // 0, so award returns 0 and payAward pays no XP.
    Config* config = ConfigRegistry::instance().find(name);
    auto* field =
        config ? dynamic_cast<ConfigField<float>*>(config->findField("xp_kill")) : nullptr;
    if (!field) {
        LogMessage(LOG_WARNING) << kWidget << ": no \"xp_kill\" in \"" << name << "\"";
        return 0;
    }
    return field->value();
}

// Copies at most kCueCapacity (20) cues into the fixed array and returns how many were copied; any
// cue past the 20th is dropped.
int copyCues(const std::vector<CutsceneCue>& from, CutsceneCue* to) {
    int n = 0;
    for (const CutsceneCue& c : from) {
        if (n == StoryEventView::kCueCapacity)
            break;
        to[n++] = c;
    }
    return n;
}

}  // namespace

// The order of steps matters: the hero's loop sounds stop before it is reset to standing, and
// fillEvent must run before copyOf, which reads folder_.
StoryEventView::StoryEventView(GameApp& app, float x, float y, float width, float height,
                               GestureHero* hero, int event, float eventValue, GameLevel* level)
    : View(Rect<float>(x, y, width, height), nullptr, true, true),
      game_(app),
      hero_(hero),
      level_(level),
      event_(event),
      eventValue_(eventValue) {
    // The node is created here so that node_ and the queue can point at it, then moved into the
    // view by addStoryNode; node_ keeps a raw pointer to it after the move.
    auto node = std::make_unique<Node>(-1);
    node_ = node.get();
    queue_ = std::make_unique<AnimationQueue>(node_);
    if (hero_)
        hero_->stopLoopSounds();
    fillEvent();
    openingAnimation_ = copyOf(openingRes_);
    // The final duel's row has closingRes -1, so it gets no closing animation and reward closes at
    // once.
    if (closingRes_ != -1)
        closingAnimation_ = copyOf(closingRes_);
    addStoryNode(*this, std::move(node), game_.displayType_);
    queue_->clear();
    if (openingAnimation_)
        queue_->push(openingAnimation_, 1, 1);
    if (hero_)
        hero_->resetToStanding();
    addGuides();
    buildLabel();
    // Drops messages left over from before the event, so the XP label can only show this event's
    // award.
    game_.profile().clearMessages();
    // Entering Opening runs showPrompt(false), so the label starts out empty.
    setState(StoryEventState::Opening);
}

StoryEventView::~StoryEventView() {
    // The track would play on under whatever comes next, which starts its own.
    track_.stop();
    track_ = snd::Remote();
    openingAnimation_.reset();
    closingAnimation_.reset();
    queue_.reset();
    labelOwned_.reset();
}

void StoryEventView::fillEvent() {
    // The loop does not stop at a match; every row in the table has a different event, so at most
    // one row is copied.
    for (const EventRow& row : events()) {
        if (row.event != event_)
            continue;
        folder_ = row.folder;
        openingRes_ = row.openingRes;
        closingRes_ = row.closingRes;
        openingCueCount_ = copyCues(row.opening, openingCues_);
        closingCueCount_ = copyCues(row.closing, closingCues_);
    }
    GameApp& g = game_;
    // Asks the app to preload the resource of every cue of both phases.
    for (const auto& [cues, count] : {std::pair<CutsceneCue*, int>{openingCues_, openingCueCount_},
                                      {closingCues_, closingCueCount_}}) {
        for (int i = 0; i < count; ++i)
            g.preload(
                res::Id(static_cast<uint16_t>(cues[i].folder), static_cast<uint16_t>(cues[i].res)),
                true);
    }
}

// Returns a new Animation copy-constructed from the one getAnimation returns, so this view plays
// its own copy; returns nullptr with a warning when the resource is absent.
std::shared_ptr<Animation> StoryEventView::copyOf(int res) const {
    const res::Id id(static_cast<uint16_t>(folder_), static_cast<uint16_t>(res));
    std::shared_ptr<Animation> shared = getAnimation(id);
    if (!shared) {
        LogMessage(LOG_WARNING) << kWidget << ": animation {" << folder_ << ", " << res
                                << "} is missing";
        return nullptr;
    }
    return std::make_shared<Animation>(*shared);
}

// Each indexed quad becomes two guide segments. With corners taken in the quad's unit square under
// the combined transform of node_ and the child, p0→p3 is the edge at local y −0.5 and p1→p2 the
// edge at y +0.5, both running along the quad's x axis. For a 100 × 4 quad these are its two long
// edges. guides_ counts quads, not segments, so the hero holds twice as many segments.
void StoryEventView::addGuides() {
    const Transform base = placeNode(Transform(), *node_);
    for (const Node& child : node_->children()) {
        if (!isIndexedQuad(child))
            continue;
        const Transform t = placeNode(base, child);
        const Vec2<float> p0 = transformCorner(t, -0.5f, -0.5f);
        const Vec2<float> p1 = transformCorner(t, -0.5f, 0.5f);
        const Vec2<float> p2 = transformCorner(t, 0.5f, 0.5f);
        const Vec2<float> p3 = transformCorner(t, 0.5f, -0.5f);
        if (hero_) {
            hero_->addGuideSegment(p0.x, p0.y, p3.x, p3.y);
            hero_->addGuideSegment(p1.x, p1.y, p2.x, p2.y);
        }
        ++guides_;
    }
    // With no indexed quad found the warning fires once; the prompt then asks for "the bar", since
    // guides_ is not above 1.
    if (guides_ == 0) {
        LogMessage(LOG_WARNING) << kWidget << ": animation {" << folder_ << ", " << openingRes_
                                << "} has no guide line; event " << event_ << " counts as traced";
    }
}

// The label hangs under a node at the view's centre, so its x and y are offsets from the middle:
// w/2 − edgeRoom puts it that far from the right edge, e.g. 240 − 8 = 232 in a 480-wide view on
// the normal display. It joins the node list only on the normal display; otherwise labelOwned_
// keeps it and draw places it by hand.
void StoryEventView::buildLabel() {
    const float w = rect().size.x, h = rect().size.y;
    if (std::shared_ptr<Font> font = res::getFont(kBannerFont)) {
        auto label = std::make_unique<Label>(font, RenderOptions(1));
        xpLabel_ = label.get();
        setHudColours(*xpLabel_, 255);
        xpLabel_->setText(UString(""), kAnchorRightDown, kHudLineAlignment, false);
        labelOwned_ = std::make_unique<Node>(std::move(label));
    } else {
        LogMessage(LOG_WARNING) << kWidget << ": font {" << kBannerFont.folder << ", "
                                << kBannerFont.res << "} is missing; no XP text";
        // Without the font an empty node is still made as labelNode_ so it can be positioned;
        // xpLabel_ stays null and every label update returns early.
        labelOwned_ = std::make_unique<Node>(-1);
    }
    labelNode_ = labelOwned_.get();
    labelNode_->x = w / 2 - edgeRoom();
    labelNode_->y = h / 2 - edgeRoom() - storyBarHeight(game_.displayType_);
    auto centre = std::make_unique<Node>(-1);
    centre->x = w / 2;
    centre->y = h / 2;
    if (game_.displayType_ == kNormalDisplay)
        centre->addChild(std::move(labelOwned_));
    addNode(std::move(centre));
}

// ---- States ----

float StoryEventView::timeLimit(int difficulty) {
    // Difficulty 0 gives 5 s, 1 gives 3 s and 2 gives 2 s; any other value gives 0, which update
    // reads as no limit.
    switch (difficulty) {
        case 0:
            return 5;
        case 1:
            return 3;
        case 2:
            return 2;
        default:
            return 0;
    }
}

int StoryEventView::award(int event, int difficulty) {
    switch (event) {
        case -10000:
        case -9995:
            return kStoryXp;
        case -9999:
        case -9998: {
            const char* name = difficulty == 0   ? "config_gorilla_easy"
                               : difficulty == 1 ? "config_gorilla_medium"
                                                 : "config_gorilla_hard";
            return static_cast<int>(configuredXp(name));
        }
        case -9997:
        case -9996:
            return static_cast<int>(configuredXp("config_gunslinger_easy"));
        case kFinalDuel:
            return static_cast<int>(configuredXp("config_samurai_easy"));
        default:
            return 0;
    }
}

// stateTime_ restarts at 0 on every change, so cue times, the limit and kSlashedTime all count
// from the start of the state. The state is stored before showPrompt so slashing() sees the new
// state: the prompt shows in Slashing and Slashed and is cleared in every other state.
void StoryEventView::setState(StoryEventState state) {
    stateTime_ = 0;
    state_ = state;
    showPrompt(slashing());
    if (state == StoryEventState::Rewarding)
        reward();
    else if (state == StoryEventState::TimedOut)
        close(false);
}

// For the final duel, or an event with no closing animation, the overlay closes at once. Otherwise
// the hero stands and the closing animation replaces whatever is queued, and update closes the
// overlay when it ends. payAward runs last in every branch.
void StoryEventView::reward() {
    GameApp& g = game_;
    Profile& p = g.profile();
    const bool quest = p.play.gameMode == GameMode::Quest;
    track_.resume();
    // Strict comparison: a win at exactly 90 s of play time does not set the flag.
    if (event_ == kFinalDuel) {
        if (quest && hero_ && hero_->inPlayTime() < kFinalBossTime)
            p.achievements.killFinalBossInLessThan90Seconds = 1;
        close(true);
    } else if (!closingAnimation_) {
        close(true);
    } else {
        if (hero_)
            hero_->resetToStanding();
        queue_->clear();
        queue_->push(closingAnimation_, 1, 1);
    }
    // Only the first gorilla event and the first gunslinger event set these Quest flags.
    if (quest && event_ == -9999)
        p.achievements.completeQuestBambooForest = 1;
    if (quest && event_ == -9997)
        p.achievements.completeQuestVillage = 1;
    payAward();
}

void StoryEventView::payAward() {
    Profile& p = game_.profile();
    // The kill is counted in every mode; XP is paid only in Quest and only when award is non-zero,
    // and only then is a message pushed and the level drained.
    const int kill = event_ == -9999 || event_ == -9998   ? kGorillaType
                     : event_ == -9997 || event_ == -9996 ? kGunslingerType
                     : event_ == kFinalDuel               ? kSamuraiType
                                                          : -1;
    if (kill >= 0 && hero_)
        hero_->countKill(kill);
    const int xp = award(event_, p.play.difficulty);
    if (xp == 0 || p.play.gameMode != GameMode::Quest)
        return;
    if (hero_)
        hero_->addQuestXp(static_cast<float>(xp));
    // Shows as e.g. "100XP" for -10000; updateLabel adds the leading "+".
    p.pushMessage(std::to_string(xp) + "XP", kMessageTime);
    // The award may cross the upgrade hint's mark while the level stands still below.
    if (level_)
        level_->drainWorldEvents();
}

// What follows the event. For -9994 the final cutscenes (which clear every view): the closing
// one after a success, the other after a time-out, then the level past the mode's last.
void StoryEventView::close(bool finished) {
    GameApp& g = game_;
    if (event_ == kFinalDuel) {
        // n is the entry count of the mode slot's arena table, or 0 when modeSlot is negative. The
        // hero is not told of this event, and no overlay close is posted.
        const int slot = g.modeSlot();
        const int n = slot >= 0 ? g.tables().arenaTables[slot].entryCount : 0;
        g.postCutscene(pack::kSakuraStoryFolder,
                       finished ? pack::kDuelWonPart : pack::kDuelLostPart,
                       pack::kEndingStoryFolder,
                       finished ? pack::kEndingAfterWinPart : pack::kEndingAfterLossPart, n);
        return;
    }
    // Every other event resets the hero and reports the outcome with the value given at
    // construction, then asks the app to close this overlay.
    if (hero_) {
        hero_->resetToStanding();
        hero_->onStoryEvent(event_, finished, eventValue_);
    }
    g.postCloseOverlay();
}

bool StoryEventView::slashing() const {
    return state_ == StoryEventState::Slashing || state_ == StoryEventState::Slashed;
}

void StoryEventView::update(float dt, bool focused) {
    // An unfocused view freezes: no time passes, messages do not tick and no cues fire, so any
    // view covering this one pauses the event.
    if (!focused)
        return;
    GameApp& g = game_;
    stateTime_ += dt;
    g.profile().tickMessages(dt);
    g.pruneSounds();
    switch (state_) {
        case StoryEventState::Opening: {
            // Cues are matched against stateTime_, the time since Opening began.
            fireCues(openingCues_, openingCueCount_, stateTime_, track_,
                     game_.worldContext().sound());
            node_->update(dt);
            const AnimationControl control(node_);
            // Opening ends once the animation control reports a time at or past its length.
            if (control.time() >= control.length())
                setState(StoryEventState::Slashing);
            break;
        }
        case StoryEventState::Slashing: {
            // With no hero there is nothing to trace, so the event counts as done. The trace is
            // checked before the limit, so a stroke that completes on the frame the limit passes
            // still succeeds.
            if (!hero_ || hero_->traceGuideSegments(dt)) {
                setState(StoryEventState::Slashed);
                break;
            }
            const float limit = timeLimit(g.profile().play.difficulty);
            // The limit is compared strictly against stateTime_: on hard (2 s) the view is still
            // slashing at 1.9 s.
            if (limit > 0 && stateTime_ > limit)
                setState(StoryEventState::TimedOut);
            break;
        }
        case StoryEventState::Slashed:
            // With 1/60 s frames the view stays in Slashed for the 15 frames after entering it and
            // moves on at the 16th.
            if (stateTime_ > kSlashedTime)
                setState(StoryEventState::Rewarding);
            break;
        case StoryEventState::Rewarding: {
            // In both cases reward already called close, so these frames do nothing.
            if (event_ == kFinalDuel || !closingAnimation_)
                break;  // closed on entering
            fireCues(closingCues_, closingCueCount_, stateTime_, track_,
                     game_.worldContext().sound());
            updateLabel();
            node_->update(dt);
            const AnimationControl control(node_);
            // The close also waits until no deferred call is pending. closingAnimation_ is then
            // dropped, so later frames stop at the check above and close runs only once.
            if (control.time() >= control.length() && !g.callPending()) {
                close(true);
                closingAnimation_.reset();
            }
            break;
        }
        case StoryEventState::TimedOut:
            // A timed-out view only waits for the close posted on entering the state.
            break;
    }
}

// The room the words keep from the picture's top and right edges: in points of the display,
// whose labels are in its pixels. On the tablet the picture's top is the black bar's edge.
float StoryEventView::edgeRoom() const {
    // 8 points on the normal display and 16 on the others.
    return game_.displayType_ == kNormalDisplay ? kEdgeRoom : 2 * kEdgeRoom;
}

// While the bars wait for the stroke, the label stands at the top's middle and says what to
// do; afterwards it goes back to the top right corner for the XP.
void StoryEventView::showPrompt(bool on) {
    if (!xpLabel_)
        return;
    // With on, the label moves to x 0, the centre node's middle, with a centre anchor; with off,
    // it moves back to the right and is emptied.
    labelNode_->x = on ? 0 : rect().size.x / 2 - edgeRoom();
    if (!on) {
        xpLabel_->setText(UString(""), kAnchorRightDown, kHudLineAlignment, false);
        return;
    }
    setHudColours(*xpLabel_, 255);
    xpLabel_->setText(UString(promptText()), kAnchorCentreDown, kHudLineAlignment, false);
}

std::string StoryEventView::promptText() const {
    // guides_ counts quads, so two or more quads make the prompt ask for "bars".
    return guides_ > 1 ? "Slash across the bars!" : "Slash across the bar!";
}

void StoryEventView::updateLabel() {
    if (!xpLabel_)
        return;
    const Profile& p = game_.profile();
    // A messageAlpha above 0.5 keeps the label fully opaque. Between 0 and 0.5 the value is
    // doubled onto 0–255, e.g. 0.25 gives 127.5, which is handed to hudAlpha. At 0 or below the
    // text is cleared.
    const float g = p.messageAlpha(0);
    if (g <= 0) {
        xpLabel_->setText(UString(""), kAnchorRightDown, kHudLineAlignment, false);
        return;
    }
    const uint8_t a = g > 0.5f ? 255 : hudAlpha(static_cast<double>(g) * 2 * 255);
    setHudColours(*xpLabel_, a);
    xpLabel_->setText(UString("+" + p.messageText(0)), kAnchorRightDown, kHudLineAlignment, false);
}

// ---- Drawing ----

void StoryEventView::drawLayers(Rect<float> clip, Transform& t) {
    // The trail is drawn after the view so it lies over the overlay, and only while slashing.
    View::draw(clip, t);
    if (slashing() && hero_)
        hero_->drawTrail(Vec2<float>(0, 0), t);
}

void StoryEventView::draw(Rect<float> clip, Transform& t) {
    // On the normal display all drawing happens here. On the other displays the layers draw in
    // drawOffscreen, and this pass draws only the label at the clip's centre, because it is kept
    // out of the node list there.
    if (game_.displayType_ == kNormalDisplay) {
        drawLayers(clip, t);
        return;
    }
    if (labelNode_)
        labelNode_->drawAt(t, Vec2<float>(clip.size.x / 2, clip.size.y / 2));
}

bool StoryEventView::drawOffscreen(Rect<float> clip, Transform& t) {
    // Returns whether it drew: false on the normal display, where draw has already drawn
    // everything.
    if (game_.displayType_ == kNormalDisplay)
        return false;
    drawLayers(clip, t);
    return true;
}

// ---- Touches ----

Vec2<float> StoryEventView::scaled(float x, float y) const {
    // The other displays halve touch coordinates, e.g. (100, 60) becomes (50, 30).
    if (game_.displayType_ == kNormalDisplay)
        return Vec2<float>(x, y);
    return Vec2<float>(x * 0.5f, y * 0.5f);
}

void StoryEventView::touchBegan(int id, float x, float y) {
    if (!slashing())
        return;
    // Takes the first of the two free slots. A third finger while both slots are held is ignored,
    // as is any touch begun outside slashing, so its later moves and end find no slot.
    const int s = touches_[0].finger == -1 ? 0 : touches_[1].finger == -1 ? 1 : -1;
    if (s < 0)
        return;
    const Vec2<float> p = scaled(x, y);
    // holdTimer starts at holdDelay_ (0.1 s), and each move resets it to that value.
    touches_[s] = TouchSlot{id, p.x, p.y, p.x, p.y, holdDelay_};
    if (hero_)
        hero_->touchBegan(p, Vec2<float>(0, 0), s);
}

void StoryEventView::touchMoved(int id, float x, float y) {
    if (!slashing())
        return;
    for (int s = 0; s < 2; ++s) {
        if (touches_[s].finger != id)
            continue;
        const Vec2<float> p = scaled(x, y);
        touches_[s].x = p.x;
        touches_[s].y = p.y;
        touches_[s].holdTimer = holdDelay_;
        if (hero_)
            hero_->touchMoved(p, Vec2<float>(0, 0), s);
        return;
    }
}

void StoryEventView::touchEnded(int id, float x, float y) {
    for (int s = 0; s < 2; ++s) {
        if (touches_[s].finger != id)
            continue;
        // The slot is freed in any state, but the hero hears of the end only while slashing.
        touches_[s] = TouchSlot();
        if (hero_ && slashing())
            hero_->endStroke(scaled(x, y), Vec2<float>(0, 0), s);
        return;
    }
}

void StoryEventView::touchCancelled(int id, float x, float y) {
    // Reuses touchEnded, so a cancelled finger frees its slot and ends its stroke.
    touchEnded(id, x, y);
}

}  // namespace vosk
