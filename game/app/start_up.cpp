// Start-up: two opening pictures while a loading thread reads the game's data, then the main
// menu.
#include "engine/app/splash_view.h"
#include "engine/core/function.h"
#include "engine/core/platform_factory.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/config/pack_numbers.h"

namespace vosk {

namespace {
constexpr res::Id kTitlePicture(pack::kTitleCardFolder, 0);
constexpr res::Id kSecondPicture(pack::kTitleCardFolder, 1);
// Both opening views stand on opaque black ("000000").
constexpr Rgba kBlack(0, 0, 0, 255);
constexpr float kFadeIn = 0.5f, kHold = 2.0f, kFadeOut = 0.5f;
}  // namespace

void GameApp::noStep() {}

void GameApp::createFirstViews(ViewStack& views) {
    const std::unique_ptr<Thread> loading(PlatformFactory::createThread());
    loadingData_ = true;
    const Function<void()> none(new FunctionPointerFunctor<void()>(&GameApp::noStep));

    // The loading thread starts as the title stands, 0.5 s into the first view.
    using InitGame = MemberFunctor<void(), GameApp, void (GameApp::*)()>;
    const Function<void()> startLoading(
        threadStart(loading.get(), InitGame(&GameApp::initGame, this)));
    views.push(std::make_unique<SplashView>(kTitlePicture, kBlack, none, kFadeIn, startLoading,
                                            kHold, none, kFadeOut, none));
    run();

    // The second view waits for the loading as its fade-out begins: while the loading lasts the
    // picture stands at full opacity.
    if (!quitting()) {
        const Function<void()> waitForLoading(bindMember<void()>(&Thread::join, loading.get()));
        views.push(std::make_unique<SplashView>(kSecondPicture, kBlack, none, kFadeIn, none, kHold,
                                                waitForLoading, kFadeOut, none));
        run();
    }

    // A quit during the opening views ends the loops at once: the loading thread may still
    // run, and it uses this object and the thread object. Wait for it, and show nothing more.
    loading->join();
    loadingData_ = false;
    if (quitting())
        return;
    // What the loading thread wrote is visible here, after the join.
    overrideSpriteColour_ = false;
    pushScreen(views, ScreenKind::MainMenu);
    if (views.empty()) {
        // The main menu could not be built (the screen has said which pack is damaged): with
        // nothing to show or play, start-up ends instead of leaving a black window.
        quit();
        return;
    }
    if (useDisplayLink_)
        handOverRequested_ = true;
}

void GameApp::initGame() {
    loadConfig();
    if (gameDataLoader_)
        gameDataLoader_();
    else
        loadGameData();
    if (GameBridge::initSocialSdk)
        GameBridge::initSocialSdk(socialProductKey(), socialProductSecret(), "Inkblade: The Quest",
                                  "Inkblade");
}

}  // namespace vosk
