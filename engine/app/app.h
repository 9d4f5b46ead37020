#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/view_stack.h"
#include "engine/core/config.h"
#include "engine/core/display_type.h"
#include "engine/core/function.h"
#include "engine/core/platform_factory.h"
#include "engine/core/rgba.h"
#include "engine/render/engine.h"
#include "engine/scene/manager.h"
#include "engine/sound/theme_player.h"

namespace vosk {

class EventQueue;
class GLCanvas;

// The frames per second the frame timer starts pacing to; only a positive finite number is
// taken. The loading thread may read the configuration file while the App thread starts a
// loop with the limit, so the value is held atomically.
class FpsLimitField : public ConfigFieldBase {
  public:
    explicit FpsLimitField(Config& owner);
    void write(std::ostream& out) const override;
    std::string read(std::istream& in) override;

    float value() const { return value_.load(); }
    void setValue(float value) { value_.store(value); }

  private:
    std::atomic<float> value_;
};

// The frame-rate configuration "fps"; the engine's configuration file may set its "limit".
class FpsCfg : public Config {
  public:
    FpsCfg();

    FpsLimitField limit;
};

// The one application object. It owns the view stack, the render engine, the music player and
// the App thread, and runs fixed-step frames: on the App thread first, and on devices that
// drive frames from the display refresh on the caller of tick after a one-way hand-over. The
// game derives its application class from it and registers a factory for it.
//
// Threads: pause, resume and quit may come from the platform's main thread while the App
// thread runs frames. They never wait for a frame: they leave a request that whichever thread
// runs frames carries out before its next frame (at once when that is the caller).
class App {
  public:
    using Call = Function<void(ViewStack&)>;
    using Factory = App* (*)(EventQueue* queue, GLCanvas* canvas);

    // Stores the factory that create calls; returns true (for a static flag).
    static bool registerFactory(Factory factory);
    // The game's App over the queue and canvas; neither is owned by it. A factory must have
    // been registered. The canvas's context is current on the calling thread.
    static std::unique_ptr<App> create(EventQueue* queue, GLCanvas* canvas);
    // The running App: null until the App thread starts, and again once it is destroyed.
    static App* instance();
    // For hosts that run frames without starting the App thread (tools and tests).
    static void setInstance(App* app);

    App(EventQueue* queue, GLCanvas* canvas);
    // Joins the App thread (asking it to stop), then destroys the views still on the stack.
    virtual ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    virtual std::string appName() = 0;
    // Suspends frames; the views are paused and every touch cancelled.
    virtual void pause();
    virtual void resume();
    // Hands displayType_ to the resource manager, lets go of the canvas's context on the
    // calling thread and starts the App thread, which makes it current.
    virtual void start();
    // Tells every view, then ends the App loop at its next pass.
    virtual bool quit();
    // Ends the App thread and waits for it. The owner calls it before destroying the App: the
    // thread runs the derived class's virtual operations, so it must be gone before the
    // derived part is. The destructor calls it too, for an App that was never derived.
    void stop();
    // The same, calling serve until the App thread has ended: its last frames may wait for
    // the caller's thread (calls handed to the main thread), which must go on serving them.
    void stop(const Function<void()>& serve);
    virtual void setMusicVolume(float volume);
    virtual void setSoundVolume(float volume);
    virtual void challengeLaunched(int challengerId);
    virtual void challengesSent();
    virtual void setControlSum(int sum);
    virtual int controlSum();
    // button: -1 cancel, 0 and 1 the other buttons.
    virtual void popUpButton(int alertId, int button);
    virtual void beforeLoadConfig();
    virtual void createFirstViews(ViewStack& stack) = 0;
    virtual void frame(float dt);
    // The texts are valid during the call only.
    virtual void setPlayerNames(const char* local, const char* opponent) = 0;
    virtual bool isMultiplayer() = 0;
    virtual bool isHost() = 0;
    virtual bool isGuest() = 0;
    virtual void startMultiplayer(bool host) = 0;
    virtual void receiveMessage(const uint8_t* bytes, int length) = 0;

    // Keeps a copy of call to run on the view stack once every view has finished its
    // transition; false (and nothing kept) while another call is pending.
    bool post(const Call& call);
    // The display-refresh entry: one frame on the calling thread once frames are handed over.
    void tick();
    // Reads the engine's configuration file, resource "conf" of type "xml", when there is one.
    void loadConfig();
    // The App loop, until quit or an empty stack with no call pending; runs on the App thread.
    void run();
    void forgetView(View* view);

    bool paused() const { return paused_; }
    bool quitting() const { return quit_; }
    bool callPending() const { return callPending_; }
    int frameCount() const { return frameCount_; }
    int measuredFps() const { return measuredFps_; }
    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }
    ThemePlayer& themePlayer() { return themePlayer_; }
    FpsCfg& fpsCfg() { return fpsCfg_; }

    // Set by the platform layer before start.
    float fps_ = 30;
    bool useDisplayLink_ = false;
    // While set, a paused App still runs frames for the view stack's overlay (the platform's
    // modal views over the held game): the overlay alone takes input, moves and is drawn; the
    // paused views stay as they are. Set and cleared by the platform around its modal views.
    std::atomic<bool> overlayWhilePaused_{false};
    // Set by the game's createFirstViews when useDisplayLink_ is set; nothing clears it.
    std::atomic<bool> handOverRequested_{false};
    // Set by the App thread after the frame that follows the request.
    std::atomic<bool> handedOver_{false};
    // kNormalDisplay, kHighResolutionDisplay or kTabletDisplay.
    int displayType_ = kNormalDisplay;
    // Whether the game-centre service can be used; set by the platform layer before start.
    bool gameCenterAvailable_ = false;
    ViewStack viewStack_;
    GLCanvas* canvas_;
    vre::Engine engine_;
    // The resource manager; start hands it displayType_ for pack lookup.
    std::unique_ptr<res::Manager> resources_;
    Rgba spriteColour_{0, 0, 0, 255};
    // While set, sprites take spriteColour_.
    bool overrideSpriteColour_ = false;

  private:
    enum PauseRequest { NO_REQUEST, PAUSE_REQUEST, RESUME_REQUEST };

    static int threadBody(void* app);
    int threadMain();
    bool loopEnds() const;
    bool transitionViews(float dt);
    void updateViews(float dt);
    // A frame of a paused App for its overlay (overlayWhilePaused_).
    void overlayFrame(float dt);
    // Carries out pause, resume and quit requests; the caller holds mutex_ and runs frames.
    void serviceRequests();
    // Services at once when frames run on the calling thread or on no thread at all.
    void serviceIfFramesHere();

    int frameCount_ = 0;
    bool callPending_ = false;
    Call call_;
    ThemePlayer themePlayer_;
    std::unique_ptr<Thread> thread_;
    std::unique_ptr<Mutex> mutex_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> quit_{false};
    FpsCfg fpsCfg_;
    float musicVolume_ = 0.7f;
    float soundVolume_ = 0.7f;
    std::atomic<int> measuredFps_{0};

    std::atomic<int> pauseRequest_{NO_REQUEST};
    std::atomic<bool> quitRequested_{false};
    std::atomic<bool> appThreadRunning_{false};
    // Set as the App thread's body returns.
    std::atomic<bool> appThreadEnded_{false};
    // Whether the stack was empty after the last frame run by tick; the App thread watches it
    // once frames are handed over, since the stack itself then belongs to the tick thread.
    std::atomic<bool> tickStackEmpty_{false};
    bool started_ = false;
    // Touched only by the thread that calls tick.
    bool tickHasContext_ = false;
};

}  // namespace vosk
