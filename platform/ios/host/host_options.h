#pragma once

#include <string>
#include <vector>

#include "platform/ios/host/device_facts.h"
#include "platform/ios/host/game_center.h"
#include "platform/ios/host/scripted_input.h"
#include "platform/ios/reachability.h"

namespace vosk {

// How the program was asked to run.
struct HostOptions {
    DeviceFacts device;
    // No window: the screen is an offscreen surface and no desktop is needed.
    bool headless = false;
    // Ends the program after this many frames were shown; 0 runs until the window closes.
    int frames = 0;
    // Where the last frame is written as a PNG picture, as the player sees it.
    std::string picture;
    // The game's data folder; empty for the default.
    std::string bundle;
    // The frame rate asked for with --fps or --no-es2; 0 when none was.
    int requestedFps = 0;
    // Taps and strokes played as the mouse would, in window points (--tap, --stroke).
    std::vector<ScriptedTouch> touches;
    // The game's random draws start from this seed when seeded is set (--seed).
    bool seeded = false;
    unsigned seed = 0;

    // The game-centre stand-in: there, removed (--game-center off) or refusing logins
    // (--game-center fail).
    GameCenterService gameCenter = GameCenterService::Present;
    // The local player; empty for the defaults (a random id per start, the login name).
    std::string playerId;
    std::string playerAlias;
    // Where matches are hosted, "host:port"; an invite to join one there (--invite).
    std::string matchAddress = kDefaultMatchAddress;
    std::string invite;
    // Hosts a match at launch (stands in for the two-player menu's buttons).
    bool hostMatch = false;
    // Seconds a match is waited for before the wait is cancelled; -1 for the default (60
    // without a window, none in the window, where Escape cancels), 0 for none.
    int matchTimeout = -1;
    // The developer FTP server's port (--ftp-server); -1 when it is off, 0 for any free port.
    int ftpPort = -1;
    // The folder it serves (--ftp-root); empty for the documents folder.
    std::string ftpRoot;
    // A movie file played full screen at start (--movie); empty for none.
    std::string movie;
    // The news page's server (--news-host HOST[:PORT]), in place of the build's; empty: the
    // build's. The certificate authority its https pages are checked against (--news-ca FILE);
    // empty: the system's.
    std::string newsHost;
    std::string newsCa;
    // The button that answers alerts without a window (--alert-answer); -1: the cancel button.
    int alertAnswer = -1;
    // The player's own music (--music): WAV and MP3 files; empty for the data folder's "music".
    std::string musicFolder;
    // Without a window, how the music picker is answered (--music-pick): every track, the
    // tracks numbered (from 1, in the picker's order), or, with neither, cancel.
    bool musicPickAll = false;
    std::vector<int> musicPickTracks;
    // After how many frames shown the memory report is printed (--memory-report), in order.
    std::vector<int> memoryReportFrames;

    // Whether the network counts as reachable (--network online|offline); Detect asks the
    // machine's interfaces in the window and counts as offline without one.
    NetworkMode network = NetworkMode::Detect;
    NetworkMode networkMode() const;

    static constexpr const char* kDefaultMatchAddress = "127.0.0.1:47016";
    // Ids and aliases: 1 to 64 printable bytes, as the match's hello carries them.
    static constexpr size_t kMaxPlayerText = 64;
    static bool isPlayerText(const std::string& text);
    // "host:port" with a port from 1 to 65535.
    static bool isMatchAddress(const std::string& text);
    // The id of this start's local player: --player-id, else a random "G:" id.
    std::string localPlayerId() const;
    // --player-alias, else the login name (when it is fit for a hello), else "Player".
    std::string localPlayerAlias() const;
    // The wait for a match in seconds; 0 for none.
    int matchTimeoutSeconds() const;

    // Reads the command line; false with a message in error for what it does not know.
    bool parse(int argc, const char* const* argv, std::string& error);
    // Whether the picture can be written, checked before the first frame; a new file is
    // removed again.
    bool checkPicture(std::string& error) const;
    // Whether every track number of --music-pick is one of the music folder's tracks; false
    // with the option's usual message in error.
    bool checkMusicPick(size_t tracks, std::string& error) const;
    static const char* usage();
};

}  // namespace vosk
