#include "game/ingame/cutscene_view.h"

#include <initializer_list>
#include <vector>

#include "engine/app/button.h"
#include "engine/core/log_message.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"
#include "game/ingame/bound_calls.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "CutsceneView";

struct Hold {
    float time;
    std::vector<int> keys;
};

struct Timeline {
    int folder, part;
    std::vector<Hold> holds;
    std::vector<CutsceneCue> cues;
};

CutsceneCue cue(float time, int folder, int res) {
    return CutsceneCue{false, time, folder, res, false};
}
CutsceneCue loop(float time, int folder, int res) {
    return CutsceneCue{false, time, folder, res, true};
}
CutsceneCue stop(float time) {
    return CutsceneCue{false, time, -1, -1, true};
}

// The holds at each of times, every one keeping the same children moving.
std::vector<Hold> holdsAt(std::initializer_list<float> times, const std::vector<int>& keys) {
    std::vector<Hold> holds;
    for (float t : times)
        holds.push_back({t, keys});
    return holds;
}

const std::vector<Timeline>& timelines() {
    using namespace pack;
    // Both endings play the same sounds.
    static const std::vector<CutsceneCue> ending = {
        loop(0.01f, kEndingTrackFolder, kEndingTrack), stop(11),
        cue(19.8f, kInterfaceSoundFolder, kChapterSummarySound),
        cue(21.24f, kEndingTrackFolder, kEndingChordSound)};
    static const std::vector<Timeline> rows = {
        {kOpeningFolder,
         kTutorialOpeningPart,
         {},
         {loop(0.01f, kOpeningTrackFolder, kOpeningTrack), cue(3.08f, kSkipperSoundFolder, 1),
          cue(3.14f, kBoatswainSoundFolder, 0), cue(3.25f, kBruteSoundFolder, 0)}},
        {kOpeningFolder,
         kForestBossPart,
         {{6.9f, {}}},
         {loop(0.01f, kOpeningTrackFolder, kOpeningTrack),
          cue(3.07f, kHeroSoundFolder, kFirstExtraShout + 1),
          cue(3.57f, kHeroSoundFolder, kFirstSlashSound + 1), cue(3.83f, kGorillaSoundFolder, 4),
          cue(4.28f, kGorillaSoundFolder, 0), cue(5.78f, kEnemySoundFolder, kFirstLandingSound + 3),
          cue(5.79f, kEnemySoundFolder, kFirstLandingSound + 5),
          cue(5.8f, kEnemySoundFolder, kFirstLandingSound + 4),
          cue(5.81f, kEnemySoundFolder, kFirstLandingSound + 3),
          cue(5.82f, kEnemySoundFolder, kFirstLandingSound + 4),
          cue(5.83f, kEnemySoundFolder, kFirstLandingSound + 5),
          cue(5.84f, kEnemySoundFolder, kFirstLandingSound + 3),
          cue(6.45f, kHeroSoundFolder, kFirstExtraShout + 3)}},
        {kVillageStoryFolder,
         kVillageOpeningPart,
         {{0.875f, {2}}},
         {loop(0.01f, kOpeningTrackFolder, kOpeningTrack),
          loop(2.4f, kVillageTrackFolder, kVillageTrack)}},
        {kVillageStoryFolder,
         kVillageArrivalPart,
         {{1.08f, {}}, {3.22f, {6}}, {4.07f, {6}}},
         {loop(0.01f, kVillageTrackFolder, kVillageTrack),
          cue(0.01f, kVillageTrackFolder, kVillageDoorSound),
          cue(1.88f, kVillageTrackFolder, kVillageDoorSound)}},
        {kVillageStoryFolder,
         kVillageEndPart,
         {{0.35f, {2, 3, 4}}},
         {loop(0.01f, kVillageTrackFolder, kVillageTrack),
          cue(0.79f, kHeroSoundFolder, kFirstSlashSound + 2),
          cue(0.92f, kHeroSoundFolder, kFirstSlashSound + 2),
          cue(1.03f, kHeroSoundFolder, kFirstSlashSound)}},
        {kPortStoryFolder,
         kPortArrivalPart,
         {},
         {cue(0.02f, kSwordsmanSoundFolder, 0), cue(0.47f, kStoryCutFolder, kStoryCutSound),
          cue(0.5f, kStoryCutFolder, kHeavyCutSound)}},
        {kPortStoryFolder,
         kPortBossPart,
         {},
         {cue(0.03f, kMonkeySoundFolder, 0), cue(1.86f, kMonkeySoundFolder, kPortBellSound),
          cue(2.46f, kMonkeySoundFolder, 1)}},
        {kShipStoryFolder,
         kShipOpeningPart,
         {{0.35f, {}}},
         {loop(0.01f, kShipTrackFolder, kShipTrack),
          cue(0.82f, kHeroSoundFolder, kFirstSlashSound + 2)}},
        {kShipStoryFolder,
         kShipBossPart,
         {},
         {cue(0.37f, kHeroSoundFolder, kFirstSlashSound + 1), cue(0.86f, kHangmanSoundFolder, 3),
          cue(1.53f, kHeroSoundFolder, kFirstExtraShout + 1), cue(2.84f, kHangmanSoundFolder, 0)}},
        {kBelowDeckStoryFolder,
         kBelowDeckOpeningPart,
         {{0.68f, {1, 2}}},
         {loop(0.01f, kBelowDeckTrackFolder, kBelowDeckTrack),
          loop(1, kBelowDeckTrackFolder, kBelowDeckSecondTrack)}},
        {kBelowDeckStoryFolder,
         kBelowDeckEndPart,
         holdsAt({0.3f, 0.68f, 1.164f, 1.64f, 2.13f}, {1}),
         {loop(0.01f, kBelowDeckTrackFolder, kBelowDeckTrack)}},
        {kBelowDeckStoryFolder,
         kCargoEndPart,
         {{0.32f, {}}, {1.58f, {}}},
         {cue(0, kSamuraiSoundFolder, 1), cue(0.53f, kHeroSoundFolder, kFirstSlashSound + 1),
          cue(0.66f, kBelowDeckTrackFolder, kLampHissSound)}},
        {kBelowDeckStoryFolder,
         kCargoLastPart,
         holdsAt({0.28f, 0.6f, 0.94f, 1.65f}, {1, 2, 4, 5, 7, 8}),
         {loop(0.01f, kVillageTrackFolder, kVillageTrack)}},
        {kStairwayStoryFolder,
         kStairwayOpeningPart,
         {{0.17f, {0}}},
         {loop(0.01f, kStairwayTrackFolder, kStairwayTrack)}},
        {kSakuraStoryFolder,
         kSakuraOpeningPart,
         {},
         {loop(0.01f, kSakuraTrackFolder, kSakuraTrack),
          cue(0.82f, kHeroSoundFolder, kFirstAttackShout + 2),
          cue(3.28f, kHeroSoundFolder, kFirstSlashSound + 2), cue(3.53f, kSamuraiSoundFolder, 2),
          cue(3.84f, kStoryCutFolder, kStoryCutSound),
          cue(3.92f, kStoryCutFolder, kBladeDrawSound)}},
        {kSakuraStoryFolder,
         kDuelWonPart,
         {{3.39f, {1, 2, 13}}},
         {loop(0.01f, kSakuraTrackFolder, kSakuraTrack),
          cue(0.13f, kHeroSoundFolder, kFirstGestureShout + 2),
          cue(0.14f, kHeroSoundFolder, kFirstHeroHitSound + 3),
          cue(1.25f, kEnemySoundFolder, kFirstEnemyHitSound + 5),
          cue(3.14f, kEnemySoundFolder, kFirstLandingSound + 2)}},
        {kSakuraStoryFolder,
         kDuelLostPart,
         {{0.46f, {1, 7, 8}}, {1.25f, {1, 7, 8}}},
         {loop(0.01f, kSakuraTrackFolder, kSakuraTrack), cue(0.21f, kSamuraiSoundFolder, 0)}},
        {kEndingStoryFolder, kEndingAfterWinPart, holdsAt({2.64f, 5.19f, 5.71f, 6.66f, 22.7f}, {4}),
         ending},
        {kEndingStoryFolder, kEndingAfterLossPart,
         holdsAt({2.64f, 5.19f, 5.71f, 6.66f, 21.9f}, {4}), ending},
    };
    return rows;
}

// A tap inside [from, to] of a cutscene's clock jumps to `to`.
struct SkipRange {
    int folder, part;
    float from, to;
};
constexpr SkipRange kSkipRanges[] = {
    {pack::kOpeningFolder, pack::kTutorialOpeningPart, 0, 2},
    {pack::kOpeningFolder, pack::kTutorialOpeningPart, 2.01f, 3.84f},
    {pack::kOpeningFolder, pack::kForestBossPart, 0, 3.49f},
    {pack::kOpeningFolder, pack::kForestBossPart, 3.5f, 4.48f},
    {pack::kShipStoryFolder, pack::kShipBossPart, 0, 0.86f},
    {pack::kShipStoryFolder, pack::kShipBossPart, 0.87f, 2.92f},
    {pack::kEndingStoryFolder, pack::kEndingAfterWinPart, 6.67f, 20},
    {pack::kEndingStoryFolder, pack::kEndingAfterLossPart, 6.67f, 20},
};

// The runner cutscene keeps a grandchild moving at its holds.
constexpr int kRunnerChild = 9, kRunnerGrandchild = 0;

}  // namespace

CutsceneView::CutsceneView(GameApp& app, float x, float y, float width, float height, int folder,
                           int part, int nextFolder, int nextPart, int next)
    : View(Rect<float>(x, y, width, height), nullptr, true, true),
      game_(app),
      folder_(folder),
      part_(part),
      nextFolder_(nextFolder),
      nextPart_(nextPart),
      next_(next) {
    auto node = std::make_unique<Node>(-1);
    node_ = node.get();
    queue_ = std::make_unique<AnimationQueue>(node_);
    addStoryNode(*this, std::move(node), game_.displayType_);

    const res::Id id(static_cast<uint16_t>(folder), static_cast<uint16_t>(part));
    if (std::shared_ptr<Animation> shared = getAnimation(id)) {
        animation_ = std::make_shared<Animation>(*shared);
        queue_->clear();
        queue_->push(animation_, 1, 1);
    } else {
        LogMessage(LOG_WARNING) << kWidget << ": animation {" << folder << ", " << part
                                << "} is missing; the cutscene ends at once";
    }
    skipButton_ = std::make_unique<Button>(this, Rect<float>(0, 0, width, height),
                                           std::make_unique<PushButtonController>(Function<void()>(
                                               postingCall(&game_, this, &CutsceneView::skip))));
    fillTimeline();
    if (stepCount_ > 0 && steps_[0].hold) {
        time_ = steps_[0].time;
        setAnimationTime(time_);
    }
}

CutsceneView::~CutsceneView() {
    track_.stop();
    track_ = snd::Remote();
    skipButton_.reset();
    queue_.reset();
}

void CutsceneView::fillTimeline() {
    for (const Timeline& row : timelines()) {
        if (row.folder != folder_ || row.part != part_)
            continue;
        for (const Hold& hold : row.holds) {
            if (stepCount_ + 2 > kCapacity)
                break;
            steps_[stepCount_++].time = hold.time;
            CutsceneStep& h = steps_[stepCount_++];
            h.hold = true;
            h.time = hold.time;
            for (size_t k = 0; k < hold.keys.size() && k < 6; ++k)
                h.childKeys[k] = hold.keys[k];
        }
        for (const CutsceneCue& c : row.cues) {
            if (cueCount_ == kCapacity)
                break;
            cues_[cueCount_++] = c;
        }
    }
    for (int i = 0; i < cueCount_; ++i) {
        if (cues_[i].folder >= 0)
            game_.preload(res::Id(static_cast<uint16_t>(cues_[i].folder),
                                  static_cast<uint16_t>(cues_[i].res)),
                          true);
    }
}

float CutsceneView::length() const {
    return AnimationControl(node_).length();
}

void CutsceneView::setAnimationTime(float t) {
    AnimationControl(node_).setTime(t);
}

void CutsceneView::holdStep(float dt) {
    if (folder_ == pack::kRunnerFolder && part_ == pack::kRunnerPart) {
        Node* child = node_->findChild(kRunnerChild);
        if (Node* runner = child ? child->findChild(kRunnerGrandchild) : nullptr)
            runner->update(dt);
    }
    for (int key : steps_[stepIndex_].childKeys) {
        if (key < 0)
            continue;
        // A key naming no child of this animation keeps nothing moving.
        if (Node* child = node_->findChild(key))
            child->update(dt);
    }
}

void CutsceneView::update(float dt, bool focused) {
    if (!focused)
        return;
    GameApp& g = game_;
    g.pruneSounds();
    stepTime_ += dt;
    if (stepIndex_ < stepCount_ && steps_[stepIndex_].hold) {
        holdStep(dt);
    } else if (stepIndex_ < stepCount_) {
        time_ += dt;
        node_->update(dt);
        if (time_ >= steps_[stepIndex_].time) {
            stepTime_ = 0;
            ++stepIndex_;
            if (stepIndex_ < stepCount_ && steps_[stepIndex_].hold) {
                time_ = steps_[stepIndex_].time;
                setAnimationTime(time_);
            }
        }
    }
    if (stepIndex_ >= stepCount_) {
        // Tried every frame: the App keeps the first post while it is pending.
        if (time_ > length())
            g.postStoryStep(nextFolder_, nextPart_, next_);
        time_ += dt;
        node_->update(dt);
    }
    fireCues(cues_, cueCount_, time_, track_, game_.worldContext().sound());
}

bool CutsceneView::skipRange() {
    for (const SkipRange& r : kSkipRanges) {
        if (r.folder != folder_ || r.part != part_ || time_ < r.from || time_ > r.to)
            continue;
        time_ = r.to;
        setAnimationTime(time_);
        return true;
    }
    return false;
}

void CutsceneView::skip(ViewStack&) {
    if (skipRange())
        return;
    if (stepIndex_ < stepCount_ && steps_[stepIndex_].hold) {
        ++stepIndex_;
        stepTime_ = 0;
        if (stepIndex_ < stepCount_ && steps_[stepIndex_].hold) {
            time_ = steps_[stepIndex_].time;
            setAnimationTime(time_);
        }
        return;
    }
    if (stepTime_ <= kTapDelay)
        return;
    time_ = stepIndex_ < stepCount_ ? steps_[stepIndex_].time : length();
    setAnimationTime(time_);
}

void CutsceneView::draw(Rect<float> clip, Transform& t) {
    if (game_.displayType_ == kNormalDisplay)
        View::draw(clip, t);
}

bool CutsceneView::drawOffscreen(Rect<float> clip, Transform& t) {
    if (game_.displayType_ == kNormalDisplay)
        return false;
    View::draw(clip, t);
    return true;
}

}  // namespace vosk
