#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/animation_control.h"
#include "engine/scene/node.h"
#include "game/maps/bamboo_forest_test_support.h"
#include "game/maps/tutorial_map.h"
#include "game/maps/world_context_test_support.h"

namespace vosk::test {

inline bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The tutorial map with its fields open: it notes its clips, its clip nodes' draws and the
// finished-waves calls, can hold its script still and can take recording managers.
class TutorialPlace : public TutorialMap {
  public:
    using TutorialMap::TutorialMap;
    // Built on the test's context unless one is named.
    template <typename... Args>
    explicit TutorialPlace(Args&&... args)
        : TutorialMap(testWorldContext(), std::forward<Args>(args)...) {}

    struct NodeDraw {
        std::string node;
        Vec2<float> at;
        float rotation;
    };

    void playClip(uint16_t res, bool onPointer) override {
        notes.push_back((onPointer ? "pointer " : "picture ") + std::to_string(res));
        TutorialMap::playClip(res, onPointer);
    }
    void clearClip(bool onPointer) override {
        notes.push_back(onPointer ? "clear pointer" : "clear picture");
        TutorialMap::clearClip(onPointer);
    }
    void drawNodeAt(Node& node, const Vec2<float>& at, float rotation,
                    const Transform& t) override {
        const char* name = &node == pictureNode()      ? "picture"
                           : &node == orbPointerNode() ? "orb pointer"
                                                       : "enemy pointer";
        draws.push_back({name, at, rotation});
        TutorialMap::drawNodeAt(node, at, rotation, t);
    }
    void onWavesFinished() override {
        ++wavesFinished;
        if (runWavesFinished)
            TutorialMap::onWavesFinished();
    }
    void updateStep(float dt) override {
        if (holdScript) {
            // The clock and the clip nodes run; no step ends.
            stepTime_ += dt;
            for (Node* node : {pictureNode(), orbPointerNode(), enemyPointerNode()})
                node->update(dt);
            return;
        }
        TutorialMap::updateStep(dt);
    }
    void updateWaves(float dt) override {
        if (log)
            log->push_back("waves");
        TutorialMap::updateWaves(dt);
    }
    void updateLayers(float dt) override {
        if (log)
            log->push_back("layers");
        TutorialMap::updateLayers(dt);
    }

    // Puts the script at a step at a time, without its entry action's notes.
    void at(int step, float time = 0) {
        setStep(step);
        stepTime_ = time;
        notes.clear();
    }
    // Replaces the three managers by the recording ones, writing to log.
    void useRecorders(std::vector<std::string>* l) {
        log = l;
        heroes = new FakeHeroManager;
        heroes->noteTo = l;
        heroes->position = {100, 70};
        heroManager_.reset(heroes);
        pool = new RecordingPool(this, l);
        actorManager_.reset(pool);
        effectPool_ = std::make_unique<RecordingEffectPool>(this, l);
    }
    // The picture node's clip clock.
    float pictureTime() const { return AnimationControl(pictureNode()).time(); }

    using Map::arenaCount_;
    using Map::currentArena_;
    using Map::dimLevel_;
    using Map::dimQuad_;
    using Map::heroManager_;
    using Map::levelNumber_;
    using TutorialMap::step_;
    using TutorialMap::stepTime_;

    std::vector<std::string> notes;
    std::vector<NodeDraw> draws;
    std::vector<std::string>* log = nullptr;
    FakeHeroManager* heroes = nullptr;
    RecordingPool* pool = nullptr;
    int wavesFinished = 0;
    bool runWavesFinished = true;
    bool holdScript = false;
};

// The packs the tutorial reads ({84, 97} among them) over the forest's game, and a story table
// of four tutorial entries before the forest's.
inline void tutorialTables(res::packtest::TempBundle& bundle, GameTables& tables,
                           Profile& profile) {
    bundle.writeFile("84", "mp", builtFile("84.mp"));
    for (ArenaTable& t : tables.arenaTables)
        t.entries[3] = ArenaEntry{4, 0, 1};
    profile.story.tutorialActive = false;
}

// The forest's game with the tutorial's tables.
class TutorialTest : public ForestTest {
  protected:
    TutorialTest() { tutorialTables(bundle, tables(), profile()); }
};

}  // namespace vosk::test
