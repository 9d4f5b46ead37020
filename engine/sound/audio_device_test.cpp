#include "engine/sound/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/sound/manager.h"
#include "engine/sound/openal_player.h"
#include "engine/sound/pcm.h"
#include "engine/sound/wav_buffer.h"

namespace vosk::snd {
namespace {

// A device whose open waits for the first need: counts the opens and closes the device at the
// end, with nothing left pending for the next test.
struct LaterDeviceTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(alcGetCurrentContext(), nullptr) << "an earlier test left a device open";
        opens = 0;
        openAudioDeviceLater([this] {
            ++opens;
            device = std::make_unique<AudioDevice>();
        });
    }
    void TearDown() override {
        openAudioDeviceLater(nullptr);
        device.reset();
    }

    static Pcm tone() {
        Pcm pcm;
        pcm.channels = 1;
        pcm.rate = 22050;
        pcm.samples.assign(2205, 1000);
        return pcm;
    }

    std::atomic<int> opens{0};
    std::unique_ptr<AudioDevice> device;
};

// Whatever first makes a sound, a buffer or asks for the context opens the device before it
// goes on, once; nothing it makes is lost for want of a context.
TEST_F(LaterDeviceTest, TheFirstNeedOpensTheDeviceOnce) {
    struct Need {
        const char* name;
        std::function<bool()> run;  // true when what it made works
    } needs[] = {
        {"the context asked for", [] { return hasCurrentContext(); }},
        {"a buffer uploaded",
         [] {
             const unsigned name = uploadPcm(tone());
             const bool made = name != 0 && alIsBuffer(name);
             deleteBuffer(name);
             return made;
         }},
        {"a sound played",
         [] {
             Manager manager(1.0f);
             const auto buffer = std::make_shared<WavBuffer>(res::Id(1, 0), tone());
             return manager.play(buffer, true, true).isPlaying();
         }},
    };
    for (const Need& need : needs) {
        SCOPED_TRACE(need.name);
        TearDown();
        SetUp();
        EXPECT_EQ(opens, 0);
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
        EXPECT_TRUE(need.run());
        EXPECT_EQ(opens, 1);
        ASSERT_TRUE(device && device->isOpen());
        ensureAudioDevice();
        EXPECT_TRUE(need.run());
        EXPECT_EQ(opens, 1);
    }
}

// Threads asking together: one opens, the others wait for the open and find the context.
TEST_F(LaterDeviceTest, ThreadsAskingTogetherWaitForTheOneOpen) {
    openAudioDeviceLater([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++opens;
        device = std::make_unique<AudioDevice>();
    });
    std::atomic<int> withContext{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&withContext] {
            ensureAudioDevice();
            if (alcGetCurrentContext() != nullptr)
                ++withContext;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(withContext, 4);
}

// An open dropped before anything needed it never runs.
TEST_F(LaterDeviceTest, ADroppedOpenNeverRuns) {
    openAudioDeviceLater(nullptr);
    ensureAudioDevice();
    EXPECT_FALSE(hasCurrentContext());
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(device, nullptr);
}

}  // namespace
}  // namespace vosk::snd
