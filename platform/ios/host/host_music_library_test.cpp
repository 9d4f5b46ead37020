#include "platform/ios/host/host_music_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/app/app_test_fixture.h"
#include "engine/core/shared_buffer.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/node.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/pcm.h"
#include "engine/sound/theme_player.h"
#include "game/app/social_bridge.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/host_test_support.h"
#include "platform/ios/host/screen_image.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"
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

// The game behind the picker: a screen of one colour the test looks for.
const Rgba kGameColour(40, 160, 90, 255);

class PickerView : public View {
  public:
    explicit PickerView(const Rect<float>& rect) : View(rect, nullptr, true, true) {
        auto fill = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, kGameColour));
        fill->x = rect.size.x / 2;
        fill->y = rect.size.y / 2;
        fill->scaleX = rect.size.x;
        fill->scaleY = rect.size.y;
        addNode(std::move(fill));
    }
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
        return test::runPassesUntil(d, done);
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
// game's frames until it is answered. Cancel resumes both and leaves the music alone; a
// pick switches the theme player to the library, which queues and plays the tracks, and the
// playing state that follows reaches the theme player. Pausing the music (F7) brings the theme
// back; the music slider moves the library's volume.
TEST_F(MusicLibraryTest, ThePickerPausesTheGameUntilItsAnswer) {
    struct Case {
        bool all;
        std::vector<int> tracks;
        std::vector<std::string> queued;  // empty: cancelled
    };
    // Tracks long enough to be still playing when they are looked at on a slow machine (the
    // fixture's last a fifth of a second each).
    writeTrack(music_, "a_first.wav", 22050 * 10);
    writeTrack(music_, "b_second.wav", 22050 * 10);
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

        // Drawn over the held game until its scripted answer, after a while on the screen.
        const int begun = d.interruptionsBegun();
        const int held = app.frameCount();
        const int shown = d.canvas()->presentCount();
        d.runOnce();
        EXPECT_TRUE(d.mediaPickerShown());
        ASSERT_TRUE(runUntil(d, [&] { return !d.mediaPickerShown(); }));
        EXPECT_EQ(app.frameCount(), held);
        EXPECT_GE(d.canvas()->presentCount() - shown, AppDelegate::kScriptedAnswerFrames - 1);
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
        // The stream's worker starts the source once its first pieces are queued; under the
        // thread sanitizer on a busy machine that has taken over two seconds.
        EXPECT_TRUE(snd::test::eventually([&] { return library.sounding(); }));
        EXPECT_EQ(theme.iPodTitle(), c.queued.front());

        // The music slider: the theme player hands the volume to the library's setter thread.
        app.setMusicVolume(0.3f);
        EXPECT_TRUE(snd::test::eventually([&] { return library.volume() == 0.3f; }));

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

// The frame whose button opens the picker pauses the game part way; the game's last picture
// stays under the picker (shaded round its sheet, not black), and is drawn again after it.
TEST_F(MusicLibraryTest, TheGameStaysDrawnBehindThePicker) {
    AppDelegate d(options());
    ASSERT_TRUE(d.didFinishLaunching());
    App& app = *d.app();
    ASSERT_TRUE(runUntil(d, [&] { return app.handedOver_.load() && app.frameCount() > 2; }));
    const auto pixel = [&](bool centre) {
        IPhoneGLCanvas& canvas = *d.canvas();
        canvas.bindFramebuffer();
        const ScreenImage shown = captureScreen(canvas);
        return centre ? shown.at(shown.width / 2, shown.height / 2) : shown.at(2, 2);
    };
    ASSERT_EQ(pixel(true), kGameColour);

    gOpenPicker = true;
    d.runFrame();
    ASSERT_TRUE(d.mediaPickerShown());
    EXPECT_EQ(pixel(true), kGameColour) << "the frame that opened the picker";
    for (int i = 0; i < 3; ++i)
        d.runFrame();
    const Rgba corner = pixel(false);
    for (const auto& [shaded, game] : {std::pair<int, int>{corner.r, kGameColour.r},
                                       {corner.g, kGameColour.g},
                                       {corner.b, kGameColour.b}})
        EXPECT_NEAR(shaded, game * 95 / 255, 2) << "while the picker is up";
    const int frames = app.frameCount();
    ASSERT_TRUE(runUntil(d, [&] { return app.frameCount() > frames + 1; }));
    EXPECT_FALSE(d.mediaPickerShown());
    EXPECT_EQ(pixel(true), kGameColour) << "after the picker";
    finish(d);
}

// Frames on the App thread: the picker call waits for the main thread, which meanwhile resumes
// the App; neither waits for the other, and the picker opens.
TEST_F(MusicLibraryTest, AnAppThreadPickerOpensWhileTheMainThreadResumes) {
    AppDelegate d(options(false));
    ASSERT_TRUE(d.didFinishLaunching());
    ASSERT_FALSE(d.app()->useDisplayLink_);
    gOpenPicker = true;
    ASSERT_TRUE(snd::test::eventually([] { return gInPickerCall.load(); }));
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

// What is wrong with the music folder is said once, in one WARNING; the data folder's own need
// not exist.
TEST(MusicFolderTest, FaultsOfTheFolderAreSaidOnce) {
    test::TempDir dir;
    for (int i = 0; i < 23; ++i)
        dir.write("many/t" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".mp3", "x");
    dir.write("plain", "a file where the folder should be");
    dir.write("few/one.wav", "x");
    struct Case {
        std::string folder;
        MusicFolderFrom from;
        size_t tracks;
        const char* says;  // empty: nothing said
    } cases[] = {
        {dir / "missing", MusicFolderFrom::Player, 0,
         "' does not exist; the picker offers no music"},
        {dir / "missing", MusicFolderFrom::DataFolder, 0, ""},
        {dir / "plain", MusicFolderFrom::Player, 0,
         "' is a file, not a folder; the picker offers no music"},
        {dir / "plain", MusicFolderFrom::DataFolder, 0,
         "' is a file, not a folder; the picker offers no music"},
        {dir / "many", MusicFolderFrom::Player, kMaxTracks,
         "' holds 23 music files; the picker offers the first 20 by name"},
        {dir / "many", MusicFolderFrom::Silent, kMaxTracks, ""},
        {dir / "few", MusicFolderFrom::Player, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        test::LogCapture log;
        EXPECT_EQ(listMusicFolder(c.folder, c.from).size(), c.tracks);
        const std::vector<std::string> lines = log.lines();
        const size_t said = std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return !l.empty(); });
        if (*c.says) {
            EXPECT_EQ(said, 1u) << log.text();
            EXPECT_TRUE(log.has("WARNING", "Music folder '" + c.folder + c.says)) << log.text();
        } else {
            EXPECT_EQ(said, 0u) << log.text();
        }
    }
}

TEST(HostOptionsMusicPick, TrackNumbersPastTheLastTrackAreRefused) {
    struct Case {
        const char* pick;
        size_t tracks;
        const char* error;  // empty: taken
    } cases[] = {
        {"2", 2, ""},
        {"all", 0, ""},
        {"cancel", 0, ""},
        {"1,3", 2, "bad music pick: '1,3' (all, cancel, or track numbers from 1 to 2 with commas)"},
        {"1", 0, "bad music pick: '1' (all or cancel: the music folder holds no tracks)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        HostOptions o;
        std::string error;
        const char* args[] = {"inkblade", "--music-pick", c.pick};
        ASSERT_TRUE(o.parse(3, args, error)) << error;
        EXPECT_EQ(o.checkMusicPick(c.tracks, error), !*c.error);
        if (*c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

// Damaged files in the player's folder: a header out of bounds or bytes that are no sound leave
// the track out with one WARNING naming the file; damaged MP3 frames are said once and the track
// plays, with nothing from the decoder on the console; tags name the tracks.
TEST(MusicFolderTest, DamagedTracksAreLeftOutOrPlayOnAndTagsNameTheRest) {
    snd::AudioDevice device;
    ASSERT_TRUE(device.isOpen());
    test::TempDir dir;
    auto write = [&dir](const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.write(name, std::string(bytes.begin(), bytes.end()));
    };
    // The rate of 2^31 - 1 Hz that once sized the stream's ring from the header.
    std::vector<uint8_t> loud = snd::test::makeWave(2, 22050, 22050);
    for (int i = 0; i < 4; ++i)
        loud[24 + i] = i < 3 ? 0xFF : 0x7F;
    write("a_loud.wav", loud);
    std::vector<uint8_t> broken = snd::test::id3Tag({{"TIT2", "Broken Bell"}});
    std::vector<uint8_t> mp3 = snd::test::makeMp3(1, 22050, 1152 * 40);
    const std::vector<snd::test::MpegFrame> frames = snd::test::mpegFrames(mp3);
    for (size_t i = 10; i < 14; ++i)
        snd::test::overstatePart2_3Length(mp3, frames[i]);
    broken.insert(broken.end(), mp3.begin(), mp3.end());
    write("b_broken.mp3", broken);
    write("c_empty.wav", {});
    write("d_tagged.wav",
          snd::test::makeTaggedWave(1, 22050, 22050, "Paper Cranes", "Ink & Brush"));
    write("e_plain.wav", snd::test::makeWave(1, 22050, 2205));

    test::LogCapture log;
    ::testing::internal::CaptureStderr();
    HostMusicLibrary library;
    const std::vector<MusicTrack> listed = listMusicFolder(dir.path(), MusicFolderFrom::Player);
    library.setQueue(listed);
    library.setQueue(listed);  // picked again: the damage is not said twice
    EXPECT_EQ(library.queuedTitles(),
              (std::vector<std::string>{"Broken Bell", "Paper Cranes", "e_plain"}));
    library.play();
    EXPECT_TRUE(snd::test::eventually([&] { return library.sounding(); }));
    std::string title, artist;
    library.nowPlaying(title, artist);
    EXPECT_EQ(title, "Broken Bell");
    EXPECT_EQ(artist, "");
    // The broken track plays to its end and the next one, named by its tags, follows.
    ASSERT_TRUE(snd::test::eventually([&] {
        library.poll();
        library.nowPlaying(title, artist);
        return title == "Paper Cranes";
    }));
    EXPECT_EQ(artist, "Ink & Brush");
    library.stop();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string loudLine =
        "Music: 'a_loud.wav' declares a sample rate of 2147483647 Hz; 1000 to 192000 Hz play; "
        "skipped";
    EXPECT_TRUE(log.has("WARNING", loudLine)) << log.text();
    EXPECT_TRUE(log.has("WARNING", "Music: 'c_empty.wav' is empty; skipped")) << log.text();
    EXPECT_TRUE(
        log.has("WARNING", "Music: 'b_broken.mp3' has 4 damaged frames; they play as silence"))
        << log.text();
    EXPECT_EQ(log.count("WARNING", "a_loud.wav"), 2) << "once per pick";
    EXPECT_EQ(log.count("WARNING", "b_broken.mp3"), 1) << log.text();
}

}  // namespace
}  // namespace vosk
