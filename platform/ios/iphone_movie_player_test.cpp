#include "platform/ios/iphone_movie_player.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/rgba.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/movie_decoder.h"
#include "platform/ios/movie_stage.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/demomovie/demo_movie.h"

namespace vosk {
namespace {

using namespace std::chrono_literals;

constexpr double kRefresh = 1.0 / 60.0;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int channelGap(const uint8_t* a, const uint8_t* b) {
    int gap = 0;
    for (int i = 0; i < 3; ++i)
        gap = std::max(gap, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return gap;
}

// The build's demo movie is what the tests play; the bundle holds a copy and damaged ones.
class MoviePlayerTest : public ::testing::Test {
  protected:
    MoviePlayerTest() {
        demo_ = readFile(VOSK_DEMO_MOVIE);
        bundle_.write("demo.mp4", demo_);
        bundle_.write("intro.m4v", "not really a movie");
        FileSystemRoots roots;
        roots.bundle = bundle_.path();
        roots.documents = bundle_ / "documents";
        roots.caches = bundle_ / "caches";
        roots.temporary = bundle_.path();
        files_ = std::make_unique<IPhoneFileSystem>(roots);
    }
    ~MoviePlayerTest() override {
        MovieStage::instance().stopAll();
        MovieStage::instance().setCanvas(nullptr);
        MovieStage::instance().setControls(MovieStage::Controls::Default);
    }

    template <typename Condition>
    static bool waitFor(Condition condition) {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        return condition();
    }

    // The main loop of a host: the queue, and a display refresh while a movie plays, until
    // done is set; false when it never is.
    bool runMainLoopUntil(const std::atomic<bool>& done) {
        const auto limit = std::chrono::steady_clock::now() + 20s;
        while (!done && std::chrono::steady_clock::now() < limit) {
            queue_.drain();
            if (MovieStage::instance().playing())
                MovieStage::instance().refresh(kRefresh);
            else
                std::this_thread::sleep_for(1ms);
        }
        return done;
    }

    std::string demo_;
    test::TempDir bundle_;
    std::unique_ptr<IPhoneFileSystem> files_;
    MainThreadQueue queue_;
};

// The demo movie decodes to the pictures its encoder drew, due one frame step apart, and to
// its tone, for its whole length.
TEST_F(MoviePlayerTest, DemoMovieDecodesToThePicturesAndToneItWasMadeFrom) {
    const tools::DemoMovieSettings made;
    const std::unique_ptr<MovieDecoder> decoder = MovieDecoder::create();
    ASSERT_TRUE(decoder);
    std::string error;
    ASSERT_TRUE(decoder->open(bundle_ / "demo.mp4", error)) << error;
    ASSERT_TRUE(decoder->hasVideo());
    ASSERT_TRUE(decoder->hasAudio());
    EXPECT_NEAR(decoder->duration(), made.seconds, 0.05);
    int n = 0;
    double sumSquares = 0;
    long long samples = 0;
    while (decoder->readMore() || !decoder->frames().empty()) {
        for (const MovieFrame& frame : decoder->frames()) {
            SCOPED_TRACE(n);
            ASSERT_EQ(frame.width, made.width);
            ASSERT_EQ(frame.height, made.height);
            EXPECT_NEAR(frame.time, n / static_cast<double>(made.fps), 1e-6);
            // Points away from the bar's edges match the drawn picture within the coding loss.
            for (const auto& [x, y] : {std::pair{made.width / 2, made.height / 4},
                                       {made.width / 2, made.height * 3 / 4},
                                       {made.width / 16, made.height / 2 + 8}}) {
                unsigned char drawn[3];
                tools::demoMoviePixel(made, n, x, y, drawn);
                unsigned char near[3];
                tools::demoMoviePixel(made, n, x + 3, y, near);
                const bool onEdge = drawn[0] != near[0];
                const uint8_t* decoded =
                    &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
                if (!onEdge) {
                    EXPECT_LE(channelGap(decoded, drawn), 24) << x << "," << y;
                }
            }
            ++n;
        }
        decoder->frames().clear();
        for (int16_t s : decoder->takeAudio()) {
            sumSquares += static_cast<double>(s) * s;
            ++samples;
        }
    }
    EXPECT_EQ(n, static_cast<int>(made.seconds * made.fps));
    EXPECT_NEAR(decoder->audioDecoded(), made.seconds, 0.06);
    // A sine of amplitude 0.3 has an RMS of 0.3 / sqrt(2) of full scale.
    const double rms = std::sqrt(sumSquares / static_cast<double>(samples)) / 32767.0;
    EXPECT_NEAR(rms, 0.3 / std::sqrt(2.0), 0.03);
}

// Played on the stage, the movie fills a headless canvas: each refresh's picture read back
// from GL is the decoded frame now due, scaled to fill the landscape screen; the picture
// changes as the movie runs, and the finish comes on the refresh that reaches its length.
TEST_F(MoviePlayerTest, StageDrawsTheFramesDueAndFinishesAtTheMoviesLength) {
    auto canvas = IPhoneGLCanvas::createHeadless(320, 480, 0, 1);
    ASSERT_NE(canvas, nullptr);
    MovieStage& stage = MovieStage::instance();
    stage.setCanvas(canvas.get());
    int finishes = 0;
    stage.play(bundle_ / "demo.mp4", [&] { ++finishes; });
    ASSERT_TRUE(stage.playing());
    // The length grows to the sound's end as it is decoded.
    double length = stage.screen()->length();

    // Aspect fill of 320 x 240 on 480 x 320: scale 1.5, the frame's top and bottom cut off.
    const float scale = 1.5f, offsetY = (320.0f - 240.0f * scale) * 0.5f;
    std::vector<uint8_t> firstPicture, lastPicture;
    int refreshes = 0, framesCompared = 0;
    while (stage.playing() && refreshes < 1000) {
        length = stage.screen()->length();
        stage.refresh(kRefresh);
        ++refreshes;
        if (!stage.playing())
            break;
        const MovieFrame* frame = stage.screen()->currentFrame();
        ASSERT_NE(frame, nullptr);
        if (refreshes % 15 != 1)
            continue;
        std::vector<uint8_t> screen(320 * 480 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
        if (firstPicture.empty())
            firstPicture = screen;
        lastPicture = screen;
        ++framesCompared;
        // Logical (X, Y), y up, is device pixel (Y, 480 - X); the frame's row 0 is its top.
        int mismatches = 0, points = 0;
        for (int X = 8; X < 480; X += 24) {
            for (int Y = 8; Y < 320; Y += 24) {
                const uint8_t* shown = &screen[((479 - X) * 320 + Y) * 4];
                const int fx = static_cast<int>(X / scale);
                const int fy = static_cast<int>((320 - Y - offsetY) / scale);
                // Filtering blends neighbours: each channel of the shown pixel lies within
                // those of the frame's pixels around where it maps.
                int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = std::clamp(fx + dx, 0, frame->width - 1);
                        const int y = std::clamp(fy + dy, 0, frame->height - 1);
                        const uint8_t* texel = &frame->rgba[(y * frame->width + x) * 4];
                        for (int i = 0; i < 3; ++i) {
                            lo[i] = std::min(lo[i], static_cast<int>(texel[i]));
                            hi[i] = std::max(hi[i], static_cast<int>(texel[i]));
                        }
                    }
                }
                bool within = true;
                for (int i = 0; i < 3; ++i)
                    within = within && shown[i] + 4 >= lo[i] && shown[i] <= hi[i] + 4;
                ++points;
                mismatches += !within;
            }
        }
        EXPECT_EQ(mismatches, 0) << "of " << points << " points at refresh " << refreshes;
    }
    EXPECT_GE(framesCompared, 6);
    EXPECT_EQ(finishes, 1);
    EXPECT_NE(firstPicture, lastPicture) << "the picture changes as the movie runs";
    EXPECT_GE(length, 2.0);
    EXPECT_LT(length, 2.05);
    // Finished on the refresh whose clock first reached the length.
    EXPECT_GE(refreshes * kRefresh, length - 1e-9);
    EXPECT_LT((refreshes - 1) * kRefresh, length);
}

// The movie's sound goes to the OpenAL device that is open, a little ahead of the pictures,
// on a source that plays; it stops with the movie.
TEST_F(MoviePlayerTest, SoundPlaysThroughTheOpenDevice) {
    ALCdevice* device = alcOpenDevice(nullptr);
    ASSERT_NE(device, nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    ASSERT_TRUE(alcMakeContextCurrent(context));
    // Nothing is mixed while the device is paused and a source keeps its state: a loop slowed
    // by the thread sanitizer on a loaded machine cannot play out the queue, which would leave
    // the source stopped at the check.
    ASSERT_TRUE(alcIsExtensionPresent(device, "ALC_SOFT_pause_device"));
    reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"))(device);
    auto playingSources = [] {
        int playing = 0;
        for (ALuint name = 1; name < 64; ++name) {
            ALint state = 0;
            if (alIsSource(name)) {
                alGetSourcei(name, AL_SOURCE_STATE, &state);
                playing += state == AL_PLAYING;
            }
        }
        return playing;
    };
    MovieStage& stage = MovieStage::instance();
    int finishes = 0;
    stage.play(bundle_ / "demo.mp4", [&] { ++finishes; });
    for (int i = 0; i < 60; ++i)
        stage.refresh(kRefresh);
    const double queued =
        static_cast<double>(stage.screen()->soundQueued()) / MovieDecoder::kAudioRate;
    EXPECT_GE(queued, 1.0);
    EXPECT_LE(queued, 1.7);
    EXPECT_EQ(playingSources(), 1);
    stage.stopAll();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(playingSources(), 0);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// What cannot be played says so in one line and finishes at once: a missing file, bytes that
// are no movie, an empty file, a movie cut short before its index.
TEST_F(MoviePlayerTest, DamagedOrMissingMovieFinishesAtOnceWithOneWarning) {
    struct Case {
        const char* name;
        std::string bytes;  // not written when empty and missing
        bool missing;
    };
    const Case cases[] = {
        {"missing.mp4", "", true},
        {"garbage.mp4", std::string(4096, '\x5a'), false},
        {"empty.mp4", "", false},
        {"cut.mp4", demo_.substr(0, demo_.size() / 2), false},
        {"header_only.mp4", demo_.substr(0, 64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.missing)
            bundle_.write(c.name, c.bytes);
        test::LogCapture log;
        int finishes = 0;
        MovieStage::instance().play(bundle_ / c.name, [&] { ++finishes; });
        EXPECT_EQ(finishes, 1);
        EXPECT_FALSE(MovieStage::instance().playing());
        const std::vector<std::string> lines = log.messages();
        ASSERT_EQ(lines.size(), 1u) << log.text();
        EXPECT_EQ(lines[0].rfind("The movie " + (bundle_ / c.name) + " cannot be played: ", 0), 0u)
            << lines[0];
        EXPECT_TRUE(log.text().find("WARNING") != std::string::npos) << log.text();
    }
}

// With the default controls the player's Done ends the movie at the next refresh; with none
// it plays on.
TEST_F(MoviePlayerTest, DefaultControlsLetThePlayerEndTheMovie) {
    MovieStage& stage = MovieStage::instance();
    for (const auto controls : {MovieStage::Controls::Default, MovieStage::Controls::None}) {
        stage.setControls(controls);
        int finishes = 0;
        stage.play(bundle_ / "demo.mp4", [&] { ++finishes; });
        stage.refresh(kRefresh);
        const bool ended = stage.dismiss();
        stage.refresh(kRefresh);
        EXPECT_EQ(ended, controls == MovieStage::Controls::Default);
        EXPECT_EQ(finishes, ended ? 1 : 0);
        EXPECT_EQ(stage.playing(), !ended);
        stage.stopAll();
        EXPECT_EQ(finishes, 1);
    }
}

// play returns only once the main thread has delivered the movie's finish, each of two plays
// after its own; the caller's GL context is lent to the main thread meanwhile, which draws
// the movie with it, and is current on the caller again when play returns.
TEST_F(MoviePlayerTest, PlayBlocksUntilTheMainThreadDeliversTheFinish) {
    auto canvas = IPhoneGLCanvas::createHeadless(320, 480, 0, 1);
    ASSERT_NE(canvas, nullptr);
    canvas->releaseCurrent();
    MovieStage::instance().setCanvas(canvas.get());
    IPhoneMoviePlayer player(files_.get(), queue_);
    std::atomic<int> finished{0};
    std::atomic<bool> done{false};
    std::atomic<bool> contextBack{false};
    std::thread caller([&] {
        canvas->makeCurrent();
        for (int i = 0; i < 2; ++i) {
            player.play("demo", "mp4");
            ++finished;
        }
        contextBack = eglGetCurrentContext() == canvas->context().handle();
        canvas->releaseCurrent();
        done = true;
    });
    // The start waits for the main thread; the movie then plays only as refreshes come.
    ASSERT_TRUE(waitFor([&] { return queue_.pending() == 1; }));
    queue_.drain();
    ASSERT_TRUE(MovieStage::instance().playing());
    for (int i = 0; i < 30; ++i)
        MovieStage::instance().refresh(kRefresh);
    EXPECT_EQ(canvas->presentCount(), 30) << "the main thread drew with the lent context";
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(runMainLoopUntil(done));
    caller.join();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(contextBack);
    // Two movies of two seconds at sixty refreshes a second.
    EXPECT_GE(canvas->presentCount(), 230);
    canvas->makeCurrent();
}

// What cannot play returns at once with one WARNING naming the file: a movie the bundle lacks,
// a name reaching out of the bundle, a call on the main thread (which delivers finishes), a
// file of the bundle that is no movie.
TEST_F(MoviePlayerTest, WhatCannotPlayReturnsAtOnceWithOneWarning) {
    struct Case {
        const char* name;
        const char* extension;
        bool onMainThread;
        std::string warning;
    };
    bundle_.write("secret.m4v", "outside");
    const Case cases[] = {
        {"missing", "m4v", false, "Did not find resource 'missing.m4v'"},
        {"../secret", "m4v", false, "Did not find resource '../secret.m4v'"},
        {"intro", "/m4v", false, "Did not find resource 'intro./m4v'"},
        {"intro", "m4v", true,
         "A movie cannot be played on the main thread; 'intro.m4v' not played"},
        {"intro", "m4v", false, "The movie " + (bundle_ / "intro.m4v") + " cannot be played: "},
    };
    IPhoneMoviePlayer player(files_.get(), queue_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        if (c.onMainThread) {
            player.play(c.name, c.extension);
        } else {
            std::atomic<bool> done{false};
            std::thread caller([&] {
                player.play(c.name, c.extension);
                done = true;
            });
            // A file that is no movie reaches the main thread, which finishes it at once.
            EXPECT_TRUE(runMainLoopUntil(done));
            caller.join();
        }
        const std::vector<std::string> lines = log.messages();
        ASSERT_EQ(lines.size(), 1u) << log.text();
        EXPECT_EQ(lines[0].rfind(c.warning, 0), 0u) << lines[0];
        EXPECT_NE(log.text().find("WARNING"), std::string::npos);
        EXPECT_EQ(queue_.pending(), 0u);
        EXPECT_FALSE(MovieStage::instance().playing());
    }
}

// Destroying the player on the main thread while another thread plays ends that movie and
// waits for the play, delivering its finish meanwhile.
TEST_F(MoviePlayerTest, DestructionEndsAndWaitsForThePlayInProgress) {
    auto player = std::make_unique<IPhoneMoviePlayer>(files_.get(), queue_);
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        player->play("demo", "mp4");
        returned = true;
    });
    // The play holds the player once its start is queued.
    ASSERT_TRUE(waitFor([&] { return queue_.pending() == 1; }));
    // The caller leaves the player before it can note its return, so the note is read after
    // the join; a destruction that did not wait would be a use after free, which the
    // sanitizers report.
    player.reset();
    EXPECT_FALSE(MovieStage::instance().playing());
    caller.join();
    EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace vosk
