/*
 * Tests ThemePlayer against a RecordingLibrary that counts play calls and records every volume
 * handed to the library. Each test starts with pack 8 written: a short stereo wav, a short mono
 * wave, three bytes under a type with no maker, and a 12-second wav long enough to stream. The
 * library is installed before each test and removed after it.
 */
#include "engine/sound/theme_player.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/file_creator.h"
#include "engine/sound/music_library.h"
#include "engine/sound/stream_buffer.h"
#include "tests/support/sound_test_support.h"

namespace vosk {
namespace {

using snd::MusicLibrary;

// The music library as the theme player sees it, recording what it is asked.
class RecordingLibrary : public snd::LocalMusicLibrary {
  public:
    void play() override {
        ++plays;
        LocalMusicLibrary::play();
    }
    void setVolume(float v) override {
        {
            // The volume setter calls in from its own thread, so the recorded list is guarded by
            // its own mutex.
            std::lock_guard<std::mutex> lock(mutex);
            applied.push_back(v);
        }
        LocalMusicLibrary::setVolume(v);
    }
    std::vector<float> volumes() {
        std::lock_guard<std::mutex> lock(mutex);
        return applied;
    }

    int plays = 0;
    std::mutex mutex;
    std::vector<float> applied;
};

const res::Id kTheme(8, 0);
const res::Id kOtherTheme(8, 1);
const res::Id kLongTheme(8, 3);  // long enough to stream
const res::Id kNoTheme;

struct ThemePlayerTest : snd::test::SoundFixture {
    void SetUp() override {
        ASSERT_TRUE(device->isOpen());
        tools::PackWriter pack;
        // 2205 frames at 22050 Hz is 0.1 s; 8000 * 12 frames at 8000 Hz is 12 s.
        pack.addFile("wav", snd::test::makeWave(2, 22050, 2205));
        pack.addFile("wave", snd::test::makeWave(1, 22050, 2205));
        pack.addFile("ogg", {1, 2, 3});
        pack.addFile("wav", snd::test::makeWave(1, 8000, 8000 * 12));
        writePack(8, pack);
        library.setVolume(0.5f);
        // Clears the fixture's own setVolume, so each test sees only the volumes the theme player
        // sends.
        library.applied.clear();
        MusicLibrary::install(&library);
    }
    void TearDown() override { MusicLibrary::install(nullptr); }

    RecordingLibrary library;
};

TEST_F(ThemePlayerTest, ThemeWaitsForTheLibrarysFirstReportAndStartsAtTheSavedVolume) {
    ThemePlayer theme;
    EXPECT_EQ(theme.state(), ThemePlayer::kUndecided);
    EXPECT_FLOAT_EQ(theme.volume(), 0.7f);
    // In the undecided state this reaches the manager too, which is why the theme later starts at
    // 0.2 and not at the default 0.7.
    theme.setVolume(0.2f);  // the saved music volume, before the library reported
    theme.setTheme(kTheme);
    EXPECT_FALSE(theme.isThemePlaying());

    // STOPPED goes to onIPodStopped, which switches to the theme and starts the theme chosen
    // earlier.
    reportIPodState(theme, MusicLibrary::STOPPED);
    theme.onIPodNowPlaying("", "");
    EXPECT_EQ(theme.state(), ThemePlayer::kTheme);
    EXPECT_TRUE(theme.isThemePlaying());
    EXPECT_FLOAT_EQ(theme.volume(), 0.2f);
    EXPECT_EQ(library.audioCategory(), MusicLibrary::kSoloAmbient);
}

TEST_F(ThemePlayerTest, ChoosingNoThemeSilencesIt) {
    ThemePlayer theme;
    theme.onIPodStopped();
    theme.setTheme(kTheme);
    ASSERT_TRUE(theme.isThemePlaying());
    theme.setTheme(kTheme);  // the current theme plays on
    EXPECT_TRUE(theme.isThemePlaying());
    // The default id stops the remote, and update then finds no theme to start.
    theme.setTheme(kNoTheme);
    EXPECT_FALSE(theme.isThemePlaying());
    theme.collect();
    EXPECT_EQ(theme.theme(), kNoTheme);
}

TEST_F(ThemePlayerTest, ThemeChosenWhileTheLibraryPlaysStartsWhenItStops) {
    ThemePlayer theme;
    reportIPodState(theme, MusicLibrary::PLAYING);
    EXPECT_EQ(theme.state(), ThemePlayer::kMusicLibrary);
    EXPECT_EQ(library.audioCategory(), MusicLibrary::kAmbient);
    theme.setTheme(kOtherTheme);
    EXPECT_FALSE(theme.isThemePlaying());
    EXPECT_EQ(theme.theme(), kOtherTheme);

    // PAUSED falls to the default branch and counts as stopped, so the stored theme starts now.
    reportIPodState(theme, MusicLibrary::PAUSED);
    EXPECT_EQ(theme.state(), ThemePlayer::kTheme);
    EXPECT_TRUE(theme.isThemePlaying());
    EXPECT_EQ(library.audioCategory(), MusicLibrary::kSoloAmbient);
}

TEST_F(ThemePlayerTest, EveryBusyLibraryStateStopsTheTheme) {
    for (int state : {MusicLibrary::PLAYING, MusicLibrary::INTERRUPTED,
                      MusicLibrary::SEEKING_FORWARD, MusicLibrary::SEEKING_BACKWARD}) {
        SCOPED_TRACE(state);
        ThemePlayer theme;
        theme.onIPodStopped();
        theme.setTheme(kTheme);
        ASSERT_TRUE(theme.isThemePlaying());
        // Every busy state goes through switchToIPod, which stops the remote.
        reportIPodState(theme, state);
        EXPECT_EQ(theme.state(), ThemePlayer::kMusicLibrary);
        EXPECT_FALSE(theme.isThemePlaying());
    }
}

TEST_F(ThemePlayerTest, SwitchingToTheLibraryTwiceStartsItOnce) {
    ThemePlayer theme;
    theme.switchToIPod();
    theme.switchToIPod();
    // The second call returns early because the state is already kMusicLibrary.
    EXPECT_EQ(library.plays, 1);
}

TEST_F(ThemePlayerTest, ThemeVolumeStaysOffTheLibrary) {
    {
        ThemePlayer theme;
        theme.onIPodStopped();
        theme.setTheme(kTheme);
        // In theme state setVolume returns before the library setter, so the library never hears
        // it.
        theme.setVolume(0.9f);
        EXPECT_FLOAT_EQ(theme.volume(), 0.9f);
    }  // joins the setter's thread
    EXPECT_TRUE(library.volumes().empty());
}

TEST_F(ThemePlayerTest, LibraryVolumeFoldsQuickChangesIntoTheLast) {
    ThemePlayer theme;
    theme.onIPodPlaying();
    const float last = 0.45f;
    for (int i = 1; i <= 10; ++i) {
        // Sends 0.04, 0.08 and so on up to 0.36, then 0.45 last.
        theme.setVolume(i == 10 ? last : 0.04f * i);
    }
    EXPECT_TRUE(snd::test::eventually([&] { return library.volume() == last; }));
    // In library state setVolume goes only to the setter, so the manager keeps 0.7.
    EXPECT_FLOAT_EQ(theme.volume(), 0.7f);  // the theme's own volume is untouched
    const std::vector<float> applied = library.volumes();
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), last);
    // Ten changes within a tenth of a second: one reaches the library (two at most if the
    // test thread was held up between them).
    EXPECT_LE(applied.size(), 2u);
}

TEST_F(ThemePlayerTest, DestructionDropsAPendingLibraryVolume) {
    {
        ThemePlayer theme;
        theme.onIPodPlaying();
        theme.setVolume(0.1f);
    }
    EXPECT_TRUE(library.volumes().empty());
    // The library keeps the 0.5 set in SetUp, since the pending 0.1 was never applied.
    EXPECT_FLOAT_EQ(library.volume(), 0.5f);
}

TEST_F(ThemePlayerTest, AThemeWithoutABufferPlaysNothing) {
    ThemePlayer theme;
    theme.onIPodStopped();
    // Resource 2 is the three bytes under a type with no maker.
    theme.setTheme(res::Id(8, 2));  // no maker for its type
    EXPECT_FALSE(theme.isThemePlaying());
    theme.collect();
    // collect and resume must work with no player in the manager.
    theme.resume();
}

TEST_F(ThemePlayerTest, ResumeRestartsThePausedTheme) {
    ThemePlayer theme;
    theme.onIPodStopped();
    theme.setTheme(kTheme);
    theme.pause();
    EXPECT_TRUE(theme.isThemePlaying());  // pausing the game leaves the music on
    theme.resume();
    EXPECT_TRUE(theme.isThemePlaying());
}

TEST_F(ThemePlayerTest, WorksWithoutAnyMusicLibrary) {
    // With no library, setting the audio category and starting the library are both skipped.
    MusicLibrary::install(nullptr);
    ThemePlayer theme;
    theme.onIPodPlaying();
    theme.setVolume(0.3f);
    theme.onIPodStopped();
    theme.setTheme(kTheme);
    EXPECT_TRUE(theme.isThemePlaying());
}

TEST_F(ThemePlayerTest, ALongThemeStreamsAndGivesWayToTheLibraryLikeAShortOne) {
    ASSERT_TRUE(dynamic_cast<snd::StreamBuffer*>(res::getFile(kLongTheme).get()));
    ThemePlayer theme;
    theme.onIPodStopped();
    theme.setTheme(kLongTheme);
    EXPECT_TRUE(theme.isThemePlaying());
    reportIPodState(theme, MusicLibrary::PLAYING);
    EXPECT_FALSE(theme.isThemePlaying());
    theme.collect();
    // A fresh StreamPlayer is made for the long theme after the old one was stopped and collected.
    reportIPodState(theme, MusicLibrary::PAUSED);
    EXPECT_TRUE(theme.isThemePlaying());
    theme.setTheme(kTheme);
    EXPECT_TRUE(theme.isThemePlaying());
    theme.setTheme(kLongTheme);
    theme.collect();
    EXPECT_TRUE(theme.isThemePlaying());
}

TEST_F(ThemePlayerTest, FramesAndLibraryReportsMayCrossThreads) {
    ThemePlayer theme;
    theme.onIPodStopped();
    theme.setTheme(kTheme);
    std::thread main([&theme] {
        for (int i = 0; i < 100; ++i) {
            // Reports come from a second thread while this thread collects, sets volumes and
            // changes themes; the theme mutex keeps the two from using the manager at once.
            theme.onIPodPlaying();
            theme.collect();  // stopped themes give their sources back
            theme.onIPodStopped();
        }
    });
    for (int i = 0; i < 100; ++i) {
        theme.collect();
        theme.setVolume(0.01f * i);
        const res::Id themes[] = {kTheme, kOtherTheme, kLongTheme};
        // The last pass, 99 % 3 = 0, chooses kTheme.
        theme.setTheme(themes[i % 3]);
    }
    main.join();
    theme.collect();
    // The other thread's last report is onIPodStopped, so the theme state wins whichever thread
    // finishes first.
    EXPECT_EQ(theme.state(), ThemePlayer::kTheme);
    EXPECT_TRUE(theme.isThemePlaying());
}

}  // namespace
}  // namespace vosk
