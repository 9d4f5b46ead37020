#pragma once

#include "engine/app/app.h"

namespace vosk {

// The program's application object until the game brings its own: it reads the engine's
// configuration, plays the title splash and then shows the second picture.
class DemoApp : public App {
  public:
    DemoApp(EventQueue* queue, GLCanvas* canvas) : App(queue, canvas) {}

    // The factory to register with App::registerFactory.
    static App* create(EventQueue* queue, GLCanvas* canvas);

    std::string appName() override { return "Inkblade"; }
    void createFirstViews(ViewStack& stack) override;
    void setPlayerNames(const char*, const char*) override {}
    bool isMultiplayer() override { return false; }
    bool isHost() override { return false; }
    bool isGuest() override { return false; }
    void startMultiplayer(bool) override {}
    void receiveMessage(const uint8_t*, int) override {}
};

}  // namespace vosk
