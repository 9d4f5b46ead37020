/*
 * Turns the host program's command line into a HostOptions record and answers the questions the
 * rest of the host asks of it later. parse walks argv once, checking each option's value with
 * small validators in an unnamed namespace and storing it in a field; the --model and --screen
 * values are held back and applied after the loop, so they override --display wherever they
 * appear. Accessors such as localPlayerId, localPlayerAlias, networkMode and matchTimeoutSeconds
 * fill in defaults that depend on the environment or on --headless. checkPicture and
 * checkMusicPick run after parsing, once the facts they need are known, and report failures
 * through the same error string.
 */
#include "platform/ios/host/host_options.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace vosk {

// Returns one fixed literal; the defaults and ranges it states (60 seconds, 47016, track numbers,
// 0 to 2) are enforced separately in parse and the accessors below, so a change to either side
// must be made in both.
const char* HostOptions::usage() {
    return "The mouse is one finger. With Ctrl held it is two: a press puts a second finger\n"
           "down mirrored about the window's centre, dragging toward the centre pinches the\n"
           "two together and away from it spreads them, releasing lifts both (a pinch fires\n"
           "the hero's power).\n"
           "options:\n"
           "  --headless              no window; draw offscreen\n"
           "  --frames N              quit after N frames (needed with --headless; 0 runs\n"
           "                          until the window closes)\n"
           "  --png FILE              write the last frame to FILE (also on Ctrl-C)\n"
           "  --display normal|high|tablet\n"
           "                          the device: 480 x 320 phone, 960 x 640 phone, 1024 x 768\n"
           "                          tablet (default normal)\n"
           "  --fps 60|30             30: a device without OpenGL ES 2 (phones only; a tablet\n"
           "                          always runs at 60)\n"
           "  --model NAME            device model (iPhone, iPod touch, iPad); overrides the\n"
           "                          model --display picks\n"
           "  --system-version V      system version (default 4.1)\n"
           "  --screen WxH            the window's size in pixels, landscape (480x320: the\n"
           "                          normal phone); overrides the size --display picks\n"
           "  --no-es2                no OpenGL ES 2 (as --fps 30)\n"
           "  --bundle DIR            the game's data folder (default: $VOSK_BUNDLE, else the\n"
           "                          data folder beside the program)\n"
           "  --tap X,Y@FRAME         a tap at the window point (X, Y), counted from the top\n"
           "                          left, once FRAME frames were shown: down, moved and up\n"
           "                          on three frames (repeatable); points as the device has\n"
           "                          them: 480 x 320 on both phones, 1024 x 768 on the tablet\n"
           "  --stroke X1,Y1:X2,Y2@FRAME\n"
           "                          a stroke from (X1, Y1) to (X2, Y2) starting once FRAME\n"
           "                          frames were shown (repeatable); touches play one at a\n"
           "                          time, in the order of their frames\n"
           "  --pinch X1,Y1:X2,Y2@FRAME\n"
           "                          a stroke made with Ctrl held: a second finger follows\n"
           "                          the mouse mirrored about the window's centre, so\n"
           "                          dragging toward the centre pinches and away from it\n"
           "                          spreads (repeatable; plays in turn with the others)\n"
           "  --seed N                the seed of the game's random draws (0 to 4294967295)\n"
           "game centre and two-player matches:\n"
           "  --game-center on|off|fail\n"
           "                          the game centre: there (default), removed, or refusing\n"
           "                          every login; it also needs system 4.1 or later and\n"
           "                          frames from the display refresh (not --fps 30 on a phone)\n"
           "  --player-id ID          the local player's id (default: a new one each start)\n"
           "  --player-alias NAME     the local player's alias (default: the login name);\n"
           "                          ids and aliases are 1 to 64 printable characters\n"
           "  --match HOST:PORT       where matches are hosted (default 127.0.0.1:47016)\n"
           "  --host-match            host a match at launch (as the two-player menu would); a\n"
           "                          copy that finds another already waiting at the address\n"
           "                          joins it instead\n"
           "  --invite HOST:PORT      accept an invite to the match hosted there\n"
           "  --match-timeout SECONDS give up waiting for a match after SECONDS (default 60\n"
           "                          with --headless, none in the window: Escape cancels;\n"
           "                          0: wait for ever)\n"
           "  --network online|offline\n"
           "                          whether the network counts as reachable for the news\n"
           "                          panel (default: the machine's interfaces in the\n"
           "                          window, offline with --headless)\n"
           "  --news-host HOST[:PORT] the news page's https server, in place of the build's\n"
           "  --news-ca FILE          the certificate authority (PEM) that server's\n"
           "                          certificate is checked against (default: the system's)\n"
           "developer tools:\n"
           "  --ftp-server PORT       an FTP server on 127.0.0.1:PORT (0: any free port) that\n"
           "                          serves the documents folder to a logged-in client; the\n"
           "                          login comes from INKBLADE_FTP_CREDENTIAL=USER:PASSWORD\n"
           "                          or ~/.config/inkblade/ftp-credential\n"
           "  --ftp-root DIR          the folder the FTP server serves (default: documents)\n"
           "  --movie FILE            play the movie FILE full screen at start (MP4, Matroska,\n"
           "                          AVI, MPEG or Ogg; Escape, Return, Space or a click\n"
           "                          ends it)\n"
           "  --alert-answer N        without a window, the button (0 to 2, from the left)\n"
           "                          that answers each alert (default its cancel button)\n"
           "  --memory-report FRAME   print what the game holds in memory, by owner, once\n"
           "                          FRAME frames were shown (repeatable)\n"
           "music:\n"
           "  --music DIR             the player's own music, WAV or MP3 files (default: the\n"
           "                          data folder's music); F7 plays or pauses it, F8 stops it\n"
           "  --music-pick all|cancel|N[,N...]\n"
           "                          without a window, how the music picker is answered\n"
           "                          (default cancel; N numbers a track from 1)\n";
}

namespace {

// A whole decimal number from min to max; false for anything else (empty text among it).
bool parseNumber(const char* text, long min, long max, long& out);

// Fills all and tracks from "cancel", "all" or comma-separated numbers from 1 to 20, clearing both
// first so a repeated --music-pick replaces the earlier one. For "3,7": the first comma is at 1,
// so "3" is read and start becomes 2; no later comma makes comma the length 3, "7" is read, start
// becomes 4 and the loop ends. An empty piece, as in "3,", "3,,7" or an empty value, fails
// parseNumber and the whole pick is refused.
bool parseMusicPick(const std::string& text, bool& all, std::vector<int>& tracks) {
    all = false;
    tracks.clear();
    if (text == "cancel")
        return true;
    if (text == "all") {
        all = true;
        return true;
    }
    size_t start = 0;
    // The test is <= rather than < so the piece after the last comma is still read.
    while (start <= text.size()) {
        // find returns npos when no comma is left; clamping it to the size makes the last piece
        // run to the end of the text.
        const size_t comma = std::min(text.find(',', start), text.size());
        long n = 0;
        if (!parseNumber(text.substr(start, comma - start).c_str(), 1, 20, n))
            return false;
        tracks.push_back(static_cast<int>(n));
        start = comma + 1;
    }
    return !tracks.empty();
}
// The first character must be a digit, which rules out signs, leading spaces and empty text that
// strtol would otherwise accept or skip; "007" still reads as 7.
bool parseNumber(const char* text, long min, long max, long& out) {
    if (!std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    errno = 0;
    char* end = nullptr;
    // strtol stops at the first non-digit, so end shows whether the whole text was a number: "12a"
    // leaves end on 'a' and is refused.
    const long n = std::strtol(text, &end, 10);
    // errno is cleared just before the call so ERANGE here can only come from this conversion,
    // catching digit runs too long for a long.
    if (*end != '\0' || errno == ERANGE || n < min || n > max)
        return false;
    out = n;
    return true;
}

// "WxH" with both sides from 1 to 4096.
bool parseSize(const std::string& text, int& w, int& h) {
    // Only a lowercase 'x' separates the sides, and the first one found is used: "480X320" has
    // none, and in "4x5x6" the right side "5x6" is not a number, so both fail.
    const size_t x = text.find('x');
    long a = 0, b = 0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x).c_str(), 1, 4096, a) ||
        !parseNumber(text.substr(x + 1).c_str(), 1, 4096, b))
        return false;
    // w and h are written only after both sides pass, so a failed parse leaves the caller's values
    // untouched.
    w = static_cast<int>(a), h = static_cast<int>(b);
    return true;
}

// Whole numbers joined by dots ("4.0", "3.1.3"), as the device reports its system.
bool isSystemVersion(const std::string& text) {
    // digit records whether the last character was a digit, so a dot is allowed only right after
    // one and the text must end on one: "3.1.3" passes, while "4.", ".4" and "4..1" fail.
    if (text.empty() || text.size() > 32)
        return false;
    bool digit = false;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == '.' && digit) {
            digit = false;
        } else {
            return false;
        }
    }
    return digit;
}

// A model the start-up tells apart (it looks for these words in the name).
bool isKnownModel(const std::string& name) {
    // A case-sensitive substring test, so "iPod touch" and "iPhone 4" pass while "iphone" does
    // not.
    for (const char* known : {"iPhone", "iPod", "iPad"}) {
        if (name.find(known) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

// Options are read left to right; a repeated single-valued option keeps its last value, while
// --tap, --stroke, --pinch and --memory-report add to lists. The first bad option stops the parse
// with a message in error, leaving the fields set so far as they are.
bool HostOptions::parse(int argc, const char* const* argv, std::string& error) {
    // The display sets the model and the screen; --model and --screen given anywhere on the
    // line override what it sets.
    std::string model;
    // Zero means --screen was not given; parseSize only ever stores sizes of 1 or more, so the
    // test after the loop can tell the two cases apart.
    int screenWidth = 0, screenHeight = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The next argument is looked at in advance but only consumed through needValue, so a flag
        // such as --headless does not swallow the word after it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // On success it advances i past the value, so the loop's own increment moves on to the
        // next option; an option given as the last argument gets the "needs a value" message
        // instead.
        auto needValue = [&]() {
            if (!value) {
                error = arg + " needs a value";
                return false;
            }
            ++i;
            return true;
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames") {
            if (!needValue())
                return false;
            long n = 0;
            if (!parseNumber(value, 0, 1000000, n)) {
                error =
                    "bad frame count: '" + std::string(value) + "' (a number from 0 to 1000000)";
                return false;
            }
            frames = static_cast<int>(n);
        } else if (arg == "--png") {
            if (!needValue())
                return false;
            picture = value;
        } else if (arg == "--display") {
            if (!needValue())
                return false;
            const std::string kind = value;
            // Display sizes are stored upright, the smaller side as width: "high" gives 640 by 960
            // while the window shows 960 by 640.
            if (kind == "normal") {
                device.model = "iPhone";
                device.screenWidth = 320, device.screenHeight = 480;
            } else if (kind == "high") {
                device.model = "iPhone";
                device.screenWidth = 640, device.screenHeight = 960;
            } else if (kind == "tablet") {
                device.model = "iPad";
                device.screenWidth = 768, device.screenHeight = 1024;
            } else {
                error = "unknown display: " + kind;
                return false;
            }
        } else if (arg == "--fps") {
            if (!needValue())
                return false;
            const std::string fps = value;
            if (fps != "60" && fps != "30") {
                error = "frame rate must be 60 or 30";
                return false;
            }
            // --fps 60 also turns ES2 back on, so "--no-es2 --fps 60" ends with ES2 and 60, while
            // "--fps 60 --no-es2" ends with neither.
            device.openGLES2 = fps == "60";
            requestedFps = fps == "60" ? 60 : 30;
        } else if (arg == "--model") {
            if (!needValue())
                return false;
            // Kept in a local rather than in device so it is applied after the loop, overriding
            // the model of any --display given later on the line.
            model = value;
            if (model.empty()) {
                error = "--model needs a name";
                return false;
            }
            if (!isKnownModel(model)) {
                error = "unknown model: '" + model + "' (iPhone, iPod touch or iPad)";
                return false;
            }
        } else if (arg == "--system-version") {
            if (!needValue())
                return false;
            if (!isSystemVersion(value)) {
                error = "bad system version: '" + std::string(value) +
                        "' (numbers joined by dots, e.g. 4.0 or 3.1.3)";
                return false;
            }
            device.systemVersion = value;
        } else if (arg == "--screen") {
            if (!needValue())
                return false;
            // Goes into locals for the same reason as --model: the size is applied after the loop
            // whatever the order.
            if (!parseSize(value, screenWidth, screenHeight)) {
                error = "bad screen size: '" + std::string(value) + "' (WxH, e.g. 480x320)";
                return false;
            }
        } else if (arg == "--no-es2") {
            device.openGLES2 = false;
            requestedFps = 30;
        } else if (arg == "--bundle") {
            if (!needValue())
                return false;
            bundle = value;
            if (bundle.empty()) {
                error = "--bundle needs a folder";
                return false;
            }
        } else if (arg == "--tap" || arg == "--stroke" || arg == "--pinch") {
            if (!needValue())
                return false;
            ScriptedTouch touch;
            // The option name picks the parser and the example in the message; every other
            // spelling that reaches here is --stroke.
            const bool tap = arg == "--tap", pinch = arg == "--pinch";
            const bool parsed = tap     ? ScriptedTouch::parseTap(value, touch)
                                : pinch ? ScriptedTouch::parsePinch(value, touch)
                                        : ScriptedTouch::parseStroke(value, touch);
            if (!parsed) {
                // substr(2) drops the leading dashes, so a bad "--tap 5" gives "bad tap: '5'
                // (...)".
                error = "bad " + arg.substr(2) + ": '" + value + "' (" +
                        (tap     ? "X,Y@FRAME, e.g. 240,160@400"
                         : pinch ? "X1,Y1:X2,Y2@FRAME, e.g. 220,150:140,110@600"
                                 : "X1,Y1:X2,Y2@FRAME, e.g. 300,200:420,120@600") +
                        "; points from 0 to 4096, frames from 0 to 1000000)";
                return false;
            }
            touches.push_back(touch);
        } else if (arg == "--memory-report") {
            if (!needValue())
                return false;
            long n = 0;
            if (!parseNumber(value, 1, 1000000, n)) {
                error = "bad memory report frame: '" + std::string(value) +
                        "' (a number from 1 to 1000000)";
                return false;
            }
            // upper_bound keeps the list sorted as frames arrive in any order, and duplicates are
            // kept: 500, 200 and 500 give 200, 500, 500.
            memoryReportFrames.insert(
                std::upper_bound(memoryReportFrames.begin(), memoryReportFrames.end(), n),
                static_cast<int>(n));
        } else if (arg == "--seed") {
            if (!needValue())
                return false;
            long n = 0;
            if (!parseNumber(value, 0, 4294967295L, n)) {
                error = "bad seed: '" + std::string(value) + "' (a number from 0 to 4294967295)";
                return false;
            }
            // seeded marks that a seed was given, so --seed 0 is told apart from no seed at all.
            seeded = true;
            seed = static_cast<unsigned>(n);
        } else if (arg == "--network") {
            if (!needValue())
                return false;
            const std::string mode = value;
            if (mode == "online") {
                network = NetworkMode::Online;
            } else if (mode == "offline") {
                network = NetworkMode::Offline;
            } else {
                error = "unknown network: '" + mode + "' (online or offline)";
                return false;
            }
        } else if (arg == "--game-center") {
            if (!needValue())
                return false;
            const std::string mode = value;
            if (mode == "on") {
                gameCenter = GameCenterService::Present;
            } else if (mode == "off") {
                gameCenter = GameCenterService::Absent;
            } else if (mode == "fail") {
                gameCenter = GameCenterService::Failing;
            } else {
                error = "unknown game centre: '" + mode + "' (on, off or fail)";
                return false;
            }
        } else if (arg == "--player-id" || arg == "--player-alias") {
            if (!needValue())
                return false;
            // The same test the accessors apply to the login name, so both the id and the alias
            // fit the 64-byte limit in the header.
            if (!isPlayerText(value)) {
                error = arg + " needs 1 to 64 printable characters";
                return false;
            }
            (arg == "--player-id" ? playerId : playerAlias) = value;
        } else if (arg == "--match" || arg == "--invite") {
            if (!needValue())
                return false;
            if (!isMatchAddress(value)) {
                error =
                    "bad address: '" + std::string(value) + "' (HOST:PORT, e.g. 127.0.0.1:47016)";
                return false;
            }
            (arg == "--match" ? matchAddress : invite) = value;
        } else if (arg == "--host-match") {
            hostMatch = true;
        } else if (arg == "--match-timeout") {
            if (!needValue())
                return false;
            long n = 0;
            if (!parseNumber(value, 0, 86400, n)) {
                error = "bad match timeout: '" + std::string(value) + "' (seconds from 0 to 86400)";
                return false;
            }
            matchTimeout = static_cast<int>(n);
        } else if (arg == "--ftp-server") {
            if (!needValue())
                return false;
            long n = 0;
            if (!parseNumber(value, 0, 65535, n)) {
                error = "bad FTP port: '" + std::string(value) + "' (a number from 0 to 65535)";
                return false;
            }
            ftpPort = static_cast<int>(n);
        } else if (arg == "--ftp-root") {
            if (!needValue())
                return false;
            // An empty argument such as "" is refused here; the value itself is not opened or
            // checked until it is used.
            if (value[0] == '\0') {
                error = "--ftp-root needs a folder";
                return false;
            }
            ftpRoot = value;
        } else if (arg == "--movie") {
            if (!needValue())
                return false;
            if (value[0] == '\0') {
                error = "--movie needs a movie file";
                return false;
            }
            movie = value;
        } else if (arg == "--news-host") {
            if (!needValue())
                return false;
            const std::string host = value;
            // A bare host may hold only letters, digits, dots and hyphens, up to 253 characters;
            // anything else must pass as HOST:PORT, so "localhost" and "localhost:8443" both pass
            // while "localhost:" fails both tests.
            const bool plainHost =
                !host.empty() && host.size() <= 253 &&
                std::all_of(host.begin(), host.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
                });
            if (!plainHost && !isMatchAddress(host)) {
                error = "bad news host: '" + host + "' (HOST or HOST:PORT)";
                return false;
            }
            newsHost = host;
        } else if (arg == "--news-ca") {
            if (!needValue())
                return false;
            if (value[0] == '\0') {
                error = "--news-ca needs a file";
                return false;
            }
            newsCa = value;
        } else if (arg == "--alert-answer") {
            if (!needValue())
                return false;
            long n = 0;
            if (!parseNumber(value, 0, 2, n)) {
                error = "bad alert answer: '" + std::string(value) + "' (a button from 0 to 2)";
                return false;
            }
            alertAnswer = static_cast<int>(n);
        } else if (arg == "--music") {
            if (!needValue())
                return false;
            musicFolder = value;
            if (musicFolder.empty()) {
                error = "--music needs a folder";
                return false;
            }
        } else if (arg == "--music-pick") {
            if (!needValue())
                return false;
            // On failure parseMusicPick has already cleared the earlier pick, but the parse stops
            // here anyway.
            if (!parseMusicPick(value, musicPickAll, musicPickTracks)) {
                error = "bad music pick: '" + std::string(value) +
                        "' (all, cancel, or track numbers from 1 to 20 with commas)";
                return false;
            }
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // An empty model means --model was absent, since the option itself refuses an empty name.
    if (!model.empty())
        device.model = model;
    if (screenWidth > 0) {
        // Typed as the landscape window shows it; the device holds its screen upright.
        device.screenWidth = std::min(screenWidth, screenHeight);
        device.screenHeight = std::max(screenWidth, screenHeight);
    }
    // Checked after the loop so --headless and --frames may appear in either order.
    if (headless && frames == 0) {
        error = "--headless needs --frames N (N > 0): without a window nothing else ends the run";
        return false;
    }
    return true;
}

// Accepts only bytes from 0x20 to 0x7E, so tabs, newlines and any non-ASCII byte fail whether char
// is signed or not.
bool HostOptions::isPlayerText(const std::string& text) {
    if (text.empty() || text.size() > kMaxPlayerText)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool HostOptions::isMatchAddress(const std::string& text) {
    // The last colon splits host from port; the host part may hold only letters, digits, dots and
    // hyphens, so a colon left in it fails the host test.
    const size_t colon = text.rfind(':');
    // A colon at 0 means an empty host, and one past 253 means a host longer than 253 characters;
    // both are refused before the characters are checked.
    if (colon == std::string::npos || colon == 0 || colon > 253)
        return false;
    const bool hostOk = std::all_of(
        text.begin(), text.begin() + static_cast<long>(colon),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
    long port = 0;
    return hostOk && parseNumber(text.c_str() + colon + 1, 1, 65535, port);
}

// Without --player-id, each call draws a new number, so two calls give different ids; the number
// has no leading zeros, for example "G:42" or "G:9999999999".
std::string HostOptions::localPlayerId() const {
    if (!playerId.empty())
        return playerId;
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> digits(0, 9999999999ULL);
    return "G:" + std::to_string(digits(device));
}

std::string HostOptions::localPlayerAlias() const {
    if (!playerAlias.empty())
        return playerAlias;
    // Zero-filled so the name is terminated if getlogin_r succeeds; a failure or an unfit name
    // moves on to $USER, then to the fixed "Player".
    char name[256] = {0};
    if (getlogin_r(name, sizeof name) == 0 && isPlayerText(name))
        return name;
    const char* user = std::getenv("USER");
    if (user && isPlayerText(user))
        return user;
    return "Player";
}

NetworkMode HostOptions::networkMode() const {
    // Scripted runs and tests never reach the network unless asked to.
    if (network == NetworkMode::Detect && headless)
        return NetworkMode::Offline;
    // When not headless, Detect is returned unchanged and the caller must ask the machine's
    // interfaces itself.
    return network;
}

int HostOptions::matchTimeoutSeconds() const {
    // An explicit --match-timeout, 0 included, wins; only the -1 default depends on whether there
    // is a window.
    if (matchTimeout >= 0)
        return matchTimeout;
    return headless ? 60 : 0;
}

// Passes when no picked number is above tracks, which includes --music-pick all and cancel, whose
// list is empty.
bool HostOptions::checkMusicPick(size_t tracks, std::string& error) const {
    const bool past = std::any_of(musicPickTracks.begin(), musicPickTracks.end(),
                                  [tracks](int n) { return static_cast<size_t>(n) > tracks; });
    if (!past)
        return true;
    std::string pick;
    // The message rebuilds the pick from the stored numbers rather than quoting the argument, so
    // "03,9" shows as "3,9".
    for (const int n : musicPickTracks)
        pick += (pick.empty() ? "" : ",") + std::to_string(n);
    // With 5 tracks and a pick of 3,9 the message reads "bad music pick: '3,9' (all, cancel, or
    // track numbers from 1 to 5 with commas)"; with no tracks at all it says only all or cancel
    // can work.
    error = "bad music pick: '" + pick + "' " +
            (tracks == 0 ? std::string("(all or cancel: the music folder holds no tracks)")
                         : "(all, cancel, or track numbers from 1 to " + std::to_string(tracks) +
                               " with commas)");
    return false;
}

bool HostOptions::checkPicture(std::string& error) const {
    if (picture.empty())
        return true;
    // Opened for appending, so an existing picture stays as it is until the run ends.
    const bool existed = ::access(picture.c_str(), F_OK) == 0;
    // The error message carries strerror of the failed open, such as a missing folder or a denied
    // write.
    std::FILE* file = std::fopen(picture.c_str(), "ab");
    if (!file) {
        error = "cannot write the picture " + picture + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    // Only a file this probe created is removed, so an existing picture is never deleted and the
    // check leaves the disk as it was.
    if (!existed)
        std::remove(picture.c_str());
    return true;
}

}  // namespace vosk
