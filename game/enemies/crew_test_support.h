#pragma once

// A test crew kind over in-memory pictures, a body composition and code-built clips, a pool
// over the recording map, and a recorder of the sounds the actors play.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/drawable_test_support.h"
#include "engine/render/engine.h"
#include "engine/scene/animation.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/folder.h"
#include "engine/scene/image_value.h"
#include "engine/scene/manager.h"
#include "engine/sound/playable_buffer.h"
#include "engine/sound/player.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_kinds.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_test_support.h"
#include "game/enemies/crew_enemy.h"
#include "game/enemies/cut_part.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/enemy_sound_content.h"
#include "tools/democontent/picture_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::test {

// Pictures: 0 the front layer's, 1 the back layer's. Bodies: 0 whole, 1 without children 2-4,
// 2 three times as tall.
constexpr uint16_t kCrewPictures = 200;
constexpr uint16_t kCrewBodies = 201;
constexpr res::Id kCrewBody(kCrewBodies, 0);
constexpr res::Id kBareCrewBody(kCrewBodies, 1);
constexpr res::Id kTallCrewBody(kCrewBodies, 2);
constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 50;
// Where each layer's picture sits on its layer: the front above the origin, the back below.
constexpr Vec2<float> kFrontAt(0, 25);
constexpr Vec2<float> kBackAt(0, -25);

// Body frame outlines, neither symmetric: the cut outline spans x -25..15 and y -50..50
// (times tall); the hit outline reaches 25 further right and 10 further up.
inline std::vector<Vec2<float>> cutOutlinePoints(float tall = 1) {
    return {{-25, -50 * tall}, {-25, 50 * tall}, {15, 50 * tall}, {15, -50 * tall}};
}
inline std::vector<Vec2<float>> hitOutlinePoints(float tall = 1) {
    return {{-25, -50 * tall}, {-25, 50 * tall + 10}, {40, 50 * tall + 10}, {40, -50 * tall}};
}
constexpr Vec2<float> kAnchor(5, 45);

inline tools::democontent::Picture flatPicture(uint8_t r, uint8_t g, uint8_t b) {
    tools::democontent::Picture p;
    p.width = kPictureWidth;
    p.height = kPictureHeight;
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = 255;
    }
    return p;
}

inline std::vector<uint8_t> crewPicturesPack() {
    tools::democontent::PicturePack pack;
    pack.add(0, flatPicture(200, 60, 60));
    pack.add(1, flatPicture(60, 60, 200));
    return pack.build(kCrewPictures);
}

inline void polygonElement(tools::RecordBuilder& data, Vec2<float> at,
                           const std::vector<Vec2<float>>& points) {
    data.element(7, 0, 2 | 4 | 8).f32(at.x).f32(at.y).u32(static_cast<uint32_t>(points.size()));
    for (const Vec2<float>& p : points)
        data.f32(p.x).f32(p.y);
}

inline std::vector<uint8_t> crewBodiesPack() {
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    tools::RecordBuilder whole;
    whole.u32(5);
    polygonElement(whole, {0, 0}, speck);
    polygonElement(whole, {0, 0}, speck);
    polygonElement(whole, {0, 0}, cutOutlinePoints());
    polygonElement(whole, {0, 0}, hitOutlinePoints());
    polygonElement(whole, kAnchor, speck);
    tools::RecordBuilder bare;
    bare.u32(2);
    polygonElement(bare, {0, 0}, speck);
    polygonElement(bare, {0, 0}, speck);
    tools::RecordBuilder tall;
    tall.u32(5);
    polygonElement(tall, {0, 0}, speck);
    polygonElement(tall, {0, 0}, speck);
    polygonElement(tall, {0, 0}, cutOutlinePoints(3));
    polygonElement(tall, {0, 0}, hitOutlinePoints(3));
    polygonElement(tall, kAnchor, speck);
    tools::PackWriter pack;
    pack.addComposition(64, 128, whole);
    pack.addComposition(64, 128, bare);
    pack.addComposition(64, 384, tall);
    return pack.build();
}

// A looping clip that shows one picture of folder at a place on the layer.
inline std::shared_ptr<Animation> pictureClip(int picture, Vec2<float> at,
                                              uint16_t folder = kCrewPictures) {
    auto a = std::make_shared<Animation>(kPictureWidth, kPictureHeight, 1.0f, true);
    a->tracks.emplace_back(1.0f, true);
    auto v = std::make_unique<ImageValue>();
    v->image = Image(res::Id(folder, static_cast<uint16_t>(picture)));
    v->blend = ImageValue::blendFor(v->image);
    v->x = at.x;
    v->y = at.y;
    a->tracks.back().addKey(0, std::move(v));
    return a;
}

// What every test enemy, of any family, starts with when its members are set directly.
struct EnemySetup {
    Vec2<float> position{100, 40};
    int facing = 0;
    float health = 10;
    float slashDamage = 4;
    float xpKill = 7;
    float xpOrbChance = 0;
    float healthOrbChance = 0;
    float enterTime = 0.5f;
    float weight = 10;
    int state = Actor::kActive;
    int action = 0;
    float shadowWidth = 32;
    float damageTime = 0.2f;
    Rgba damageColor{255, 0, 0, 255};
    bool clips = true;
};

// Sets the members an EnemySetup gives on a test enemy of any family (the families name them
// alike); each test enemy makes it its friend.
template <typename Enemy>
void takeSetup(Enemy& e, const EnemySetup& s) {
    e.position_ = s.position;
    e.facing_ = s.facing;
    e.health_ = e.healthMax_ = s.health;
    e.slashDamage_ = s.slashDamage;
    e.xpKill_ = s.xpKill;
    e.xpOrbChance_ = s.xpOrbChance;
    e.healthOrbChance_ = s.healthOrbChance;
    e.enterTime_ = s.enterTime;
    e.weight_ = s.weight;
    e.shadowWidth_ = s.shadowWidth;
    e.damageTimerMax_ = s.damageTime;
    e.damageColor_ = s.damageColor;
    e.state_ = s.state;
    e.action_ = s.action;
}

// How a test crew enemy starts.
struct CrewSetup : EnemySetup {
    Vec2<float> bodyOffset{10, 50};
    // Where the front layer's picture sits on its layer.
    Vec2<float> frontAt = kFrontAt;
    res::Id body = kCrewBody;
    int attack = 0;
};

// A crew kind of type 4 that stands still: it enters for its time and plays one picture on
// each layer.
class TestCrew : public CrewEnemy {
  public:
    TestCrew(ActorManager* pool, ActorPlace* map, const CrewSetup& s) : CrewEnemy(pool, map) {
        type_ = actor_types::kSkipper;
        takeSetup(*this, s);
        bodyOffset_ = s.bodyOffset;
        frontAt_ = s.frontAt;
        attack_ = s.attack;
        setBody(s.body);
        if (s.clips) {
            makeClipTable();
            playFrontClip(0, true);
            playBackClip(1, true);
        }
    }
    ~TestCrew() override { releaseClips(); }

    void makeClipTable() override {
        clips_.resize(2);
        setupClip(0, 0, 1);
        setupClip(1, 1, 1);
    }
    void setupClip(int index, int res, float speed) override {
        clips_[static_cast<size_t>(index)] =
            AnimationClip{pictureClip(res, res == 0 ? frontAt_ : kBackAt), speed};
    }
    void playActionClip() override {}
    void releaseClips() override { clips_.clear(); }
    void setAction(int action) override {
        action_ = action;
        actions.push_back(action);
    }
    void setAttack(int attack) override {
        attack_ = attack;
        attacks.push_back(attack);
    }
    void update(float realDt, float dt) override {
        Actor::update(realDt, dt);
        damageTimer_ -= realDt;
        actionTimer_ += dt;
        if (state_ == kEntering && actionTimer_ >= enterTime_)
            setState(kActive);
    }

    void setActionTimer(float t) { actionTimer_ = t; }
    void setDamageTimer(float t) { damageTimer_ = t; }
    void setPosition(Vec2<float> p) { position_ = p; }
    void setFacing(int f) { facing_ = f; }
    void setHitTimer(float t) { hitTimer_ = t; }
    float weight() const { return weight_; }

    std::vector<int> actions;
    std::vector<int> attacks;

  private:
    Vec2<float> frontAt_;
    template <typename Enemy>
    friend void takeSetup(Enemy& e, const EnemySetup& s);
};

// Records every sound the game plays (the FILE makers of "wav" make recording buffers while it
// lives).
class RecordingSounds {
  public:
    // With players set, each sound started gets a player that writes "play F/R", "pause F/R"
    // and "stop F/R" (with " loop" for a looping one) into events(); a looping one ends when
    // stopped, a plain one once it played. Without, no player is made.
    explicit RecordingSounds(bool players = false) {
        withPlayers() = players;
        events().clear();
        loaded().clear();
        for (const auto& entry : res::fileCreators()) {
            if (entry.first == kTag)
                previous_ = entry.second;
        }
        played().clear();
        res::registerFileCreator(kTag, &make);
    }
    ~RecordingSounds() { res::registerFileCreator(kTag, previous_); }
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;

    static std::vector<res::Id>& played() {
        static std::vector<res::Id> ids;
        return ids;
    }
    // Whether started sounds get recording players.
    static bool& withPlayers() {
        static bool on = false;
        return on;
    }
    // The sounds read, in order (a preload reads each once).
    static std::vector<res::Id>& loaded() {
        static std::vector<res::Id> ids;
        return ids;
    }
    static std::vector<std::string>& events() {
        static std::vector<std::string> lines;
        return lines;
    }

  private:
    static constexpr unsigned kTag = res::makeTag3("wav");
    class Buffer : public snd::PlayableBuffer {
      public:
        using snd::PlayableBuffer::PlayableBuffer;
        snd::Player* createPlayer(snd::Manager* manager, std::shared_ptr<snd::Buffer> self,
                                  bool loop) override {
            played().push_back(id_);
            if (!withPlayers())
                return nullptr;
            return new Player(
                manager, std::move(self),
                std::to_string(id_.folder) + "/" + std::to_string(id_.res) + (loop ? " loop" : ""),
                loop);
        }
    };
    class Player : public snd::Player {
      public:
        // A one-shot sound is over as soon as it played.
        Player(snd::Manager* m, std::shared_ptr<snd::Buffer> b, std::string name, bool loop)
            : snd::Player(m, std::move(b)), name_(std::move(name)), loop_(loop) {}
        bool isPlaying() override { return playing_; }
        bool isStopped() override { return stopped_; }
        float volume() override { return 1; }
        void setVolume(float) override {}
        float duration() override { return 1; }
        float currentTime() override { return 0; }
        void setCurrentTime(float) override {}
        void play() override {
            note("play", true);
            if (!loop_)
                stopped_ = true;
        }
        void pause() override { note("pause", false); }
        void stop() override {
            note("stop", false);
            stopped_ = true;
        }

      private:
        void note(const char* what, bool playing) {
            if (stopped_)
                return;
            events().push_back(std::string(what) + " " + name_);
            playing_ = playing;
        }
        std::string name_;
        bool loop_;
        bool playing_ = false, stopped_ = false;
    };

    static snd::Buffer* make(res::Id id) {
        loaded().push_back(id);
        return new Buffer(id);
    }

    res::FileCreator previous_ = nullptr;
};

// A game, the crew's resources and the enemy sounds, a recording map and a real pool.
class CrewFixture : public ::testing::Test {
  protected:
    CrewFixture() {
        newFrame();
        install(kCrewPictures, pictures_);
        install(kCrewBodies, bodies_);
        install(pack::kEnemySoundFolder, sounds_);
        install(pack::kPicturesFolder, shadows_);
        pool_ = std::make_unique<ActorManager>(&map_);
    }
    void install(uint16_t folder, const std::vector<uint8_t>& bytes) {
        res::Manager::instance().installFolder(
            std::make_unique<res::Folder>(folder, bytes.data(), bytes.size()));
    }
    // A test crew enemy in the pool.
    TestCrew* addCrew(const CrewSetup& setup = CrewSetup()) {
        TestCrew* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            auto crew = std::make_unique<TestCrew>(pool_.get(), &map_, setup);
            made = crew.get();
            return std::unique_ptr<Actor>(std::move(crew));
        }));
        return made;
    }
    // Fills the pool's free places with active fake actors of type.
    void fillPool(int type) {
        while (pool_->count() < pool_->capacity()) {
            pool_->placeCutPart([&] {
                return std::make_unique<FakeActor>(pool_.get(), &map_, type, Actor::kActive);
            });
        }
    }
    // The actors of the pool of a type, in entry order.
    template <typename T = Actor>
    std::vector<T*> actorsOfType(int type) const {
        std::vector<T*> out;
        for (int i = 0; i < pool_->count(); ++i) {
            Actor* a = pool_->actorAt(i);
            if (a && a->typeCode() == type)
                out.push_back(static_cast<T*>(a));
        }
        return out;
    }
    static std::vector<res::Id>& played() { return RecordingSounds::played(); }
    // Forgets the effects, orbs, slashes, quest XP and sounds of an earlier case.
    void clearSlashRecords(float orbFactor) {
        map_.orbFactor = orbFactor;
        map_.effects.clear();
        map_.healthOrbs.clear();
        map_.xpOrbs.clear();
        map_.heroes.slashed.clear();
        map_.heroes.questXp = 0;
        played().clear();
    }
    // The angle, in degrees, the effects of the slash p0 -> p1 are turned by.
    static float slashAngle(Vec2<float> p0, Vec2<float> p1) {
        return static_cast<float>(std::atan2(-(p1.y - p0.y), p1.x - p0.x) * 57.2957763671875);
    }
    // The last effect is the slash's mark from entry to exit.
    void expectSlashMark(Vec2<float> p0, Vec2<float> p1, Vec2<float> entry, Vec2<float> exit) {
        const EffectSpawn& mark = map_.effects.back().spawn;
        EXPECT_NEAR(mark.position.x, entry.x, 1e-3);
        EXPECT_NEAR(mark.position.y, entry.y, 1e-3);
        EXPECT_NEAR(mark.vector.x, exit.x - entry.x, 1e-3);
        EXPECT_NEAR(mark.vector.y, exit.y - entry.y, 1e-3);
        EXPECT_FLOAT_EQ(mark.angle, slashAngle(p0, p1));
    }
    // What a cut along p0 -> p1 leaves on a test enemy of any family: the whole segment sent
    // (for the other device, even when nothing is cut); after a kill the enemy cut apart with
    // the test outline's area and no slash points kept, else the enemy whole.
    template <typename Enemy>
    static void expectCutLeaves(const Enemy& e, Vec2<float> p0, Vec2<float> p1, bool killed) {
        EXPECT_EQ(e.sentCut().x0, p0.x);
        EXPECT_EQ(e.sentCut().y0, p0.y);
        EXPECT_EQ(e.sentCut().x1, p1.x);
        EXPECT_EQ(e.sentCut().y1, p1.y);
        if (!killed) {
            EXPECT_EQ(e.state(), Actor::kActive);
            EXPECT_EQ(e.area(), 0);
            return;
        }
        EXPECT_EQ(e.state(), Actor::kCutApart);
        EXPECT_FALSE(e.hasSlashEntry());
        EXPECT_FALSE(e.hasSlashExit());
        EXPECT_FLOAT_EQ(e.area(), 4000);
    }
    // Every orb lies at the middle of the slash's chord.
    void expectOrbsAtTheMiddle(Vec2<float> entry, Vec2<float> exit) {
        const Vec2<float> middle = (entry + exit) * 0.5f;
        for (const auto* orbs : {&map_.healthOrbs, &map_.xpOrbs}) {
            for (const Vec2<float>& orb : *orbs) {
                EXPECT_NEAR(orb.x, middle.x, 1e-3);
                EXPECT_NEAR(orb.y, middle.y, 1e-3);
            }
        }
    }
    // The first effect is the kill's flash, at the entry, turned with the slash and still.
    void expectKillFlash(Vec2<float> p0, Vec2<float> p1, Vec2<float> entry) {
        const EffectSpawn& flash = map_.effects.front().spawn;
        EXPECT_NEAR(flash.position.x, entry.x, 1e-3);
        EXPECT_NEAR(flash.position.y, entry.y, 1e-3);
        EXPECT_FLOAT_EQ(flash.angle, slashAngle(p0, p1));
        EXPECT_EQ(flash.vector, Vec2<float>());
    }
    // Every sound played so far is one of the landing sounds every enemy shares (120: 6-11).
    static void expectOnlyLandingSounds() {
        for (const res::Id& id : played()) {
            EXPECT_EQ(id.folder, 120);
            EXPECT_GE(id.res, 6);
            EXPECT_LE(id.res, 11);
        }
    }
    // The middle of where the piece would stand unmirrored, turned about its own centre.
    static Vec2<float> unmirroredMiddle(const CutPart& piece) {
        Polygon unmirrored = piece.outline();
        const Vec2<float> rc = piece.rotationCenter();
        const Vec2<float> at = piece.position() + rc;
        unmirrored.translate(-rc.x, -rc.y).rotate(piece.rotation()).translate(at.x, at.y);
        const Rect<float> place = unmirrored.boundingRect();
        return place.origin + place.size * 0.5f;
    }
    // Drops what was drawn so far and opens the whole screen again.
    static void newFrame() {
        vre::Engine::current()->flush();
        vre::Engine::current()->setViewport(Rect<float>(0, 0, 480, 320));
    }
    static std::vector<vre::DrawElement*> drawn() {
        return vre::test::pendingElements(*vre::Engine::current());
    }

    TestWorld world_;
    std::vector<uint8_t> pictures_ = crewPicturesPack();
    std::vector<uint8_t> bodies_ = crewBodiesPack();
    std::vector<uint8_t> sounds_ = tools::democontent::enemySoundsPack();
    std::vector<uint8_t> shadows_ = tools::democontent::picturesPack();
    RecordingSounds recording_;
    FakeMap map_{world_.context()};
    std::unique_ptr<ActorManager> pool_;
};

}  // namespace vosk::test
