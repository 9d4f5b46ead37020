#include "platform/ios/host/app_delegate.h"

#include <SDL2/SDL.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/app/app.h"
#include "engine/core/log_message.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/app/social_bridge.h"
#include "game/setup/memory_report.h"
#include "platform/ios/host/audio_probe.h"
#include "platform/ios/host/game_center_pages.h"
#include "platform/ios/host/sdl_library.h"
#include "platform/ios/host/window_gl_canvas.h"
#include "platform/ios/iphone_event_queue.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/iphone_movie_player.h"
#include "platform/ios/iphone_system.h"
#include "platform/ios/iphone_text_entry.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/movie_stage.h"
#include "platform/ios/news.h"
#include "platform/ios/reachability.h"
#include "platform/ios/save_writer.h"
#include "platform/ios/user_defaults.h"

namespace vosk {

namespace {

// The display refresh the frame driver counts in.
constexpr std::chrono::nanoseconds kRefresh(1000000000 / 60);
// The canvas orientation of the landscape interface orientation the game starts in.
constexpr int kCanvasOrientation = GLCanvas::kLandscapeRight;
// The priority the main thread and the App thread run at.
constexpr int kThreadPriority = 40;

// Set by SIGINT and SIGTERM while a run without a window goes on; the main loop then ends as
// when a window is closed, so the last frame is still kept.
volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int) {
    gStopSignal = 1;
}

// Catches the two signals for the scope's life, then puts back what was there.
class StopSignals {
  public:
    StopSignals() {
        gStopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInterrupt_);
        sigaction(SIGTERM, &action, &oldTerminate_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInterrupt_, nullptr);
        sigaction(SIGTERM, &oldTerminate_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};

}  // namespace

AppDelegate::AppDelegate(const HostOptions& options) : options_(options) {
    for (const ScriptedTouch& touch : options_.touches)
        scripted_.add(touch);
}

AppDelegate::~AppDelegate() {
    dealloc();
}

bool AppDelegate::didFinishLaunching() {
    initThreadPriority();
    if (!initViewStack())
        return false;
    initOpenAL();
    if (!initApp())
        return false;
    initThemePlayer();
    initFtpServer();
    authenticateToGameCenter();
    // A given seed makes the game's random draws the same on every run.
    if (options_.seeded)
        seedGameRandom(options_.seed);
    initNews();
    initOverlay();
    step("start");
    app_->start();
    step("handLaunchOptions");
    if (social_)
        social_->applicationLaunched(launchOptions_);
    // Stands in for the two-player menu's buttons, through the same bridge call.
    if (options_.hostMatch && GameBridge::hostMatch)
        GameBridge::hostMatch();
    startMovieOption();
    return true;
}

void AppDelegate::startMovieOption() {
    if (options_.movie.empty())
        return;
    movieDone_ = false;
    const std::string path = options_.movie;
    movieThread_ = std::thread([this, path] {
        IPhoneMoviePlayer player;
        player.playFile(path);
        movieDone_ = true;
    });
}

void AppDelegate::stopMovies() {
    if (movieThread_.joinable()) {
        // The movie's start may still wait in the main thread's queue: it is run, and the
        // movie ended, until the player has its finish.
        while (!movieDone_) {
            MainThreadQueue::instance().drain();
            MovieStage::instance().stopAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        movieThread_.join();
    }
    MovieStage::instance().stopAll();
}

void AppDelegate::initThreadPriority() {
    step("initThreadPriority");
    // Systems that refuse the priority for the normal policy keep the old one.
    int policy = 0;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    param.sched_priority = kThreadPriority;
    pthread_setschedparam(pthread_self(), policy, &param);
}

bool AppDelegate::initViewStack() {
    step("initViewStack");
    if (!options_.bundle.empty())
        IPhoneFileSystem::instance()->setBundlePath(options_.bundle);
    if (options_.headless)
        return true;
    // The window's surface is made through X11; mouse and fingers stay apart, each becomes
    // touches of its own.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return drawOffscreenInstead(SDL_GetError());
    videoStarted_ = true;
    // The window takes typed text only while a text entry lives.
    SDL_StopTextInput();
    TextInputRouter::instance().setActivityHook([](bool on) {
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    return true;
}

bool AppDelegate::drawOffscreenInstead(const std::string& why) {
    // Without a window only a frame count ends the run.
    if (options_.frames == 0) {
        LogMessage(LOG_ERROR) << "No window (" << why
                              << "); to run without one, give --headless --frames N";
        noDisplay_ = true;
        return false;
    }
    LogMessage(LOG_WARNING) << "No window (" << why << "); drawing offscreen";
    options_.headless = true;
    return true;
}

void AppDelegate::initOpenAL() {
    step("initOpenAL");
    // The library's mixer takes a good part of the start's time and the first frame plays no
    // sound: the device opens once a frame is shown, or sooner when something needs it.
    snd::openAudioDeviceLater([this] { openAudioDevice(); });
}

void AppDelegate::openAudioDevice() {
    // Without an output device the game runs silently.
    quietAudioDeviceProbe();
    audio_ = std::make_unique<snd::AudioDevice>();
}

bool AppDelegate::initApp() {
    step("initApp");
    beginInterruption_ = false;
    orientation_ = kLandscapeRight;
    displayType_ = kNormalDisplay;

    const ViewGeometry view = viewGeometry(options_.device);
    windowPoints_ =
        Vec2<float>(static_cast<float>(view.pointsHeight), static_cast<float>(view.pointsWidth));
    if (!options_.headless) {
        std::unique_ptr<WindowGLCanvas> window = WindowGLCanvas::create(
            "Inkblade", view.pixelWidth, view.pixelHeight, view.offscreenKind, kCanvasOrientation);
        window_ = window.get();
        canvas_ = std::move(window);
        if (!canvas_ && !drawOffscreenInstead("no GL surface for it"))
            return false;
    }
    if (!canvas_) {
        canvas_ = IPhoneGLCanvas::createHeadless(view.pixelWidth, view.pixelHeight,
                                                 view.offscreenKind, kCanvasOrientation);
    }
    if (!canvas_) {
        LogMessage(LOG_ERROR) << "No GL context to draw on";
        return false;
    }
    eventQueue_ = std::make_unique<IPhoneEventQueue>(
        canvas_.get(), static_cast<float>(view.pointsWidth), static_cast<float>(view.pointsHeight));
    view_ = std::make_unique<HostGLView>(canvas_.get(), eventQueue_.get(),
                                         static_cast<float>(view.pointsWidth),
                                         static_cast<float>(view.pointsHeight));
    app_ = App::create(eventQueue_.get(), canvas_.get());
    becomeActive_ = false;
    MovieStage::instance().setCanvas(canvas_.get());
    // The game's idle-timer flag is the desktop's screensaver (SDL turns it off by default).
    // Until something opened SDL no video runs and there is no screensaver to turn: SDL's
    // calls would do nothing, so the library is not opened for them.
    canvas_->setIdleTimerHook([](bool enabled) {
        if (!sdlLoaded())
            return;
        if (enabled)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    });
    if (!controllers_)
        controllers_ = std::make_unique<SdlGameControllers>();

    const DeviceChoice choice = chooseDevice(options_.device);
    deviceType_ = choice.deviceType;
    displayType_ = choice.displayType;
    app_->displayType_ = choice.displayType;
    app_->fps_ = choice.fps;
    app_->useDisplayLink_ = choice.useDisplayLink;
    if (options_.requestedFps != 0 && options_.requestedFps != static_cast<int>(choice.fps)) {
        LogMessage(LOG_WARNING) << "The device (" << options_.device.model << ") always runs at "
                                << choice.fps << " frames per second; --fps "
                                << options_.requestedFps << " has no effect";
    }
    initGameCenter();
    app_->gameCenterAvailable_ = isGameCenterAvailable();
    initTimer();
    reapplyInterfaceOrientation();
    return true;
}

void AppDelegate::initGameCenter() {
    const GameCenterPlayer player{options_.localPlayerId(), options_.localPlayerAlias()};
    gameCenter_ = std::make_unique<GameCenter>(options_.gameCenter, options_.device.systemVersion,
                                               player, MainThreadQueue::instance());
    gameCenter_->setApp(app_.get());
    gameCenter_->setOrientationHook([this] { reapplyInterfaceOrientation(); });
    // Reports follow a save, which has made the documents folder by then.
    gameCenter_->keepRecordIn(IPhoneFileSystem::instance()->documentsDirectory() + "/" +
                              kGameCenterRecordName);
    matchMaker_ = std::make_unique<MatchMaker>(io_, options_.matchAddress);
    matchMaker_->setApp(app_.get());
    matchMaker_->setLocalPlayer(MatchPlayer{player.playerId, player.alias});
    matchMaker_->setViewHook([this] {
        setMatchmakingState(matchMaker_->viewState());
        reapplyInterfaceOrientation();
    });
    matchMaker_->setWaitTimeout(std::chrono::seconds(options_.matchTimeoutSeconds()));
    setMatchmakingState(GameBridge::MATCHMAKING_ENDED);
    initSocial();
    setBridgeTarget(this);
}

void AppDelegate::initSocial() {
    IPhoneFileSystem& files = *IPhoneFileSystem::instance();
    const std::string caches = files.cachesDirectory();
    std::error_code error;
    std::filesystem::create_directories(caches, error);
    SocialDelegate::Hooks hooks;
    hooks.app = [this] { return app_.get(); };
    hooks.gameCenter = [this] { return gameCenter_.get(); };
    hooks.orientation = [this] { return orientation_; };
    hooks.pause = [this](bool theme) { pause(theme); };
    hooks.unpause = [this](bool theme) { unpause(theme); };
    hooks.showAlert = [this](const AlertBox& box, std::function<void(int)> answer) {
        showAlert(box, std::move(answer));
    };
    hooks.showDashboard = [this](std::function<void()> closed) {
        showDashboardBox(std::move(closed));
    };
    hooks.hideLoadingIndicator = [this] {
        if (canvas_)
            canvas_->hideLoadingIndicator();
    };
    social_ = std::make_unique<SocialDelegate>(MainThreadQueue::instance(),
                                               caches + "/" + kSocialRecordName, std::move(hooks));
    social_->loadMappings(files.resourcePath(kGameCenterIdsName, "plist"));
}

void AppDelegate::showAlert(const AlertBox& box, std::function<void(int)> answer) {
    if (box.buttons.empty()) {
        if (answer)
            answer(box.cancelIndex);
        return;
    }
    if (alerts_.empty())
        alertShownAt_ = canvas_ ? canvas_->presentCount() : 0;
    alerts_.push_back(PendingAlert{box, std::move(answer)});
}

void AppDelegate::answerAlert(int index) {
    if (alerts_.empty())
        return;
    PendingAlert answered = std::move(alerts_.front());
    alerts_.pop_front();
    // The next alert counts its time on screen from now.
    alertShownAt_ = canvas_ ? canvas_->presentCount() : 0;
    if (answered.answer)
        answered.answer(index);
}

void AppDelegate::showDashboardBox(std::function<void()> closed) {
    if (!app_) {
        if (closed)
            closed();
        return;
    }
    // It comes up over any page; a page that closes gives the game back, so it is held again.
    if (pageKind_ != PageKind::None) {
        closePage();
        pause(false);
    }
    pageKind_ = PageKind::Dashboard;
    page_ = HostOverlay::Page();
    page_.open = true;
    page_.held = true;
    page_.title = "Inkblade: The Quest";
    // The player is told where in words: a folder of this machine means nothing to them, and
    // shows their home to whoever sees the screen.
    page_.caption = kDashboardCaption;
    if (social_)
        LogMessage(LOG_INFO) << "The social service's record is "
                             << social_->service().recordPath();
    // The stand-in keeps no list to show.
    page_.empty = "The service has no list to show here.";
    dashboardClosed_ = std::move(closed);
    dashboardShownAt_ = canvas_ ? canvas_->presentCount() : 0;
    // Published before the overlay's frames start, so that the first of them keeps the game's
    // last picture.
    refreshOverlay();
    app_->overlayWhilePaused_ = true;
}

void AppDelegate::closeDashboard() {
    pageKind_ = PageKind::None;
    page_ = HostOverlay::Page();
    if (app_)
        app_->overlayWhilePaused_ = false;
    std::function<void()> closed = std::move(dashboardClosed_);
    dashboardClosed_ = nullptr;
    if (closed)
        closed();
}

void AppDelegate::authenticateToGameCenter() {
    step("authenticateToGameCenter");
    // The command line's invite is accepted once the login has installed the invite handler.
    if (!options_.invite.empty())
        gameCenter_->acceptInvite(options_.invite);
    gameCenter_->authenticateToGameCenter([this](const std::string& address) {
        if (matchMaker_)
            matchMaker_->acceptInvite(address);
    });
}

bool AppDelegate::isGameCenterAvailable() const {
    return gameCenter_ && gameCenter_->isGameCenterAvailable();
}

bool AppDelegate::isLoggedToGameCenter() const {
    return gameCenter_ && gameCenter_->isLoggedToGameCenter();
}

void AppDelegate::launchGameCenterLeaderboardDashboard(const std::string& category) {
    if (gameCenter_)
        gameCenter_->launchGameCenterLeaderboardDashboard(category);
}

void AppDelegate::launchGameCenterAchievementsDashboard() {
    if (gameCenter_)
        gameCenter_->launchGameCenterAchievementsDashboard();
}

void AppDelegate::sendMultiplayerData(const std::vector<uint8_t>& bytes, bool unreliable) {
    if (matchMaker_)
        matchMaker_->sendMultiplayerData(bytes.data(), static_cast<int>(bytes.size()), unreliable);
}

void AppDelegate::hostMatch() {
    if (matchMaker_)
        matchMaker_->hostMatch();
    // An address that cannot be read opens no wait: the game stops showing one.
    if (!matchMaker_ || !matchMaker_->waiting())
        setMatchmakingState(GameBridge::MATCHMAKING_ENDED);
}

void AppDelegate::cancelMatch() {
    if (matchMaker_)
        matchMaker_->cancel();
}

void AppDelegate::getMultiplayerPlayers() {
    if (matchMaker_)
        matchMaker_->getMultiplayerPlayers();
}

void AppDelegate::initSocialSdk(const BridgeDictionary& start) {
    if (social_)
        social_->initSocialSdk(start);
}

void AppDelegate::launchDashboard() {
    if (social_)
        social_->launchDashboard();
}

void AppDelegate::startPopUp(const BridgePackage& package) {
    if (social_)
        social_->startPopUp(package);
}

void AppDelegate::updateAchievement(const BridgePackage& package) {
    if (social_)
        social_->updateAchievement(package);
}

void AppDelegate::sendHighscores(const BridgePackage& package) {
    if (social_)
        social_->sendHighscores(package);
}

void AppDelegate::launchGameCenterLeaderboardDashboard(const BridgePackage& package) {
    launchGameCenterLeaderboardDashboard(packageText(package, 0));
}

void AppDelegate::reapplyInterfaceOrientation() {
    applyInterfaceOrientation(controller_, orientation_, canvas_ && canvas_->statusBarVisible(),
                              isIpadDisplay());
}

void AppDelegate::initThemePlayer() {
    step("initThemePlayer");
    musicTracks_ = options_.musicFolder.empty()
                       ? listMusicFolder(IPhoneFileSystem::instance()->bundlePath() + "/music",
                                         MusicFolderFrom::DataFolder)
                       : listMusicFolder(options_.musicFolder, MusicFolderFrom::Player);
    if (!musicLibrary_)
        musicLibrary_ = std::make_unique<HostMusicLibrary>();
    musicListener_ = std::make_shared<AppDelegate*>(this);
    const std::weak_ptr<AppDelegate*> listener = musicListener_;
    musicLibrary_->setNotify([listener](HostMusicLibrary::Notification what, int state) {
        // As the device's notification centre does: delivered on the main thread.
        MainThreadQueue::instance().post(
            makeFunction<void()>([listener, what, state] {
                const std::shared_ptr<AppDelegate*> to = listener.lock();
                if (!to || !*to)
                    return;
                switch (what) {
                    case HostMusicLibrary::Notification::PlaybackState:
                        (*to)->handleIPodPlaybackStateChanged(state);
                        break;
                    case HostMusicLibrary::Notification::NowPlayingItem:
                        (*to)->handleIPodPlayingItemChanged();
                        break;
                    case HostMusicLibrary::Notification::Volume:
                        (*to)->handleIPodVolumeChanged();
                        break;
                }
            }),
            false);
    });
    snd::MusicLibrary::install(musicLibrary_.get());
    // The theme player learns the state and the title the library already has: music that
    // plays already keeps playing and the theme stays silent.
    handleIPodPlaybackStateChanged(-1);
    handleIPodPlayingItemChanged();
}

void AppDelegate::destroyThemePlayer() {
    if (musicLibrary_)
        musicLibrary_->setNotify(nullptr);
    if (musicListener_)
        *musicListener_ = nullptr;
    musicListener_.reset();
    snd::MusicLibrary::install(nullptr);
    // Its source and buffers go while the sound's context is still there.
    musicLibrary_.reset();
}

void AppDelegate::handleIPodPlaybackStateChanged(int state) {
    if (!app_ || !musicLibrary_)
        return;
    if (state < 0)
        state = musicLibrary_->playbackState();
    ThemePlayer& theme = app_->themePlayer();
    switch (state) {
        case snd::MusicLibrary::STOPPED:
        case snd::MusicLibrary::PAUSED:
            theme.onIPodStopped();
            break;
        case snd::MusicLibrary::PLAYING:
            theme.onIPodPlaying();
            // The device's audio session takes the sound's context once more.
            beginInterruption();
            endInterruption();
            break;
        case snd::MusicLibrary::INTERRUPTED:
            theme.onIPodInterrupted();
            break;
        case snd::MusicLibrary::SEEKING_FORWARD:
            theme.onIPodSeekingForward();
            break;
        case snd::MusicLibrary::SEEKING_BACKWARD:
            theme.onIPodSeekingBackward();
            break;
        default:
            break;
    }
}

void AppDelegate::handleIPodPlayingItemChanged() {
    if (!app_ || !musicLibrary_)
        return;
    std::string title, artist;
    musicLibrary_->nowPlaying(title, artist);
    app_->themePlayer().onIPodNowPlaying(title, artist);
}

void AppDelegate::handleIPodVolumeChanged() {
    if (app_ && musicLibrary_)
        app_->themePlayer().onIPodVolumeChanged(musicLibrary_->volume());
}

void AppDelegate::setScriptedMusicPick(bool all, const std::vector<int>& tracks) {
    options_.musicPickAll = all;
    options_.musicPickTracks = tracks;
}

void AppDelegate::showMediaPicker() {
    if (!app_ || mediaPickerShown_)
        return;
    // Whatever page was up gives way to the picker.
    closePage();
    pickerTicked_.assign(musicTracks_.size(), false);
    pageKind_ = PageKind::Picker;
    showPickerPage();
    // Published before the game pauses, so that the first frame for the picker alone keeps
    // the game's last picture.
    refreshOverlay();
    pause(false);
    stopAnimation();
    app_->overlayWhilePaused_ = true;
    mediaPickerShown_ = true;
    ++mediaPickerShows_;
    pickerShownAt_ = canvas_ ? canvas_->presentCount() : 0;
    reapplyInterfaceOrientation();
}

void AppDelegate::showPickerPage() {
    page_ = HostOverlay::Page();
    page_.open = true;
    page_.held = true;
    page_.title = "MUSIC";
    page_.caption =
        musicTracks_.empty() ? std::string() : "Pick music to play in place of the game's";
    page_.empty = "There is no music in the music folder.";
    bool any = false;
    for (size_t i = 0; i < musicTracks_.size(); ++i) {
        const bool ticked = i < pickerTicked_.size() && pickerTicked_[i];
        any = any || ticked;
        page_.rows.push_back(
            HostOverlay::Row{musicTracks_[i].title, musicTracks_[i].artist, -1, ticked ? 1 : 0});
    }
    page_.buttons = {HostOverlay::Button{"CANCEL", true},
                     HostOverlay::Button{"ALL", !musicTracks_.empty()},
                     HostOverlay::Button{"PLAY", any}};
}

void AppDelegate::answerMediaPicker() {
    if (!mediaPickerShown_)
        return;
    std::vector<MusicTrack> picked;
    for (size_t i = 0; i < musicTracks_.size(); ++i) {
        const bool chosen =
            options_.musicPickAll ||
            std::find(options_.musicPickTracks.begin(), options_.musicPickTracks.end(),
                      static_cast<int>(i) + 1) != options_.musicPickTracks.end();
        if (chosen)
            picked.push_back(musicTracks_[i]);
    }
    if (!options_.musicPickAll && options_.musicPickTracks.empty())
        mediaPickerDidCancel();
    else
        mediaPickerDidPickMediaItems(picked);
}

void AppDelegate::answerScripted() {
    if (window_ || !canvas_)
        return;
    const int shown = canvas_->presentCount();
    if (!alerts_.empty() && shown - alertShownAt_ >= kScriptedAnswerFrames) {
        const AlertBox& box = alerts_.front().box;
        answerAlert(options_.alertAnswer >= 0 ? options_.alertAnswer
                    : box.cancelIndex >= 0    ? box.cancelIndex
                                              : 0);
    }
    if (mediaPickerShown_ && shown - pickerShownAt_ >= kScriptedAnswerFrames)
        answerMediaPicker();
    if (pageKind_ == PageKind::Dashboard && shown - dashboardShownAt_ >= kScriptedAnswerFrames)
        closeDashboard();
}

void AppDelegate::hideMediaPicker() {
    mediaPickerShown_ = false;
    if (pageKind_ == PageKind::Picker) {
        pageKind_ = PageKind::None;
        page_ = HostOverlay::Page();
    }
    if (app_)
        app_->overlayWhilePaused_ = false;
    unpause(false);
    startAnimation();
    reapplyInterfaceOrientation();
}

void AppDelegate::mediaPickerDidPickMediaItems(const std::vector<MusicTrack>& items) {
    hideMediaPicker();
    if (!app_ || !musicLibrary_)
        return;
    app_->themePlayer().switchToIPod();
    musicLibrary_->setQueue(items);
    musicLibrary_->play();
}

void AppDelegate::mediaPickerDidCancel() {
    hideMediaPicker();
}

void AppDelegate::initTimer() {
    step("initTimer");
    animating_ = false;
    displayLinkSupported_ = vosk::displayLinkSupported(options_.device);
    animationFrameInterval_ = static_cast<int>(60.0 / app_->fps_);
    startAnimation();
}

void AppDelegate::startAnimation() {
    if (!app_ || !app_->useDisplayLink_ || animating_)
        return;
    // With or without the display link the desktop counts the same refreshes; before 3.1 the
    // device used a timer of the same period.
    refreshes_ = 0;
    nextRefresh_ = std::chrono::steady_clock::now() + kRefresh;
    animating_ = true;
}

void AppDelegate::stopAnimation() {
    animating_ = false;
}

void AppDelegate::setAnimationFrameInterval(int interval) {
    if (interval < 1)
        return;
    animationFrameInterval_ = interval;
    if (animating_) {
        stopAnimation();
        startAnimation();
    }
}

void AppDelegate::drawView() {
    if (app_)
        app_->tick();
}

Vec2<float> AppDelegate::windowSize() const {
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
        return Vec2<float>(static_cast<float>(w), static_cast<float>(h));
    }
    return canvas_ ? canvas_->size() : Vec2<float>(0, 0);
}

void AppDelegate::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            terminated_ = true;
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // As on the device, touches still down end as cancelled when the application
                // stops being active.
                if (view_)
                    view_->cancelTouches();
                // Two copies on one desktop: the other player's window takes the focus, yet
                // each device of a match stays in front. While a match is held or waited for,
                // the game plays on unfocused.
                focusLossIgnored_ =
                    matchMaker_ && (matchMaker_->hasMatch() || matchMaker_->waiting());
                if (focusLossIgnored_)
                    LogMessage(LOG_DEBUG)
                        << "The window lost the focus; the match keeps it running";
                else
                    applicationWillResignActive();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (!focusLossIgnored_)
                    applicationDidBecomeActive();
                focusLossIgnored_ = false;
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                terminated_ = true;
            }
            return;
        default:
            break;
    }
    // A movie covers the game: its controls take the keys and clicks that would end it, and
    // the game gets no touches under it.
    if (MovieStage::instance().playing()) {
        if (event.type == SDL_KEYDOWN) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER ||
                key == SDLK_SPACE)
                MovieStage::instance().dismiss();
            return;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) {
            MovieStage::instance().dismiss();
            return;
        }
        if (event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP ||
            event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERUP ||
            event.type == SDL_FINGERMOTION)
            return;
    }
    switch (event.type) {
        case SDL_TEXTINPUT:
            TextInputRouter::instance().typeText(event.text.text);
            return;
        case SDL_TEXTEDITING:
            // A composition changes nothing until it is committed as text input.
            return;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE && escapeHostView())
                return;
            if (handleTextEntryKey(event.key.keysym.sym))
                return;
            // The system's music controls: play or pause, and stop.
            if (musicLibrary_ &&
                (event.key.keysym.sym == SDLK_F7 || event.key.keysym.sym == SDLK_AUDIOPLAY)) {
                musicLibrary_->togglePlayPause();
                return;
            }
            if (musicLibrary_ &&
                (event.key.keysym.sym == SDLK_F8 || event.key.keysym.sym == SDLK_AUDIOSTOP)) {
                musicLibrary_->stop();
                return;
            }
            if (view_)
                view_->handleKeyEvent(event);
            return;
        case SDL_KEYUP:
            if (view_)
                view_->handleKeyEvent(event);
            return;
        default:
            if (view_) {
                const Vec2<float> size = windowSize();
                view_->handlePointerEvent(event, size.x, size.y);
            }
            return;
    }
}

bool AppDelegate::escapeHostView() {
    if (!alerts_.empty()) {
        const int cancel = alerts_.front().box.cancelIndex;
        answerAlert(cancel >= 0 ? cancel : 0);
        return true;
    }
    // Every page closes as its CLOSE does; the picker's is its CANCEL.
    if (pageKind_ != PageKind::None) {
        closePage();
        return true;
    }
    if (mediaPickerShown_) {
        mediaPickerDidCancel();
        return true;
    }
    if (matchMaker_ && matchMaker_->waiting()) {
        matchMaker_->cancel();
        return true;
    }
    return false;
}

bool AppDelegate::handleTextEntryKey(SDL_Keycode key) {
    // While a text entry lives it takes the editing keys: Backspace, Return, and Escape for
    // the field's clear button.
    TextInputRouter& router = TextInputRouter::instance();
    if (!router.active())
        return false;
    switch (key) {
        case SDLK_BACKSPACE:
            router.backspace();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            router.pressReturn();
            return true;
        case SDLK_ESCAPE:
            router.clear();
            return true;
        default:
            return false;
    }
}

bool AppDelegate::framesDone() const {
    return options_.frames > 0 && canvas_ && canvas_->presentCount() >= options_.frames;
}

void AppDelegate::runOnce() {
    if (videoStarted_) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handleEvent(event);
    }
    const auto now = std::chrono::steady_clock::now();
    // A movie plays on whether or not the game's frames come from the display refresh, and so
    // does a modal view over the held game.
    const bool refreshing = animating_ || MovieStage::instance().playing() || heldModal();
    if (refreshing && now >= nextRefresh_) {
        ++refreshes_;
        nextRefresh_ += kRefresh;
        // A late pass does not make up the refreshes it missed.
        if (nextRefresh_ < now)
            nextRefresh_ = now + kRefresh;
        if (refreshes_ % animationFrameInterval_ == 0) {
            const double sinceLast =
                hasDrawn_ ? std::chrono::duration<double>(now - lastDraw_).count() : 0.0;
            lastDraw_ = now;
            hasDrawn_ = true;
            drawRefresh(std::min(sinceLast, 0.1));
        }
    }
    pollAccelerometer(std::chrono::duration<double>(now.time_since_epoch()).count());
    runMainThreadWork();
    if (framesDone() || gStopSignal) {
        // Frames the App thread showed since this pass's draw may have made a report due.
        reportMemoryWhenDue();
        terminated_ = true;
    }
    // The game ended itself: its start-up found nothing it could show, and said why.
    if (!terminated_ && app_ && app_->quitting()) {
        terminated_ = true;
        gaveUp_ = true;
    }
    if (terminated_)
        return;
    if (canvas_ && canvas_->presentCount() > 0)
        snd::ensureAudioDevice();
    const auto wake = refreshing ? nextRefresh_ : std::chrono::steady_clock::now() + kRefresh;
    // Queued work wakes the loop early: a frame waiting for the main thread (a report, an
    // alert) is served on this pass's heels, not a display refresh later.
    MainThreadQueue::instance().waitForWork(wake);
}

void AppDelegate::runFrame() {
    drawRefresh(app_ && app_->fps_ > 0 ? 1.0 / app_->fps_ : 1.0 / 60.0);
    runMainThreadWork();
    if (canvas_ && canvas_->presentCount() > 0)
        snd::ensureAudioDevice();
}

void AppDelegate::drawRefresh(double seconds) {
    feedScriptedInput();
    // A movie's clock moves first; the game's frame then carries the movie's picture over its
    // own as it presents.
    MovieStage& stage = MovieStage::instance();
    if (stage.playing())
        stage.refresh(seconds);
    drawView();
    reportMemoryWhenDue();
}

void AppDelegate::reportMemoryWhenDue() {
    const std::vector<int>& due = options_.memoryReportFrames;
    if (!canvas_ || memoryReportsDone_ >= due.size())
        return;
    const int shown = canvas_->presentCount();
    if (due[memoryReportsDone_] > shown)
        return;
    while (memoryReportsDone_ < due.size() && due[memoryReportsDone_] <= shown)
        ++memoryReportsDone_;
    const std::string where = "after " + std::to_string(shown) + " frames";
    printMemoryReport(stdout, where.c_str(), measureMemory());
}

void AppDelegate::runMainThreadWork() {
    MainThreadQueue::instance().drain();
    // The match's sockets, after the queued sends were handed to them, and the FTP server's.
    if (matchMaker_)
        matchMaker_->poll();
    if (ftpServer_)
        ftpServer_->poll();
    if (musicLibrary_)
        musicLibrary_->poll();
    answerScripted();
    refreshOverlay();
}

void AppDelegate::feedScriptedInput() {
    if (!canvas_ || !scripted_.busy() || !(windowPoints_.x > 0) || !(windowPoints_.y > 0))
        return;
    const Vec2<float> size = windowSize();
    const Vec2<float> scale(size.x / windowPoints_.x, size.y / windowPoints_.y);
    for (const SDL_Event& event : scripted_.eventsAfter(canvas_->presentCount(), scale))
        handleEvent(event);
}

int AppDelegate::run() {
    {
        // With a window SDL turns the signals into its quit event.
        std::unique_ptr<StopSignals> signals;
        if (!videoStarted_)
            signals = std::make_unique<StopSignals>();
        while (!terminated_)
            runOnce();
    }
    applicationWillTerminate();
    dealloc();
    // What the App's last frames left for the main thread, and their saves on disk.
    MainThreadQueue::instance().drain();
    SaveWriter::instance().flush();
    if (!options_.picture.empty() && !writePng(options_.picture, lastFrame_))
        return 1;
    return gaveUp_ ? 1 : 0;
}

void AppDelegate::pause(bool pauseTheme) {
    if (!app_)
        return;
    app_->pause();
    if (pauseTheme)
        app_->themePlayer().pause();
}

void AppDelegate::unpause(bool resumeTheme) {
    if (!app_)
        return;
    app_->resume();
    if (resumeTheme)
        app_->themePlayer().resume();
}

void AppDelegate::initNews() {
    Reachability::setMode(options_.networkMode());
    pageFetcher_ = std::make_unique<PageFetcher>(MainThreadQueue::instance());
    NewsDesk& desk = NewsDesk::instance();
    NewsDesk::Hooks hooks;
    hooks.reachable = &Reachability::connectedToNetwork;
    hooks.controlSum = [this] { return app_ ? app_->controlSum() : 0; };
    hooks.setControlSum = [this](int sum) {
        if (app_)
            app_->setControlSum(sum);
    };
    hooks.justBecameActive = [this] { return isAppBeforBecomeActive(); };
    hooks.loadPage = [this](const std::string& url, NewsDesk::PageDone done) {
        if (pageFetcher_)
            pageFetcher_->load(url, std::move(done));
    };
    hooks.confirmOutside = [this](const std::string& url, std::function<void()> open) {
        AlertBox box;
        box.title = "Leave Inkblade?";
        box.message = url;
        box.buttons = {"CANCEL", "OPEN"};
        box.cancelIndex = 0;
        showAlert(box, [open](int chosen) {
            if (chosen == 1 && open)
                open();
        });
    };
    hooks.openOutside = [](const std::string& url) { IPhoneSystem().openUrl(url, false); };
    hooks.openInApplication = [this](const std::string& url) {
        // Asked from the frames, which may run on the App thread.
        MainThreadQueue& queue = MainThreadQueue::instance();
        if (queue.isMainThread()) {
            openPage(url);
            return;
        }
        const std::weak_ptr<int> alive = overlayAlive_;
        queue.post(makeFunction<void()>([this, alive, url] {
                       if (!alive.expired())
                           openPage(url);
                   }),
                   false);
    };
    desk.setHooks(std::move(hooks));
    if (!options_.newsHost.empty()) {
        // The developer's news server: the game asks it for the page and the panel keeps its
        // pages.
        if (auto* game = dynamic_cast<GameApp*>(app_.get())) {
            WebAddresses addresses = game->webAddresses();
            addresses.newsHost = options_.newsHost;
            game->setWebAddresses(addresses);
        }
        LinkSettings links = desk.linkSettings();
        links.newsHost = options_.newsHost.substr(0, options_.newsHost.rfind(':'));
        desk.setLinkSettings(links);
    }
    if (!options_.newsCa.empty()) {
        const std::string ca = options_.newsCa;
        pageFetcher_ = std::make_unique<PageFetcher>(
            MainThreadQueue::instance(),
            [ca](const std::string& url, const std::atomic<bool>& cancel) {
                return PageFetcher::fetchTrusting(url, cancel, ca);
            });
    }
    desk.setWindow(windowPoints_.x, windowPoints_.y, isIpadDisplay());
    forgetStoredNewsPages();
}

void AppDelegate::initOverlay() {
    HostOverlay::Actions actions;
    // The presses reach this delegate on the main thread's queue, which may outlive it.
    const std::weak_ptr<int> alive = overlayAlive_;
    actions.tab = [] {
        if (const std::shared_ptr<News> news = NewsDesk::instance().shown())
            news->move();
    };
    actions.panel = [this, alive] {
        if (alive.expired() || !NewsDesk::instance().shown() || pageKind_ != PageKind::None)
            return;
        // The panel's page, read whole in the game's page view, which follows the panel.
        pageKind_ = PageKind::NewsPage;
        page_ = HostOverlay::Page();
    };
    actions.pageButton = [this, alive](int index) {
        if (!alive.expired())
            pageButton(index);
    };
    actions.pageRow = [this, alive](int index) {
        if (!alive.expired())
            pageRow(index);
    };
    actions.link = [this, alive](const std::string& url, bool inPanel) {
        if (!alive.expired())
            followLink(url, inPanel);
    };
    actions.alertButton = [this, alive](int index) {
        if (!alive.expired())
            answerAlert(index);
    };
    const Rect<float> full(0, 0, static_cast<float>(canvas_->width()),
                           static_cast<float>(canvas_->height()));
    overlay_ = std::make_unique<HostOverlay>(
        full, std::move(actions),
        [](std::function<void()> f) {
            MainThreadQueue::instance().post(makeFunction<void()>(f), false);
        },
        canvas_.get());
    app_->viewStack_.setOverlay(overlay_.get());
    if (gameCenter_)
        gameCenter_->setViewHook([this](bool leaderboard) { showGameCenterView(leaderboard); });
}

void AppDelegate::refreshOverlay() {
    if (!overlay_)
        return;
    HostOverlay::State state;
    HostOverlay::News& panel = state.news;
    panel.windowWidth = windowPoints_.x;
    panel.windowHeight = windowPoints_.y;
    const std::shared_ptr<News> news = NewsDesk::instance().shown();
    if (news) {
        // Offline with no page stored, nothing was loaded: nothing is drawn.
        panel.shown = !news->requested().empty();
        panel.centreX = news->centre().x;
        panel.width = news->shownCentre().x > 0 ? 2 * (windowPoints_.x - news->shownCentre().x)
                                                : windowPoints_.x * News::kWidthShare;
        panel.tab = windowPoints_.y * News::kTabShare;
        panel.tabImage = news->tab().empty() ? "news_tab_normal" : news->tab();
        panel.title = news->title();
        panel.text = news->text();
        panel.links = news->links();
        panel.loading = news->loading();
    }
    if (pageKind_ == PageKind::NewsPage) {
        if (!news) {
            pageKind_ = PageKind::None;
            page_ = HostOverlay::Page();
        } else {
            page_.open = true;
            page_.title = news->title().empty() ? "NEWS" : "NEWS " + news->title();
            page_.caption = news->requested();
            page_.text = news->text();
            page_.links = news->links();
            page_.empty = news->loading() ? "Loading..." : "This page shows no text.";
        }
    }
    state.page = page_;
    if (!alerts_.empty()) {
        const AlertBox& box = alerts_.front().box;
        state.alert = HostOverlay::Alert{true, box.title, box.message, box.buttons};
    }
    if (!(state == overlay_->published()))
        overlay_->publish(state);
}

void AppDelegate::showModal() {
    if (!app_ || modal_ == 1)
        return;
    // The overlay knows it holds the game before the first frame that runs for it alone, which
    // keeps the game's last picture.
    refreshOverlay();
    pause(false);
    // The game's screens are paused; the overlay's frames go on over their picture.
    app_->overlayWhilePaused_ = true;
    modal_ = 1;
}

void AppDelegate::hideModal() {
    if (modal_ != 1)
        return;
    modal_ = -1;
    if (app_)
        app_->overlayWhilePaused_ = false;
    reapplyInterfaceOrientation();
    unpause(false);
}

bool AppDelegate::isModalClose() {
    if (modal_ != -1)
        return false;
    modal_ = 0;
    return true;
}

bool AppDelegate::heldModal() const {
    return app_ && app_->overlayWhilePaused_ && app_->paused();
}

void AppDelegate::openPage(const std::string& url) {
    // The picker holds the game until it is answered.
    if (pageKind_ == PageKind::Picker)
        return;
    closePage();
    pageKind_ = PageKind::Web;
    browserUrl_ = url;
    history_ = {url};
    loadBrowserPage(url);
    showModal();
}

void AppDelegate::loadBrowserPage(const std::string& url) {
    const int request = ++pageRequests_;
    if (pageFetcher_ && browserLoad_)
        pageFetcher_->cancel(browserLoad_);
    browserLoad_ = 0;
    page_ = HostOverlay::Page();
    page_.open = true;
    page_.held = true;
    page_.title = "INKBLADE";
    page_.caption = url;
    setBrowserButtons();
    // Without a network the browser stays open on an empty page, as it does on a page that
    // fails to load; nothing is fetched.
    if (!Reachability::connectedToNetwork() || !pageFetcher_) {
        page_.empty = "No network: the page could not be loaded.";
        LogMessage(LOG_INFO) << "No network: " << url << " could not be loaded";
        return;
    }
    page_.empty = "Loading...";
    LogMessage(LOG_INFO) << "Opening " << url << " in the game's page view";
    const std::weak_ptr<int> alive = overlayAlive_;
    browserLoad_ = pageFetcher_->load(url, [this, alive, request](const NewsDesk::Page& page) {
        if (alive.expired() || request != pageRequests_ || pageKind_ != PageKind::Web)
            return;
        browserLoad_ = 0;
        if (!page.ok) {
            // The browser stays open on the failed page.
            page_.empty = "The page could not be loaded.";
            return;
        }
        page_.title = page.title.empty() ? "INKBLADE" : page.title;
        page_.caption = page.url;
        page_.text = page.text;
        page_.links = page.links;
        page_.empty = "This page shows no text.";
    });
}

void AppDelegate::setBrowserButtons() {
    page_.buttons = {HostOverlay::Button{"BACK", history_.size() > 1},
                     HostOverlay::Button{"CLOSE", true}};
}

void AppDelegate::browserBack() {
    if (pageKind_ != PageKind::Web || history_.size() < 2)
        return;
    history_.pop_back();
    loadBrowserPage(history_.back());
}

void AppDelegate::followLink(const std::string& url, bool inPanel) {
    if (inPanel || pageKind_ == PageKind::NewsPage) {
        if (const std::shared_ptr<News> news = NewsDesk::instance().shown())
            news->followLink(url);
        return;
    }
    if (pageKind_ != PageKind::Web)
        return;
    // The browser's links go by the panel's policy against its first page, network or not.
    NewsDesk& desk = NewsDesk::instance();
    const LinkDecision decision = decideLink(url, browserUrl_, true, desk.linkSettings());
    switch (decision.action) {
        case LinkAction::Load:
            history_.push_back(decision.url);
            loadBrowserPage(decision.url);
            return;
        case LinkAction::OpenOutside:
            if (desk.hooks().confirmOutside)
                desk.hooks().confirmOutside(decision.url, [to = decision.url] {
                    if (const auto& open = NewsDesk::instance().hooks().openOutside)
                        open(to);
                });
            return;
        case LinkAction::Refuse:
            break;
    }
    LogMessage(LOG_WARNING) << "Refused the page's link '" << url << "': " << decision.reason;
}

void AppDelegate::pageButton(int index) {
    switch (pageKind_) {
        case PageKind::Web:
            if (index == 0)
                browserBack();
            else
                closePage();
            return;
        case PageKind::Picker: {
            if (index == 0) {
                mediaPickerDidCancel();
                return;
            }
            std::vector<MusicTrack> picked;
            for (size_t i = 0; i < musicTracks_.size(); ++i) {
                if (index == 1 || (i < pickerTicked_.size() && pickerTicked_[i]))
                    picked.push_back(musicTracks_[i]);
            }
            if (!picked.empty())
                mediaPickerDidPickMediaItems(picked);
            return;
        }
        default:
            closePage();
            return;
    }
}

void AppDelegate::pageRow(int index) {
    if (pageKind_ != PageKind::Picker || index < 0 ||
        static_cast<size_t>(index) >= pickerTicked_.size())
        return;
    pickerTicked_[static_cast<size_t>(index)] = !pickerTicked_[static_cast<size_t>(index)];
    showPickerPage();
}

void AppDelegate::showGameCenterView(bool leaderboard) {
    // The dashboard gives way, and the game with it.
    if (pageKind_ == PageKind::Dashboard)
        closeDashboard();
    pageKind_ = leaderboard ? PageKind::Leaderboard : PageKind::Achievements;
    page_ = leaderboard ? leaderboardPage(*gameCenter_) : achievementsPage(*gameCenter_);
}

void AppDelegate::closePage() {
    const PageKind kind = pageKind_;
    if (kind == PageKind::Picker) {
        mediaPickerDidCancel();
        return;
    }
    if (kind == PageKind::Dashboard) {
        closeDashboard();
        return;
    }
    pageKind_ = PageKind::None;
    page_ = HostOverlay::Page();
    ++pageRequests_;
    if (kind == PageKind::Web) {
        // Closing stops the load.
        if (pageFetcher_ && browserLoad_)
            pageFetcher_->cancel(browserLoad_);
        browserLoad_ = 0;
        history_.clear();
        browserUrl_.clear();
        hideModal();
        return;
    }
    if (!gameCenter_)
        return;
    if (kind == PageKind::Leaderboard)
        gameCenter_->leaderboardViewControllerDidFinish();
    else if (kind == PageKind::Achievements)
        gameCenter_->achievementViewControllerDidFinish();
}

void AppDelegate::forgetStoredNewsPages() {
    if (!Reachability::connectedToNetwork())
        return;
    UserDefaults& defaults = NewsDesk::instance().defaults();
    defaults.remove(News::kNewsUrlKey);
    defaults.remove(News::kOneTimeNewsUrlKey);
    defaults.synchronize();
}

void AppDelegate::applicationWillResignActive() {
    // A backgrounded app may be killed without another pass of the main loop.
    if (gameCenter_)
        gameCenter_->writeRecord();
    forgetStoredNewsPages();
    pause(true);
    stopAnimation();
    beginInterruption();
    becomeActive_ = false;
}

void AppDelegate::applicationDidBecomeActive() {
    // The sound's context is current again before any player resumes: without it OpenAL
    // reaches no source, and a player would lose a source that plays on.
    if (app_)
        endInterruption();
    // A modal view keeps the game held under it: only its theme comes back.
    if (heldModal())
        app_->themePlayer().resume();
    else
        unpause(true);
    startAnimation();
    if (app_)
        app_->themePlayer().resume();
    initFtpServer();
    becomeActive_ = true;
}

void AppDelegate::applicationWillTerminate() {
    if (gameCenter_)
        gameCenter_->writeRecord();
    destroyFtpServer();
    stopAnimation();
    if (social_)
        social_->applicationWillTerminate();
    if (app_)
        app_->quit();
}

void AppDelegate::initFtpServer() {
    if (options_.ftpPort < 0 || (ftpServer_ && ftpServer_->running()))
        return;
    IPhoneFileSystem& files = *IPhoneFileSystem::instance();
    FtpServer::Settings settings;
    settings.port = static_cast<uint16_t>(options_.ftpPort);
    settings.root = options_.ftpRoot.empty() ? files.documentsDirectory() : options_.ftpRoot;
    settings.credential = ftpCredentialFromSettings();
    if (files.resourceExists("ftp_commands", "plist"))
        settings.commandTable = files.resourcePath("ftp_commands", "plist");
    ftpServer_ = std::make_unique<FtpServer>(io_, std::move(settings));
    if (!ftpServer_->start())
        ftpServer_.reset();
}

void AppDelegate::destroyFtpServer() {
    ftpServer_.reset();
}

std::string AppDelegate::ftpServerAddress() const {
    return ftpServer_ ? ftpServer_->address() : std::string();
}

bool AppDelegate::isAppBeforBecomeActive() {
    const bool answer = becomeActive_;
    becomeActive_ = false;
    return answer;
}

void AppDelegate::beginInterruption() {
    ++interruptionsBegun_;
    beginInterruption_ = true;
    // A device opened after this would be current during the interruption.
    snd::ensureAudioDevice();
    if (audio_)
        audio_->detach();
    LogMessage(LOG_DEBUG) << "beginSoundInterruption";
}

void AppDelegate::endInterruption() {
    ++interruptionsEnded_;
    if (beginInterruption_) {
        beginInterruption_ = false;
        if (audio_)
            audio_->attach();
    }
    LogMessage(LOG_DEBUG) << "endInterruption";
}

void AppDelegate::handleDeviceOrientationDidChange(int orientation) {
    // Portrait, upside down, face up or down and unknown leave the landscape game alone. On the
    // device the root view turns half round between the two landscape orientations so that
    // the picture stays upright in the player's hands; a desktop's screen does not turn, so
    // the window keeps its picture and only the root controller's geometry is noted.
    if (orientation != kLandscapeRight && orientation != kLandscapeLeft)
        return;
    applyInterfaceOrientation(controller_, orientation, false, isIpadDisplay());
    if (orientation != orientation_ && social_)
        social_->orientationChanged(orientation);
    orientation_ = orientation;
}

void AppDelegate::vibrate() const {
    if (deviceType_ != kPhone)
        return;
    if (!controllers_ || !controllers_->rumble(kVibrationMilliseconds))
        LogMessage(LOG_DEBUG) << "Nothing to vibrate: no game controller that rumbles";
}

void AppDelegate::pollAccelerometer(double now) {
    if (!eventQueue_ || !controllers_)
        return;
    const float interval = eventQueue_->accelerometerInterval();
    if (!std::isfinite(interval)) {
        nextAccelerometerSample_ = 0;
        return;
    }
    if (now < nextAccelerometerSample_)
        return;
    // The phone delivers no faster than about a hundred samples a second.
    nextAccelerometerSample_ = now + std::max(static_cast<double>(interval), 0.01);
    float a[3] = {};
    if (!controllers_->readAcceleration(a)) {
        if (!noAccelerometerSaid_)
            LogMessage(LOG_DEBUG) << "No accelerometer: no sensor or game controller measures one";
        noAccelerometerSaid_ = true;
        return;
    }
    eventQueue_->pushAcceleration(now, a[0], a[1], a[2]);
}

void AppDelegate::dealloc() {
    if (deallocated_)
        return;
    deallocated_ = true;
    // A device not opened yet stays closed: nothing plays any more.
    snd::openAudioDeviceLater(nullptr);
    view_.reset();
    // The App thread's last frames may wait for the main thread (a save's reports): they are
    // served until the thread has ended.
    if (app_) {
        app_->stop(makeFunction<void()>([] {
            MainThreadQueue& queue = MainThreadQueue::instance();
            queue.waitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
            queue.drain();
        }));
    }
    // Nothing reaches the App or this delegate once they are going: bridge calls still queued
    // are dropped, the match's sockets close.
    setBridgeTarget(nullptr);
    social_.reset();
    matchMaker_.reset();
    setMatchmakingState(GameBridge::MATCHMAKING_ENDED);
    ftpServer_.reset();
    gameCenter_.reset();
    overlayAlive_.reset();
    if (app_) {
        // The App thread ended before the game's part of the App is destroyed; the canvas's
        // context is current here afterwards. The overlay goes with the game's screens.
        app_->viewStack_.setOverlay(nullptr);
        overlay_.reset();
        app_.reset();
        canvas_->makeCurrent();
        // Read back only for a picture asked for: it waits for the rasteriser and copies the
        // whole screen, on every program's way out.
        if (!options_.picture.empty()) {
            canvas_->bindFramebuffer();
            lastFrame_ = captureScreen(*canvas_);
        }
    }
    // The last frame keeps a movie still playing; the movie's caller is let go now.
    stopMovies();
    // The panel's hooks reach this delegate; fetches still running are cancelled.
    NewsDesk::instance().reset();
    pageFetcher_.reset();
    eventQueue_.reset();
    window_ = nullptr;
    MovieStage::instance().setCanvas(nullptr);
    canvas_.reset();
    destroyThemePlayer();
    audio_.reset();
    controllers_.reset();
    if (videoStarted_) {
        TextInputRouter::instance().setActivityHook(nullptr);
        SDL_Quit();
        videoStarted_ = false;
    }
}

}  // namespace vosk
