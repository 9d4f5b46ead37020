#pragma once

#include <SDL2/SDL_events.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/audio_device.h"
#include "engine/sound/music_library.h"
#include "platform/ios/host/device_facts.h"
#include "platform/ios/host/ftp_server.h"
#include "platform/ios/host/game_center.h"
#include "platform/ios/host/game_controllers.h"
#include "platform/ios/host/host_gl_view.h"
#include "platform/ios/host/host_music_library.h"
#include "platform/ios/host/host_options.h"
#include "platform/ios/host/host_overlay.h"
#include "platform/ios/host/linux_game_bridge.h"
#include "platform/ios/host/match_maker.h"
#include "platform/ios/host/page_fetcher.h"
#include "platform/ios/host/screen_image.h"
#include "platform/ios/host/scripted_input.h"
#include "platform/ios/host/social_delegate.h"

namespace vosk {

class App;
class IPhoneEventQueue;
class IPhoneGLCanvas;
class WindowGLCanvas;

// Brings the engine up on the desktop and carries the window's life to it: start-up in the
// device's order, the display refresh as a tick of the main loop, focus changes as the
// application resigning and becoming active, and the window's close as termination. It also
// stands for the game centre: the local player's login, the dashboards, and the matches between
// two running copies, whose sockets the main loop polls each pass. Runs on the main thread; the
// game's bridge calls reach it there.
class AppDelegate : public BridgeTarget {
  public:
    explicit AppDelegate(const HostOptions& options);
    // Tears down what is left (see dealloc).
    ~AppDelegate() override;

    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Start-up; false (after an ERROR line) when there is nothing to draw on.
    bool didFinishLaunching();
    // Start-up failed for want of a display while no frame count would end a run without one.
    bool noDisplay() const { return noDisplay_; }
    // The main loop until the window closes, the frame count is reached, terminate() or (without
    // a window) SIGINT or SIGTERM; then termination and dealloc. Returns the exit status.
    int run();
    // One pass of the main loop: window events, the display refresh, main-thread work.
    void runOnce();
    // One display refresh that draws, without waiting for it: the scripted mouse events due,
    // the frame, then the main thread's queued work. Frames keep their fixed length.
    void runFrame();
    void handleEvent(const SDL_Event& event);
    // Ends the main loop after its current pass.
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }

    // Life cycle.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    // The developer FTP server (--ftp-server): started at launch and on becoming active,
    // stopped at termination. A desktop FTP client takes the window's focus, so losing it does
    // not stop the server.
    void initFtpServer();
    void destroyFtpServer();
    // "127.0.0.1:PORT" while it runs, else empty.
    std::string ftpServerAddress() const;
    void pause(bool pauseTheme);
    void unpause(bool resumeTheme);
    // True once after becoming active.
    bool isAppBeforBecomeActive();
    void beginInterruption();
    void endInterruption();
    // The two landscape interface orientations, the only ones the game takes.
    static constexpr int kLandscapeRight = 3;
    static constexpr int kLandscapeLeft = 4;
    void handleDeviceOrientationDidChange(int orientation);

    // Frame driver.
    void startAnimation();
    void stopAnimation();
    void drawView();
    void setAnimationFrameInterval(int interval);
    int animationFrameInterval() const { return animationFrameInterval_; }
    bool isAnimating() const { return animating_; }

    // Deletes the App (its thread joined), keeps the last frame when a picture was asked for,
    // then deletes the event queue and the canvas and closes the audio device. Runs once.
    void dealloc();

    bool isIpadDisplay() const { return displayType_ == kTabletDisplay; }
    bool isRetinaDisplay() const { return displayType_ == kHighResolutionDisplay; }
    // Asked by the game; always false (tablets are told apart by their display type).
    bool isIpad() const { return false; }
    bool isVibration() const { return deviceType_ == kPhone; }
    // On a phone, rumbles a connected game controller (or haptic device) for as long as the
    // phone buzzes; without one it does nothing but say so at DEBUG. Elsewhere nothing.
    void vibrate() const;
    static constexpr int kVibrationMilliseconds = 400;
    // Before launch: where the rumble and the accelerometer come from (SDL's devices unless
    // set).
    void setGameControllers(std::unique_ptr<GameControllers> controllers) {
        controllers_ = std::move(controllers);
    }
    // While the game has the accelerometer on, one sample from the controllers at its
    // interval (now: seconds on a steady clock). Without any, it says so once at DEBUG.
    void pollAccelerometer(double now);
    // What the application was launched with, handed to the social-gaming service at the end
    // of start-up; a desktop launch carries none.
    void setLaunchOptions(std::map<std::string, std::string> options) {
        launchOptions_ = std::move(options);
    }
    // The stand-in is there (--game-center), the system 4.1 or later, frames come from the
    // display refresh.
    bool isGameCenterAvailable() const;
    bool isLoggedToGameCenter() const;
    void launchGameCenterLeaderboardDashboard(const std::string& category);
    void launchGameCenterAchievementsDashboard() override;

    // The game's bridge calls, on the main thread.
    void sendMultiplayerData(const std::vector<uint8_t>& bytes, bool unreliable) override;
    void hostMatch() override;
    void cancelMatch() override;
    void getMultiplayerPlayers() override;
    void initSocialSdk(const BridgeDictionary& start) override;
    void launchDashboard() override;
    void startPopUp(const BridgePackage& package) override;
    void updateAchievement(const BridgePackage& package) override;
    void sendHighscores(const BridgePackage& package) override;
    void launchGameCenterLeaderboardDashboard(const BridgePackage& package) override;

    // The player's own music. The library's notifications reach the handlers on the main
    // thread (state -1: the handler asks the library, as at launch); they feed the theme
    // player its state, title and volume.
    void handleIPodPlaybackStateChanged(int state);
    void handleIPodPlayingItemChanged();
    void handleIPodVolumeChanged();
    // The picker (from the extras panel's music button, through the bridge): the App pauses
    // without telling the theme player and the game's frames stop until it is answered. It is
    // a page of the tracks drawn over the held game: the player ticks tracks and plays them,
    // plays them all or cancels (Escape too). Without a window it is answered as --music-pick
    // (or setScriptedMusicPick) says once it has been shown for kScriptedAnswerFrames frames.
    void showMediaPicker() override;
    void mediaPickerDidPickMediaItems(const std::vector<MusicTrack>& items);
    void mediaPickerDidCancel();
    void setScriptedMusicPick(bool all, const std::vector<int>& tracks);
    // Before launch: a library that may play already, as the device's plays on from before
    // the game started.
    void adoptMusicLibrary(std::unique_ptr<HostMusicLibrary> library) {
        musicLibrary_ = std::move(library);
    }
    bool mediaPickerShown() const { return mediaPickerShown_; }
    int mediaPickerShows() const { return mediaPickerShows_; }
    HostMusicLibrary* musicLibrary() const { return musicLibrary_.get(); }
    const std::vector<MusicTrack>& musicTracks() const { return musicTracks_; }
    // Interruptions begun and ended so far (the sound's context let go and taken again).
    int interruptionsBegun() const { return interruptionsBegun_; }
    int interruptionsEnded() const { return interruptionsEnded_; }

    // The game centre stand-in's scores and achievements, in the documents folder.
    static constexpr const char* kGameCenterRecordName = "game_center.txt";
    // The social-gaming service's record, in the caches folder, and the bundle's list that
    // maps its ids to the game centre's.
    static constexpr const char* kSocialRecordName = "social_service.jsonl";
    static constexpr const char* kGameCenterIdsName = "game_center_ids";
    // The line under the dashboard's title.
    static constexpr const char* kDashboardCaption =
        "Scores and achievements are kept on this computer.";
    SocialDelegate* social() const { return social_.get(); }

    // What the platform shows over the game: the news panel, a page opened in the game, the
    // game centre's views, the music picker and the alerts.
    HostOverlay* overlay() const { return overlay_.get(); }
    // The in-game browser: a web page opened inside the game (fetched over https when the
    // network is reachable) shown modally over the held game. Its links to its first page's
    // host load in it, the store's go to its direct-link host, others to the desktop's browser
    // (once the player agrees); BACK returns to the page before, CLOSE stops the load and
    // closes it.
    void openPage(const std::string& url);
    void closePage();
    void browserBack();
    // The pages followed in the browser, the first first; empty while it is closed.
    const std::vector<std::string>& browserHistory() const { return history_; }
    // A controller shown in place of the game: the game pauses (not its theme) and only the
    // overlay's frames go on over its held picture; hiding it puts the orientation back and
    // resumes the game.
    void showModal();
    void hideModal();
    // True once after a modal view was hidden.
    bool isModalClose();
    int modal() const { return modal_; }
    // The social service's dashboard is drawn over the game.
    bool dashboardShown() const { return pageKind_ == PageKind::Dashboard; }
    // An alert drawn over the game, one at a time in the order asked; answer gets the index of
    // the button chosen (a click, Escape for the cancel button, or without a window the
    // scripted button once it has been shown for kScriptedAnswerFrames frames).
    void showAlert(const AlertBox& box, std::function<void(int)> answer);
    bool alertShown() const { return !alerts_.empty(); }
    static constexpr int kScriptedAnswerFrames = 30;

    // The root controller's geometry as the last change of orientation left it.
    const RootController& rootController() const { return controller_; }
    GameCenter* gameCenter() const { return gameCenter_.get(); }
    MatchMaker* matchMaker() const { return matchMaker_.get(); }

    App* app() const { return app_.get(); }
    IPhoneGLCanvas* canvas() const { return canvas_.get(); }
    IPhoneEventQueue* eventQueue() const { return eventQueue_.get(); }
    HostGLView* view() const { return view_.get(); }
    int deviceType() const { return deviceType_; }
    int displayType() const { return displayType_; }
    int orientation() const { return orientation_; }
    bool displayLinkSupported() const { return displayLinkSupported_; }
    // Opens the audio device first if it still waits for the first frame.
    bool hasAudio() const {
        snd::ensureAudioDevice();
        return audio_ && audio_->isOpen();
    }
    // The start-up steps in the order they ran.
    const std::vector<std::string>& startupSteps() const { return steps_; }
    // The last frame, once dealloc has kept it.
    const ScreenImage& lastFrame() const { return lastFrame_; }
    // The taps and strokes played through the window's mouse handling (from --tap and
    // --stroke, or added by a driver of runFrame).
    ScriptedInput& scriptedInput() { return scripted_; }
    // The window as the player sees it (the logical screen when headless).
    Vec2<float> windowSize() const;
    // The window in points, landscape: the units of scripted touches (480 x 320 on both
    // phones, the window's pixels on the normal phone and the tablet).
    Vec2<float> windowPoints() const { return windowPoints_; }

  private:
    void initThreadPriority();
    bool initViewStack();
    void initOpenAL();
    void openAudioDevice();
    bool initApp();
    void initTimer();
    // The game centre's stand-in and the matchmaker over the App.
    void initGameCenter();
    void authenticateToGameCenter();
    // The social-gaming side: the id mapping loaded, no alert up.
    void initSocial();
    // The news panel's side of the delegate: the network test as the options say, the game's
    // control sum, the page fetcher, the player's consent and the browser for links.
    void initNews();
    // With the network reachable, the stored news pages are forgotten (at launch and on
    // resigning active), so a stored page survives only a start or a return without network.
    void forgetStoredNewsPages();
    // The overlay over the App's screens, and what it shows, handed over after each pass of
    // the main thread's work.
    void initOverlay();
    void refreshOverlay();
    // A game centre view in the page (true: the leaderboard).
    void showGameCenterView(bool leaderboard);
    // The overlay's presses, on the main thread.
    void pageButton(int index);
    void pageRow(int index);
    void followLink(const std::string& url, bool inPanel);
    void answerAlert(int index);
    // The browser's page at url: fetched, and shown once it comes.
    void loadBrowserPage(const std::string& url);
    void setBrowserButtons();
    // The picker's page: its tracks, ticked as the player picked them.
    void showPickerPage();
    // Without a window, the alert and the picker take their scripted answers once shown long
    // enough.
    void answerScripted();
    // The overlay is up over a paused game: the refreshes go on for it.
    bool heldModal() const;
    // The social service's dashboard: a page drawn over the held game (the service paused it)
    // until CLOSE or Escape, or without a window once shown for kScriptedAnswerFrames frames;
    // closed then reaches the service, which gives the game back.
    void showDashboardBox(std::function<void()> closed);
    void closeDashboard();
    // Re-applies the current orientation with the canvas's status bar (after a view closes).
    void reapplyInterfaceOrientation();
    // Falls back to an offscreen surface when a frame count will end the run; logs why not.
    bool drawOffscreenInstead(const std::string& why);
    void initThemePlayer();
    void destroyThemePlayer();
    void hideMediaPicker();
    // Answers the picker still shown as the scripted pick says.
    void answerMediaPicker();
    void step(const char* name) { steps_.push_back(name); }
    bool framesDone() const;
    // Escape closes what the platform shows over the game, the topmost first, as its cancel
    // button or CLOSE does: an alert, a page (the browser, the news page, the game centre's
    // views, the service's dashboard, the music picker), the matchmaker's wait. False when
    // none is up. A movie takes its keys before this.
    bool escapeHostView();
    // Backspace, Return and Escape for a live text entry; false when the key is not its.
    bool handleTextEntryKey(SDL_Keycode key);
    // Hands the scripted mouse events due after the frames shown so far to handleEvent.
    void feedScriptedInput();
    // Prints the memory reports due after the frames shown so far (--memory-report).
    void reportMemoryWhenDue();
    // The main thread's queued work, then the match's sockets.
    void runMainThreadWork();
    // One display refresh that draws, seconds after the last: the movie's clock while one
    // plays, and the game's frame.
    void drawRefresh(double seconds);
    // --movie: played on a thread of its own, as the App thread would play one.
    void startMovieOption();
    void stopMovies();

    HostOptions options_;
    std::unique_ptr<IPhoneGLCanvas> canvas_;
    // The canvas when it is a window's.
    WindowGLCanvas* window_ = nullptr;
    std::unique_ptr<IPhoneEventQueue> eventQueue_;
    std::unique_ptr<HostGLView> view_;
    std::unique_ptr<App> app_;
    std::unique_ptr<snd::AudioDevice> audio_;
    // Stands in for the player's music library, which the theme player may give way to.
    std::unique_ptr<HostMusicLibrary> musicLibrary_;
    std::vector<MusicTrack> musicTracks_;
    // The library's notifications find the delegate through it while it lives.
    std::shared_ptr<AppDelegate*> musicListener_;
    bool mediaPickerShown_ = false;
    int mediaPickerShows_ = 0;
    int interruptionsBegun_ = 0;
    int interruptionsEnded_ = 0;
    int deviceType_ = kPhone;
    int displayType_ = kNormalDisplay;
    int orientation_ = kLandscapeRight;
    bool animating_ = false;
    bool displayLinkSupported_ = false;
    int animationFrameInterval_ = 1;
    // The last refresh that drew: a movie's clock moves by the time since.
    std::chrono::steady_clock::time_point lastDraw_;
    bool hasDrawn_ = false;
    std::unique_ptr<GameControllers> controllers_;
    double nextAccelerometerSample_ = 0;
    bool noAccelerometerSaid_ = false;
    std::map<std::string, std::string> launchOptions_;
    // Plays --movie at start; the finish ends it.
    std::thread movieThread_;
    std::atomic<bool> movieDone_{true};
    // Display refreshes since the driver started; every animationFrameInterval_-th draws.
    long refreshes_ = 0;
    std::chrono::steady_clock::time_point nextRefresh_;
    bool becomeActive_ = false;
    bool beginInterruption_ = false;
    bool videoStarted_ = false;
    bool terminated_ = false;
    // The App quit on its own (a start-up that could not go on): the exit status says so.
    bool gaveUp_ = false;
    // The last focus loss left the game running (a match was held or waited for), so the
    // focus coming back has nothing to resume.
    bool focusLossIgnored_ = false;
    bool noDisplay_ = false;
    bool deallocated_ = false;
    std::vector<std::string> steps_;
    ScreenImage lastFrame_;
    ScriptedInput scripted_;
    size_t memoryReportsDone_ = 0;
    Vec2<float> windowPoints_;
    RootController controller_;
    // Polled once a pass of the main loop; outlives the matchmaker.
    boost::asio::io_context io_;
    std::unique_ptr<FtpServer> ftpServer_;
    std::unique_ptr<GameCenter> gameCenter_;
    std::unique_ptr<MatchMaker> matchMaker_;
    std::unique_ptr<SocialDelegate> social_;
    std::unique_ptr<PageFetcher> pageFetcher_;
    std::unique_ptr<HostOverlay> overlay_;
    enum class PageKind { None, Web, NewsPage, Leaderboard, Achievements, Picker, Dashboard };
    PageKind pageKind_ = PageKind::None;
    HostOverlay::Page page_;
    // Pages asked for so far: an answer for an older one is dropped.
    int pageRequests_ = 0;
    // The browser's first address (its links' own host), the pages followed, the load running.
    std::string browserUrl_;
    std::vector<std::string> history_;
    int browserLoad_ = 0;
    // 0 at start, 1 while a modal view is shown, -1 after it was hidden until isModalClose.
    int modal_ = 0;
    struct PendingAlert {
        AlertBox box;
        std::function<void(int)> answer;
    };
    std::deque<PendingAlert> alerts_;
    // The frame count when the alert and the picker on screen came up.
    int alertShownAt_ = 0;
    int pickerShownAt_ = 0;
    int dashboardShownAt_ = 0;
    // The service's side of the dashboard on screen, called as it closes.
    std::function<void()> dashboardClosed_;
    std::vector<bool> pickerTicked_;
    // Let go in dealloc: work queued for the main thread finds this delegate gone.
    std::shared_ptr<int> overlayAlive_ = std::make_shared<int>(0);
};

}  // namespace vosk
