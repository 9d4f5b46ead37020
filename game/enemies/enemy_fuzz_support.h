#pragma once

// What the enemies' fuzz targets share: packs read without a GL context or a sound device, log
// lines kept off stdout, and the pool run frame by frame.

#include <cstdio>
#include <memory>

#include "engine/render/engine.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/sound_buffer.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"

namespace vosk::fuzz {

// Reads nothing: without a GL context there is no texture to make.
inline std::shared_ptr<vre::Texture> makeNoTexture(const res::PackEntry&, res::ByteReader&,
                                                   res::Id) {
    return nullptr;
}

// A sound that never plays.
class SilentSound : public snd::Buffer {
  public:
    using Buffer::Buffer;
    static snd::Buffer* create(res::Id id) { return new SilentSound(id); }
};

// From now on packs make no textures, and their sounds never play.
inline void readPacksHeadless() {
    res::Manager::setTextureMaker(&makeNoTexture);
    res::registerFileCreator(res::makeTag3("wav"), &SilentSound::create);
}

// Log lines are the expected outcome of bad input; writing them only slows the run. False when
// stdout cannot be sent away.
inline bool quietStdout() {
    return std::freopen("/dev/null", "w", stdout) != nullptr;
}

// Once per run: a quiet stdout, a render engine and headless packs.
inline bool setUpHeadless() {
    if (!quietStdout())
        return false;
    static vre::Engine engine;
    readPacksHeadless();
    return true;
}

// frames updates of 1/30 s.
inline void runFrames(ActorManager& pool, int frames) {
    for (int i = 0; i < frames; ++i)
        pool.update(1.0f / 30, 1.0f / 30);
}

// Slashes every actor of the pool, those its cuts add on the way included, across its middle
// from above.
inline void slashEveryActor(ActorManager& pool) {
    for (int i = 0; i < pool.count(); ++i) {
        Actor* a = pool.actorAt(i);
        if (!a)
            continue;
        const Vec2<float> p = a->position();
        pool.clearSlashPoints();
        pool.slashActors(Vec2<float>(p.x - 5, p.y + 200), Vec2<float>(p.x + 5, p.y - 100), 0);
    }
}

}  // namespace vosk::fuzz
