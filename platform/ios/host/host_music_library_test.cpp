#include "platform/ios/host/host_music_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/app_test_fixture.h"
#include "engine/core/shared_buffer.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/pcm.h"
#include "engine/sound/sound_test_support.h"
#include "engine/sound/theme_player.h"
#include "game/app/social_bridge.h"
#include "platform/ios/host/app_delegate.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// Writes a short WAVE file into the folder.
std::string writeTrack(const test::TempDir& dir, const std::string& name, size_t frames = 4410) {
    const std::vector<uint8_t> wave = snd::test::makeWave(1, 22050, frames);
    return dir.write(name, std::string(wave.begin(), wave.end()));
}

// Every report of the music library that reaches the theme player.
class RecordingIPodListener : public IPodListener {
  public:
    void onIPodStopped() override { lines.push_back("stopped"); }
    void onIPodPlaying() override { lines.push_back("playing"); }
    void onIPodPaused() override { lines.push_back("paused"); }
    void onIPodInterrupted() override { lines.push_back("interrupted"); }
    void onIPodSeekingForward() override { lines.push_back("seeking forward"); }
    void onIPodSeekingBackward() override { lines.push_back("seeking backward"); }
    void onIPodNowPlaying(const std::string& title, const std::string& artist) override {
        lines.push_back("now playing '" + title + "' '" + artist + "'");
    }
    void onIPodVolumeChanged(float volume) override {
        lines.push_back("volume " + std::to_string(volume));
    }

    std::vector<std::string> lines;
};

// Set by a test: the next frame opens the music picker, as the extras panel's button does.
std::atomic<bool> gOpenPicker{false};
std::atomic<bool> gInPickerCall{false};
std::atomic<bool> gPickerCallEnded{false};

class PickerView : public View {
  public:
    explicit PickerView(const Rect<float>& rect) : View(rect, nullptr, true, true) {}
    void update(float dt, bool focused) override {
        if (gOpenPicker.exchange(false)) {
            gInPickerCall = true;
            GameBridge::showMediaPicker();
            gPickerCallEnded = true;
        }
        View::update(dt, focused);
    }
};

App* createPickerApp(EventQueue* queue, GLCanvas* canvas) {
    auto* app = new test::TestApp(queue, canvas);
    app->firstViews = [app](ViewStack& stack) {
        stack.push(std::make_unique<PickerView>(
            Rect<float>(0, 0, app->canvas_->width(), app->canvas_->height())));
        if (app->useDisplayLink_)
            app->handOverRequested_ = true;
    };
    return app;
}

class MusicLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App::registerFactory(&createPickerApp);
        gOpenPicker = false;
        gInPickerCall = false;
        gPickerCallEnded = false;
        writeTrack(music_, "a_first.wav");
        writeTrack(music_, "b_second.wav");
    }

    // Headless, frames from the display refresh (or the App thread without OpenGL ES 2).
    HostOptions options(bool es2 = true) const {
        HostOptions o;
        std::string error;
        const char* args[] = {"test", "--headless", "--frames", "1"};
        EXPECT_TRUE(o.parse(4, args, error)) << error;
        o.frames = 0;
        o.device.openGLES2 = es2;
        o.musicFolder = music_.path();
        return o;
    }

    template <typename Done>
    static bool runUntil(AppDelegate& d, Done done) {
        for (int i = 0; i < 600 && !done(); ++i)
            d.runOnce();
        return done();
    }

    static void finish(AppDelegate& d) {
        d.terminate();
        EXPECT_EQ(d.run(), 0);
    }

    test::TempDir music_;
};

// Each playback state the library reports goes to its handler: stopped and paused bring the
// theme back, the others give way to the library (playing also takes the sound's context once
// more); a state the device does not define changes nothing.
TEST_F(MusicLibraryTest, PlaybackStatesReachTheirHandlers) {
    struct Case {
        int state;
        bool fromLibrary;  // the library plays before the report
        const char* heard;
        int themeState;
        int interruptions;
    };
    const Case cases[] = {
        {0, true, "stopped", ThemePlayer::kTheme, 0},
        {2, true, "stopped", ThemePlayer::kTheme, 0},
        {1, false, "playing", ThemePlayer::kMusicLibrary, 1},
        {3, false, "interrupted", ThemePlayer::kMusicLibrary, 0},
        {4, false, "seeking forward", ThemePlayer::kMusicLibrary, 0},
        {5, false, "seeking backward", ThemePlayer::kMusicLibrary, 0},
        {7, false, nullptr, ThemePlayer::kTheme, 0},
        {7, true, nullptr, ThemePlayer::kMusicLibrary, 0},
    };
    AppDelegate d(options());
    ASSERT_TRUE(d.didFinishLaunching());
    ThemePlayer& theme = d.app()->themePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.fromLibrary ? " from the library" : ""));
        if (c.fromLibrary)
            theme.switchToIPod();
        else
            theme.switchToTheme();
        RecordingIPodListener listener;
        theme.addIPodListener(&listener);
        const int begun = d.interruptionsBegun(), ended = d.interruptionsEnded();
        d.handleIPodPlaybackStateChanged(c.state);
        theme.removeIPodListener(&listener);
        EXPECT_EQ(listener.lines,
                  c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
        EXPECT_EQ(theme.state(), c.themeState);
        EXPECT_EQ(d.interruptionsBegun() - begun, c.interruptions);
        EXPECT_EQ(d.interruptionsEnded() - ended, c.interruptions);
    }
    finish(d);
}

// The playing item's title (the file's name) and the volume reach the theme player through the
// library's notifications on the main thread; no item gives empty texts.
TEST_F(MusicLibraryTest, NowPlayingAndVolumeReachTheThemePlayer) {
    AppDelegate d(options());
    ASSERT_TRUE(d.didFinishLaunching());
    ThemePlayer& theme = d.app()->themePlayer();
    RecordingIPodListener listener;
    theme.addIPodListener(&listener);
    d.handleIPodPlayingItemChanged();
    d.musicLibrary()->setQueue({{music_ / "b_second.wav", "b_second"}});
    d.musicLibrary()->setVolume(0.25f);
    // Delivered on the main loop's pass, not on the library's thread.
    EXPECT_EQ(listener.lines, std::vector<std::string>{"now playing '' ''"});
    d.runOnce();
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{"now playing '' ''", "now playing 'b_second' ''",
                                        "volume " + std::to_string(0.25f)}));
    d.musicLibrary()->setQueue({});
    d.runOnce();
    EXPECT_EQ(listener.lines.back(), "now playing '' ''");
    EXPECT_EQ(theme.iPodTitle(), "");
    theme.removeIPodListener(&listener);
    finish(d);
}

// At launch the theme player hears the library's state and title once: music that plays
// already keeps playing and the theme stays silent.
TEST_F(MusicLibraryTest, MusicPlayingAtLaunchKeepsTheThemeSilent) {
    auto library = std::make_unique<HostMusicLibrary>();
    library->setQueue({{music_ / "a_first.wav", "a_first"}});
    library->play();
    AppDelegate d(options());
    d.adoptMusicLibrary(std::move(library));
    ASSERT_TRUE(d.didFinishLaunching());
    ThemePlayer& theme = d.app()->themePlayer();
    EXPECT_EQ(theme.state(), ThemePlayer::kMusicLibrary);
    EXPECT_EQ(theme.iPodTitle(), "a_first");
    EXPECT_EQ(d.interruptionsBegun(), 1);
    theme.setTheme(res::Id(118, 0));
    d.runOnce();
    EXPECT_FALSE(theme.isThemePlaying());
    EXPECT_EQ(d.musicLibrary()->playbackState(), HostMusicLibrary::kPlaying);
    finish(d);
}

// The picker opened from a frame pauses the App (the theme player is not told) and stops the
// frames until the next pass answers it. Cancel resumes both and leaves the music alone; a
// pick switches the theme player to the library, which queues and plays the tracks, and the
// playing state that follows reaches the theme player. Pausing the music (F7) brings the theme
// back; the music slider moves the library's volume.
TEST_F(MusicLibraryTest, ThePickerPausesTheGameUntilItsAnswer) {
    struct Case {
        bool all;
        std::vector<int> tracks;
        std::vector<std::string> queued;  // empty: cancelled
    };
    for (const Case& c : {Case{false, {}, {}}, Case{false, {2}, {"b_second"}},
                          Case{true, {}, {"a_first", "b_second"}}}) {
        SCOPED_TRACE(c.queued.size());
        AppDelegate d(options());
        ASSERT_TRUE(d.didFinishLaunching());
        d.setScriptedMusicPick(c.all, c.tracks);
        App& app = *d.app();
        ASSERT_TRUE(runUntil(d, [&] { return app.handedOver_.load() && app.frameCount() > 2; }));
        ThemePlayer& theme = app.themePlayer();
        ASSERT_EQ(theme.state(), ThemePlayer::kTheme);

        gOpenPicker = true;
        d.runFrame();
        ASSERT_TRUE(gPickerCallEnded);
        EXPECT_TRUE(d.mediaPickerShown());
        EXPECT_TRUE(app.paused());
        EXPECT_FALSE(d.isAnimating());
        EXPECT_EQ(d.mediaPickerShows(), 1);

        const int begun = d.interruptionsBegun();
        d.runOnce();
        EXPECT_FALSE(d.mediaPickerShown());
        EXPECT_TRUE(d.isAnimating());
        const int frames = app.frameCount();
        ASSERT_TRUE(runUntil(d, [&] { return app.frameCount() > frames + 1; }));
        EXPECT_FALSE(app.paused());
        HostMusicLibrary& library = *d.musicLibrary();
        EXPECT_EQ(library.queuedTitles(), c.queued);
        if (c.queued.empty()) {
            EXPECT_EQ(theme.state(), ThemePlayer::kTheme);
            EXPECT_EQ(library.playbackState(), HostMusicLibrary::kStopped);
            EXPECT_EQ(d.interruptionsBegun(), begun);
            finish(d);
            continue;
        }
        EXPECT_EQ(theme.state(), ThemePlayer::kMusicLibrary);
        EXPECT_EQ(library.playbackState(), HostMusicLibrary::kPlaying);
        EXPECT_EQ(library.audioCategory(), snd::MusicLibrary::kAmbient);
        EXPECT_EQ(d.interruptionsBegun(), begun + 1);
        // The stream's worker starts the source once its first pieces are queued.
        for (int i = 0; i < 200 && !library.sounding(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(library.sounding());
        EXPECT_EQ(theme.iPodTitle(), c.queued.front());

        // The music slider: the theme player hands the volume to the library's setter thread.
        app.setMusicVolume(0.3f);
        for (int i = 0; i < 200 && library.volume() != 0.3f; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(library.volume(), 0.3f);

        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F7;
        d.handleEvent(key);
        d.runOnce();
        EXPECT_EQ(library.playbackState(), HostMusicLibrary::kPaused);
        EXPECT_EQ(theme.state(), ThemePlayer::kTheme);
        EXPECT_EQ(library.audioCategory(), snd::MusicLibrary::kSoloAmbient);
        finish(d);
    }
}

// Frames on the App thread: the picker call waits for the main thread, which meanwhile resumes
// the App; neither waits for the other, and the picker opens.
TEST_F(MusicLibraryTest, AnAppThreadPickerOpensWhileTheMainThreadResumes) {
    AppDelegate d(options(false));
    ASSERT_TRUE(d.didFinishLaunching());
    ASSERT_FALSE(d.app()->useDisplayLink_);
    gOpenPicker = true;
    for (int i = 0; i < 5000 && !gInPickerCall; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gInPickerCall);
    d.unpause(true);
    ASSERT_TRUE(runUntil(d, [&] { return gPickerCallEnded.load(); }));
    EXPECT_EQ(d.mediaPickerShows(), 1);
    ASSERT_TRUE(runUntil(d, [&] { return !d.mediaPickerShown() && !d.app()->paused(); }));
    finish(d);
}

// The folder's music files in name order, at most twenty; a file that does not decode is
// left out of the queue with one WARNING.
// The tracks stream one after the other: picking reads ahead nothing, only the track playing is
// read and only a small ring of it is held decoded; when it ends the next one starts, and a stop
// lets everything go and starts the queue over.
TEST_F(MusicLibraryTest, TracksStreamOneAfterAnotherHoldingOnlyTheOnePlaying) {
    snd::AudioDevice device;
    ASSERT_TRUE(device.isOpen());
    test::TempDir dir;
    const std::string shortTrack = writeTrack(dir, "a.wav", 6615);       // 0.3 s
    const std::string longTrack = writeTrack(dir, "b.wav", 22050 * 12);  // 12 s
    const size_t decodedBefore = snd::HeldSamples::total();
    const size_t readBefore = SharedBuffer::ownedBytes();
    HostMusicLibrary library;
    library.setQueue({{shortTrack, "a"}, {longTrack, "b"}});
    EXPECT_EQ(SharedBuffer::ownedBytes(), readBefore);
    EXPECT_EQ(snd::HeldSamples::total(), decodedBefore);

    library.play();
    std::string title, artist;
    ASSERT_TRUE(library.nowPlaying(title, artist));
    EXPECT_EQ(title, "a");
    ASSERT_TRUE(snd::test::eventually([&] {
        library.poll();
        library.nowPlaying(title, artist);
        return title == "b";
    }));
    EXPECT_TRUE(snd::test::eventually([&] { return library.sounding(); }));
    EXPECT_EQ(SharedBuffer::ownedBytes() - readBefore, std::filesystem::file_size(longTrack));
    const size_t decoded = snd::HeldSamples::total() - decodedBefore;
    EXPECT_GT(decoded, 0u);
    EXPECT_LT(decoded, 22050u * 2 * sizeof(int16_t)) << "under two seconds of the twelve";

    library.stop();
    EXPECT_FALSE(library.sounding());
    EXPECT_EQ(SharedBuffer::ownedBytes(), readBefore);
    EXPECT_EQ(snd::HeldSamples::total(), decodedBefore);
    library.play();
    library.nowPlaying(title, artist);
    EXPECT_EQ(title, "a");
}

TEST_F(MusicLibraryTest, FolderListingAndUndecodableFiles) {
    test::TempDir many;
    for (int i = 0; i < 22; ++i)
        many.write("track" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".WAV", "x");
    many.write("notes.txt", "not music");
    const std::vector<MusicTrack> listed = listMusicFolder(many.path());
    ASSERT_EQ(listed.size(), kMaxTracks);
    EXPECT_EQ(listed.front().title, "track00");
    EXPECT_EQ(listed.back().title, "track19");
    EXPECT_TRUE(listMusicFolder(many / "missing").empty());

    test::LogCapture log;
    HostMusicLibrary library;
    library.setQueue({listed[0], {music_ / "a_first.wav", "a_first"}, listed[1]});
    EXPECT_EQ(library.queuedTitles(), std::vector<std::string>{"a_first"});
    EXPECT_EQ(log.count("WARNING", "does not decode"), 2);
    // Nothing queued: play does nothing.
    HostMusicLibrary empty;
    empty.play();
    EXPECT_EQ(empty.playbackState(), HostMusicLibrary::kStopped);
}

}  // namespace
}  // namespace vosk
