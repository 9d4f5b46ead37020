#pragma once

#include <cstdint>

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
};

// The product's key and secret for the social-gaming service, from the build's settings
// (never from the repository); dummy values when the build sets none.
const char* socialProductKey();
const char* socialProductSecret();

}  // namespace vosk
