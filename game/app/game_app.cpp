#include "game/app/game_app.h"

#include <cstring>
#include <utility>

#include "engine/core/log_message.h"
#include "engine/render/gl_canvas.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/ustring.h"
#include "engine/sound/manager.h"
#include "game/app/game_random.h"
#include "game/app/social_bridge.h"
#include "game/app/two_player_link.h"
#include "game/config/pack_numbers.h"

namespace vosk {

namespace {
// The buttons' click.
constexpr res::Id kClickSound(pack::kInterfaceSoundFolder, pack::kButtonClick);

// The screens of an application that was given no screen factory: each screen asked for is an
// empty view, and the first of each kind says what is missing.
class NoScreens : public ScreenFactory {
  public:
    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
        const auto bit = uint64_t(1) << static_cast<int>(kind);
        if (!(told_ & bit)) {
            told_ |= bit;
            LogMessage(LOG_ERROR) << "No screen factory is installed: " << screenKindName(kind)
                                  << " is an empty view";
        }
        return std::make_unique<View>(args.rect, nullptr, true, true);
    }

  private:
    uint64_t told_ = 0;
};

}  // namespace

// What the two-player link reaches of the game: the profile, the arena tables, the sender hook
// and the screen changes.
class GameApp::LinkGame : public TwoPlayerLink::Game {
  public:
    explicit LinkGame(GameApp& app) : app_(app) {}

    Profile& profile() override { return app_.profile(); }
    ArenaTable* arenaTables() override { return app_.tables().arenaTables; }
    GameRandom& random() override { return app_.worldContext().random(); }
    void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) override {
        app_.sendMultiplayerData(bytes, length, unreliable);
    }
    void postStartLevel(int level) override { app_.postMatchLevel(level); }
    void postEndMultiplayerSession() override { app_.postEndMultiplayerSession(); }
    void postCoopResult() override { app_.postCoopResult(); }
    void postTwoPlayerLevelResult() override { app_.postTwoPlayerLevelResult(); }
    void postCompetitiveResult() override { app_.postCompetitiveResult(); }

  private:
    GameApp& app_;
};

GameApp* GameApp::create(EventQueue* queue, GLCanvas* canvas) {
    return new GameApp(queue, canvas);
}

// The members' initialisers give the zeroed tables, empty names and strings, the empty preload
// list and the cleared input (steps 2, 4, 5 and 6); the body runs the other steps in order.
// The world's sounds, played through this application's sound manager and theme player.
class GameApp::Sounds : public WorldSound {
  public:
    explicit Sounds(GameApp& app) : app_(app) {}
    void playCue(res::Id id) override { app_.playSound(res::getFile(id), false, true); }
    snd::Remote play(res::Id id, bool loop, bool start) override {
        return app_.playSound(res::getFile(id), loop, start);
    }
    void preload(res::Id id) override { app_.preload(id, true); }
    void setTheme(res::Id id) override { app_.themePlayer().setTheme(id); }

  private:
    GameApp& app_;
};

GameApp::GameApp(EventQueue* queue, GLCanvas* canvas)
    : App(queue, canvas),
      screens_(std::make_unique<NoScreens>()),
      inboxMutex_(PlatformFactory::createMutex()),
      linkGame_(std::make_unique<LinkGame>(*this)),
      link_(std::make_unique<TwoPlayerLink>(*this, *linkGame_)) {
    // 3. The platform's system services.
    if (PlatformFactory::createSystem)
        system_.reset(PlatformFactory::createSystem());
    // 7. The configuration records, in their fixed order.
    configs_ = std::make_unique<GameConfigs>();
    // 8.
    if (system_)
        system_->forgetNews();
    // 9.
    soundManager_ = std::make_unique<snd::Manager>(soundVolume());
    // 10. Loads the save file.
    profile_ = std::make_unique<Profile>();
    profile_->useGame(&tables_, this);
    profile_->reportHook = sendProgressReports;
    controlSumAnswer_ = profile_->settings.controlSum;
    // 11.
    App::setMusicVolume(profile_->settings.musicVolume);
    App::setSoundVolume(profile_->settings.soundVolume);
    soundManager_->setVolume(profile_->settings.soundVolume);
    // 12.
    multiplayerActive_ = false;
    worldSound_ = std::make_unique<Sounds>(*this);
    worldContext_ = std::make_unique<WorldContext>(
        profile_, *configs_, tables_, *this, *worldSound_, worldEvents_,
        WorldScreen{fps_, displayType_, spriteColour_, overrideSpriteColour_, canvas_},
        processRandom());
}

GameApp::~GameApp() {
    stop();
    // The screens go while the game is whole: a game screen stops its sounds and the main menu
    // closes the news as they go.
    while (viewStack_.pop()) {
    }
}

std::string GameApp::appName() {
    return "Vosk Game";
}

void GameApp::setSoundVolume(float volume) {
    App::setSoundVolume(volume);
    soundManager_->setVolume(volume);
}

void GameApp::challengesSent() {}

void GameApp::setControlSum(int sum) {
    controlSumAnswer_ = sum;
    deliver([this, sum] {
        profile_->settings.controlSum = sum;
        profile_->save();
    });
}

int GameApp::controlSum() {
    return controlSumAnswer_;
}

void GameApp::popUpButton(int alertId, int button) {
    LogMessage(LOG_ERROR) << "popUpButton: id:" << alertId << " _buttonId: " << button;
    // The profile belongs to the frame: the answer is carried out there.
    if (alertId == kRateAlertId)
        deliver([this, button] { answerRatePrompt(button); });
}

void GameApp::answerRatePrompt(int button) {
    if (button == 0) {
        profile_->settings.lastRatedVersion = kRatedVersion;
        profile_->save();
        openRatingPage();
    } else if (button == 1 || button == -1) {
        profile_->save();
    }
}

void GameApp::openRatingPage() {
    const std::string address = webAddresses_.rating();
    if (address.empty()) {
        LogMessage(LOG_WARNING) << "No rating page: the build set no rating host";
        return;
    }
    if (!PlatformFactory::createSystem)
        return;
    // Outside the game: the platform hands the address to the browser.
    const std::unique_ptr<System> system(PlatformFactory::createSystem());
    if (system)
        system->openUrl(address, false);
}

void GameApp::frame(float dt) {
    // Frames move to the main thread at the hand-over: the queue follows whichever runs them.
    enterFrame();
    if (!loadingData_)
        drainInbox();
    retryOwedPosts();
    App::frame(dt);
    leaveFrame();
}

void GameApp::setPlayerNames(const char* own, const char* opponent) {
    // The texts live only during the call.
    std::string ownName = own ? own : "PLAYER";
    std::string opponentName = opponent ? opponent : "OPPONENT";
    deliver([this, ownName = std::move(ownName), opponentName = std::move(opponentName)] {
        playerName_ = ownName;
        opponentName_ = opponentName;
    });
}

bool GameApp::isMultiplayer() {
    return multiplayerActive_;
}

bool GameApp::isHost() {
    return host_ && isMultiplayer();
}

bool GameApp::isGuest() {
    return !host_ && isMultiplayer();
}

void GameApp::startMultiplayer(bool host) {
    deliver([this, host] { beginMultiplayer(host); });
}

void GameApp::receiveMessage(const uint8_t* bytes, int length) {
    // The bytes are valid during the call only. One of a size no message has is not copied:
    // the link drops it when its turn comes.
    std::vector<uint8_t> message;
    const bool sized = bytes != nullptr && length > 0 && length <= kMaxMessage;
    if (sized)
        message.assign(bytes, bytes + length);
    deliver([this, message = std::move(message), length, sized] {
        if (sized)
            handleMessage(message);
        else
            link_->receiveMessage(nullptr, length);
    });
}

void GameApp::beginMultiplayer(bool host) {
    link_->startMultiplayer(host);
}

void GameApp::handleMessage(const std::vector<uint8_t>& message) {
    link_->receiveMessage(message.data(), static_cast<int>(message.size()));
}

void GameApp::sendWorldState() {
    link_->sendWorldState();
}

void GameApp::requestRevive() {
    link_->requestRevive();
}

void GameApp::leaveMultiplayer() {
    link_->leaveMultiplayer();
}

void GameApp::endMultiplayerLevel() {
    link_->endMultiplayerLevel();
}

void GameApp::sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) {
    if (multiplayerSender_)
        multiplayerSender_(bytes, length, unreliable);
}

void GameApp::setMultiplayerSender(MultiplayerSender sender) {
    multiplayerSender_ = std::move(sender);
}

void GameApp::clearMultiplayerActive() {
    multiplayerActive_ = false;
}

void GameApp::clearRemoteInput() {
    TwoPlayerState::clearRemoteInput();
}

RemoteInput GameApp::takeRemoteInput() {
    return remoteInput_;
}

int GameApp::modeSlot() const {
    return worldContext_->modeSlot();
}

int GameApp::healthLevelCost() {
    return instance()->profile_->healthLevelCost();
}

int GameApp::staminaLevelCost() {
    return instance()->profile_->staminaLevelCost();
}

int GameApp::powerLevelCost(int power) {
    return instance()->profile_->powerLevelCost(power);
}

Rect<float> GameApp::screenRect() {
    const GameApp& app = *instance();
    return Rect<float>(0, 0, app.width(), app.height());
}

void GameApp::preload(res::Id id, bool load) {
    preloadList_.add(id, load);
}

void GameApp::pruneSounds() {
    soundManager_->collect();
}

void GameApp::stopAllSounds() {
    soundManager_->clear();
}

snd::Remote GameApp::playSound(std::shared_ptr<snd::Buffer> buffer, bool loop, bool start) {
    if (soundManager_->playerCount() > kMaxSoundPlayers)
        return snd::Remote();
    return soundManager_->play(buffer, loop, start);
}

snd::Remote GameApp::playClickSound() {
    return playSound(res::getFile(kClickSound), false, true);
}

std::string GameApp::unescapeNewlines(std::string& text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

void GameApp::closeNews() {
    if (newsHooks_.closeNews) {
        newsHooks_.closeNews();
        return;
    }
    if (system_)
        system_->closeNews();
}

void GameApp::showNews() {
    if (newsHooks_.showNews) {
        newsHooks_.showNews();
        return;
    }
    if (!system_)
        return;
    // Without a news host there is no page to show: the same as being offline.
    const std::string address = webAddresses_.news(displayType_);
    const bool online = GameBridge::connectedToNetwork && GameBridge::connectedToNetwork();
    if (!online || address.empty()) {
        system_->forgetNews();
        return;
    }
    system_->showNews(address, 0);
}

void GameApp::checkRatePrompt() {
    if (newsHooks_.checkRatePrompt) {
        newsHooks_.checkRatePrompt();
        return;
    }
    Profile& profile = *profile_;
    if (profile.settings.lastRatedVersion == kRatedVersion) {
        profile.settings.rateTimer = 0;
        return;
    }
    if (profile.settings.rateTimer < kRatePromptSeconds)
        return;
    // Reduced before the alert: one the platform cannot show is not retried at once.
    profile.settings.rateTimer -= kRatePromptSeconds;
    if (!GameBridge::startPopUp)
        return;
    const std::string message = res::getText(res::Id(pack::kMessageFolder, 66)).bytes();
    GameBridge::startPopUp(kRateAlertId, "Rate Inkblade", message.c_str(), true, "No, Thanks", true,
                           "Rate it!", false, "Remind me later");
}

void GameApp::setNewsHooks(NewsHooks hooks) {
    newsHooks_ = std::move(hooks);
}

void GameApp::deliver(std::function<void()> call) {
    MutexLock lock(*inboxMutex_);
    inbox_.push_back(std::move(call));
}

void GameApp::drainInbox() {
    std::vector<std::function<void()>> calls;
    {
        MutexLock lock(*inboxMutex_);
        calls.swap(inbox_);
    }
    for (const auto& call : calls)
        call();
}

void GameApp::setScreenFactory(std::unique_ptr<ScreenFactory> factory) {
    screens_ = std::move(factory);
}

std::unique_ptr<Profile> GameApp::swapProfile(std::unique_ptr<Profile> other) {
    profile_.swap(other);
    // The incoming profile reads this game's tables and match, as the first one did.
    if (profile_)
        profile_->useGame(&tables_, this);
    return other;
}

void GameApp::setGameDataLoader(std::function<void()> loader) {
    gameDataLoader_ = std::move(loader);
}

float GameApp::width() const {
    return canvas_->width();
}

float GameApp::height() const {
    return canvas_->height();
}

}  // namespace vosk
