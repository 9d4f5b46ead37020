#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/platform_factory.h"
#include "engine/core/rect.h"
#include "engine/scene/preload_list.h"
#include "engine/sound/remote.h"
#include "game/app/game_records.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/screen_factory.h"
#include "game/app/two_player_state.h"
#include "game/app/web_addresses.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"

namespace vosk {

namespace snd {
class Buffer;
class Manager;
}  // namespace snd

class TwoPlayerLink;

// The game's application object: one fixed-size block on the heap holding everything that
// lives longer than a screen (profile, effect sounds, resources kept for the level, the
// two-player buffers, the tables read at start-up, the upgrade prices and the configuration
// records). Screens are handed it in their arguments (ScreenArgs::game) and levels when they
// are made; the world reaches what it uses through worldContext(). instance() is for the
// program's set-up, the tests and the App's own code.
//
// Screens change through the post operations only: each binds one of the open*/run* members
// below and hands it to the App's single pending call, which runs at the start of a later
// frame. A post made while another call is pending is dropped.
//
// Threads: frames (and so every posted member) run on the App thread, or on the main thread
// after the hand-over; the loading thread runs initGame once during start-up. The platform's
// callbacks (challengeLaunched, setControlSum, popUpButton, setPlayerNames, startMultiplayer,
// receiveMessage) may come from any thread: they are queued in an inbox that the next frame
// empties before anything else, so they never race the frame's own state.
//
// The two-player state is the TwoPlayerState part; its messages are read and written by the
// TwoPlayerLink this object owns.
class GameApp : public App, public TwoPlayerState {
  public:
    // playSound starts nothing while more players than this are held.
    static constexpr int kMaxSoundPlayers = 10;

    // The application factory: a new GameApp over the queue and canvas (neither owned).
    static GameApp* create(EventQueue* queue, GLCanvas* canvas);
    // The running App as a GameApp.
    static GameApp* instance() { return static_cast<GameApp*>(App::instance()); }

    // Ends the App thread first (it runs this object's operations), then tears down in the
    // reverse order of construction.
    ~GameApp() override;

    // The App's operations.
    std::string appName() override;
    void setSoundVolume(float volume) override;
    void challengeLaunched(int challengerId) override;
    void challengesSent() override;
    void setControlSum(int sum) override;
    int controlSum() override;
    void popUpButton(int alertId, int button) override;
    void createFirstViews(ViewStack& views) override;
    // Empties the inbox of platform callbacks, then runs the App's frame.
    void frame(float dt) override;
    void setPlayerNames(const char* own, const char* opponent) override;
    bool isMultiplayer() override;
    bool isHost() override;
    bool isGuest() override;
    void startMultiplayer(bool host) override;
    void receiveMessage(const uint8_t* bytes, int length) override;
    virtual void clearMultiplayerActive();
    virtual void clearRemoteInput();
    virtual RemoteInput takeRemoteInput();
    // The two-player senders (see TwoPlayerLink): the host level's world state each frame, the
    // revive buttons, the screens that leave the match and the end of a two-player level.
    void sendWorldState();
    void requestRevive();
    void leaveMultiplayer();
    void endMultiplayerLevel();
    // Hands a message to the other device of the match through the sender hook; without one
    // (no match transport) the message goes nowhere.
    void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable);
    using MultiplayerSender =
        std::function<void(const uint8_t* bytes, int length, bool unreliable)>;
    void setMultiplayerSender(MultiplayerSender sender);

    // Accessors and services.
    // The mode slot 0 to 9 of the profile's mode and difficulty; -1 in challenge mode.
    int modeSlot() const;
    // XP price of the next health, stamina or power level; 0 when there is none.
    static int healthLevelCost();
    static int staminaLevelCost();
    static int powerLevelCost(int power);
    // {0, 0, width, height} of the App's canvas.
    static Rect<float> screenRect();
    void preload(res::Id id, bool load);
    void pruneSounds();
    void stopAllSounds();
    // An empty handle, starting nothing, while more than kMaxSoundPlayers players are held.
    snd::Remote playSound(std::shared_ptr<snd::Buffer> buffer, bool loop, bool start);
    snd::Remote playClickSound();
    // Turns every backslash-n pair into a line feed, in place; returns a copy.
    static std::string unescapeNewlines(std::string& text);
    // The news panel and the rating prompt, asked for by the main menu. showNews shows the news
    // page (kind 0) through the system services when the network is reachable and a news host
    // is set, else forgets any earlier panel; closeNews asks a shown panel to close.
    // checkRatePrompt raises alert 666 once for every 1800 s of play until the player rates.
    // A hook set for one of them runs in its place (screen tests note the calls).
    void closeNews();
    void showNews();
    void checkRatePrompt();
    static constexpr int kRateAlertId = 666;
    static constexpr float kRatePromptSeconds = 1800.0f;
    // settings.lastRatedVersion once the player chose to rate, compared as a float.
    static constexpr float kRatedVersion = 1.1f;
    // The hosts of the news and rating pages (the build's settings by default).
    void setWebAddresses(WebAddresses addresses) { webAddresses_ = std::move(addresses); }
    const WebAddresses& webAddresses() const { return webAddresses_; }
    struct NewsHooks {
        std::function<void()> showNews;
        std::function<void()> closeNews;
        std::function<void()> checkRatePrompt;
    };
    void setNewsHooks(NewsHooks hooks);

    // Start-up: the work of the loading thread.
    void initGame();
    // Reads the game's configuration files and tables.
    void loadGameData();
    // The table readers loadGameData runs, each on the bundle's "<name>.csv". An arena reader
    // replaces the table of one mode slot.
    void readStoryArenas(int slot, const std::string& name);
    void readHardcoreArenas(int slot, const std::string& name);
    void readTowerArenas(int slot, const std::string& name);
    void readWavesArenas(int slot, const std::string& name);
    void readMultiplayerArenas(int slot, const std::string& name);
    // Ends by letting the profile unlock the challenges the story allows.
    void readChallenges(const std::string& name);
    void readCombos();
    void readDojoPrices();
    // An opening view's step that does nothing.
    static void noStep();

    // Makes a screen of this game over the whole canvas (the arguments' game and rectangle are
    // filled in), through the screen factory.
    std::unique_ptr<View> makeScreen(ScreenKind kind, ScreenArgs args = {});

    // Post operations: each posts the member named after it.
    void postStartLevel(int level);
    void postMainMenu();
    void postQuestMenu();
    void postChallengeSelect();
    void postPauseMenu();
    void postPowerGestureView();
    void postUpgradeHint();
    void postLevelComplete();
    void postResultScreen(bool success);
    // In quest mode only.
    void postChapterSummary(int chapter);
    // Once per picture 0 to 5: its power slot's flag marks it shown.
    void postChapterPicture(int picture);
    void postExtrasPanel(float x, float y);
    void postStoryEvent(int event, float value);
    void postCutscene(int folder, int part, int nextFolder, int nextPart, int next);
    void postStoryStep(int folder, int part, int next);
    void postCloseOverlay();
    void postPopView();
    void postEndMultiplayerSession();
    void postCoopResult();
    void postTwoPlayerLevelResult();
    void postCompetitiveResult();

    // Posted members: each runs at the start of a frame with the view stack.
    void popView(ViewStack& views);
    void closeOverlay(ViewStack& views);
    void openMainMenu(ViewStack& views);
    void openQuestMenu(ViewStack& views);
    void openChallengeSelect(ViewStack& views);
    void openPauseMenu(ViewStack& views);
    void openPowerGestureView(ViewStack& views);
    void openUpgradeHint(ViewStack& views);
    void openLevelComplete(ViewStack& views);
    void openExtrasPanel(ViewStack& views, float x, float y);
    void openChapterPicture(ViewStack& views, int picture);
    void openChapterSummary(ViewStack& views, int chapter);
    void openCoopResult(ViewStack& views);
    void openTwoPlayerLevelResult(ViewStack& views);
    void openCompetitiveResult(ViewStack& views);
    void openResultScreen(ViewStack& views, bool success);
    void endMultiplayerSession(ViewStack& views);
    void openStoryEvent(ViewStack& views, int event, float value);
    void openCutscene(ViewStack& views, int folder, int part, int nextFolder, int nextPart,
                      int next);
    void runStoryStep(ViewStack& views, int folder, int part, int next);
    void startLevel(ViewStack& views, int level);
    void launchChallenge(ViewStack& views, int challengerId);
    // Pops and deletes every view, then lets go of the level's preloaded resources.
    void clearViews(ViewStack& views);

    // Runs the platform callbacks queued so far, in arrival order. The frame calls it.
    void drainInbox();

    // Seams.
    // Every screen is made through this factory; the default makes the program's screens.
    void setScreenFactory(std::unique_ptr<ScreenFactory> factory);
    ScreenFactory& screenFactory() { return *screens_; }
    // Replaces the reading of the game data at start-up (empty: the real loader).
    void setGameDataLoader(std::function<void()> loader);

    // Hands the profile over for another one (tests that run two sides of a match on this one
    // application swap each side's in around its frames); returns the one held until now.
    std::unique_ptr<Profile> swapProfile(std::unique_ptr<Profile> other);

    Profile& profile() { return *profile_; }
    // The tables loadGameData reads at start-up; the world reads them through its context.
    GameTables& tables() { return tables_; }
    const GameTables& tables() const { return tables_; }
    // The context every world is built on: this application's profile, configuration records,
    // tables, two-player state, sounds, clock and screen, and the event list its levels drain.
    WorldContext& worldContext() { return *worldContext_; }
    snd::Manager& soundManager() { return *soundManager_; }
    res::PreloadList& preloadList() { return preloadList_; }
    const std::string& playerName() const { return playerName_; }
    const std::string& opponentName() const { return opponentName_; }

  private:
    class LinkGame;
    class Sounds;

    GameApp(EventQueue* queue, GLCanvas* canvas);

    // Queues a platform callback for the next frame.
    void deliver(std::function<void()> call);
    void pushScreen(ViewStack& views, ScreenKind kind, ScreenArgs args = {});
    // Posts a member with bound arguments; after it has run, an empty stack with nothing
    // pending gets the main menu. Every screen change goes through it.
    template <typename... Args, typename... Bound>
    bool postMember(void (GameApp::*member)(ViewStack&, Args...), Bound... bound);
    void ensureScreen(ViewStack& views);
    // A two-player level's result must not be lost to a press pending in the frame its end
    // arrives: a refused result is owed and posted again each frame until it is taken. Leaving
    // for another screen (the views cleared) drops it.
    void postTwoPlayerResult(void (GameApp::*open)(ViewStack&));
    // So is a match's level, which the other device starts as well.
    void postMatchLevel(int level);
    void retryOwedPosts();
    // The platform's two-player calls, taken from the inbox at the start of a frame.
    void beginMultiplayer(bool host);
    void handleMessage(const std::vector<uint8_t>& message);
    // The player's answer to the rating prompt, on the frame.
    void answerRatePrompt(int button);
    void openRatingPage();
    // The size of the canvas.
    float width() const;
    float height() const;

    std::string playerName_;
    std::string opponentName_;
    std::unique_ptr<Profile> profile_;
    GameTables tables_;
    std::unique_ptr<System> system_;
    std::unique_ptr<snd::Manager> soundManager_;
    res::PreloadList preloadList_;

  public:
    // ---- Configuration records ----
    // The object owning the 69 configuration records (game/config) is the last member but the
    // world's context over it: it is constructed at step 7 of the constructor, in the records'
    // fixed order, and destroyed right after that context.
    const GameConfigs& configs() const { return *configs_; }

  private:
    // Not part of the game's state: the seams, and the inbox of platform callbacks.
    std::unique_ptr<ScreenFactory> screens_;
    std::function<void()> gameDataLoader_;
    NewsHooks newsHooks_;
    WebAddresses webAddresses_ = WebAddresses::fromBuild();
    std::unique_ptr<Mutex> inboxMutex_;
    std::vector<std::function<void()>> inbox_;
    // While the opening views run, the loading thread is still writing the game's data: the
    // inbox waits (a match's start, say, would find the arena tables empty). Frames thread only.
    bool loadingData_ = false;
    // controlSum answers at once, from any thread: the latest sum stored or queued.
    std::atomic<int> controlSumAnswer_{0};
    MultiplayerSender multiplayerSender_;
    std::unique_ptr<LinkGame> linkGame_;
    std::unique_ptr<TwoPlayerLink> link_;
    void (GameApp::*owedResult_)(ViewStack&) = nullptr;
    int owedLevel_ = -1;

    std::unique_ptr<GameConfigs> configs_;
    // Made last, over the parts above; nothing of the world outlives the application.
    std::unique_ptr<Sounds> worldSound_;
    WorldEvents worldEvents_;
    std::unique_ptr<WorldContext> worldContext_;
};

// A posted member followed by the check that the game still has a screen to show.
template <typename Inner>
class GuardedCall : public Functor<void(ViewStack&)> {
  public:
    GuardedCall(GameApp* app, void (GameApp::*after)(ViewStack&), const Inner& inner)
        : app_(app), after_(after), inner_(inner) {}

    GuardedCall* clone() const override { return new GuardedCall(*this); }
    void call(ViewStack& views) override {
        inner_.call(views);
        (app_->*after_)(views);
    }

  private:
    GameApp* app_;
    void (GameApp::*after_)(ViewStack&);
    Inner inner_;
};

template <typename... Args, typename... Bound>
bool GameApp::postMember(void (GameApp::*member)(ViewStack&, Args...), Bound... bound) {
    using Member = void (GameApp::*)(ViewStack&, Args...);
    using Inner = MemberFunctor<void(ViewStack&), GameApp, Member, Args...>;
    const Call call(new GuardedCall<Inner>(this, &GameApp::ensureScreen,
                                           Inner(member, this, static_cast<Args>(bound)...)));
    // Refused while another call is pending: the first post wins and this one is lost.
    return post(call);
}

}  // namespace vosk
