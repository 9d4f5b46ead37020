#pragma once

#include <cstdint>

#include "engine/core/function.h"

namespace vosk {

// Calls the game makes into the phone's own services. The platform layer fills the hooks from
// static initialisers; a hook left null is a service this platform does not have.
struct GameBridge {
    // Starts the social-gaming service with the product's key and secret and its two names;
    // hands the start to the main thread and returns without waiting. The key and the secret
    // are never logged.
    static void (*initSocialSdk)(const char* key, const char* secret, const char* displayName,
                                 const char* shortName);
    // Asks for the names of the two players of the running match; returns without waiting. The
    // answer comes later through the application's setPlayerNames.
    static void (*getMultiplayerPlayers)();
    // Sends one two-player message to the other device of the match; the bytes are copied
    // before it returns, and it does not wait for the sending. Unreliable messages may be lost
    // but never arrive in pieces. Without a match the message goes nowhere.
    static void (*sendMultiplayerData)(const uint8_t* bytes, int length, bool unreliable);
    // Opens the matchmaking for a two-player game; returns without waiting. The game hears
    // of the match through the application's startMultiplayer and receiveMessage.
    static void (*hostMatch)();
    // Closes the matchmaking hostMatch opened, if it still waits for a player; returns without
    // waiting. The game is not told.
    static void (*cancelMatch)();
    // Where the matchmaking hostMatch opened stands: WAITING from the call until a match is
    // found (MATCHED) or the wait fails, times out or is cancelled, by cancelMatch or the
    // platform's own way (ENDED). Asked on the caller's thread without waiting; null: ENDED.
    enum Matchmaking { MATCHMAKING_ENDED = 0, MATCHMAKING_WAITING = 1, MATCHMAKING_MATCHED = 2 };
    static int (*matchmakingState)();

    // Queues work for the main thread and returns without waiting (on the main thread too it
    // runs at its next pass); work queued runs in order, and before the process ends. The calls
    // below made there are taken at once, so a batch of reports costs the caller no wait at
    // all. Null: the game makes its calls on its own thread.
    static void (*postToMainThread)(const Function<void()>& work);

    // The reports and pop-ups below wait until the main thread has taken them (at once when
    // called on it). Ids are the social-gaming service's; texts are UTF-8.
    // An achievement's progress in percent; showNotification marks one just completed.
    static void (*updateAchievement)(const char* id, double percent, bool showNotification);
    // A score on a leaderboard; it travels as a 32-bit float, so it is exact only up to
    // 16,777,216.
    static void (*sendHighscores)(const char* leaderboardId, int64_t score, bool silently);
    static void (*sendHighscoresWithText)(const char* leaderboardId, int64_t score,
                                          const char* displayText, bool silently);
    // An alert of up to three buttons; the answer comes later through the application's
    // popUpButton with this id (-1 cancel, 0 first button, 1 second button).
    static void (*startPopUp)(int id, const char* title, const char* message, bool hasCancel,
                              const char* cancelText, bool hasButton1, const char* button1Text,
                              bool hasButton2, const char* button2Text);
    // The social-gaming service's dashboard; the game is paused while it is up.
    static void (*launchDashboard)();
    static void (*launchGameCenterLeaderboardDashboard)(const char* category);
    static void (*launchGameCenterAchievementsDashboard)();
    // The music picker, for the player's own music in place of the theme; waits until the
    // picker is shown (the game is paused while it is up).
    static void (*showMediaPicker)();
    // Whether the network is reachable; asked on the caller's thread, without waiting. Null
    // counts as offline.
    static bool (*connectedToNetwork)();
};

// The product's key and secret for the social-gaming service, from the build's settings
// (never from the repository); dummy values when the build sets none.
const char* socialProductKey();
const char* socialProductSecret();
// True when the build set no key and secret of its own (the dummy values are in use).
bool socialProductDefaults();

}  // namespace vosk
