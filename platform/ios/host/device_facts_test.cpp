/*
 * Checks the start-up decisions and the host's command line. The first group feeds DeviceFacts
 * into chooseDevice, displayLinkSupported, compareVersions and viewGeometry and checks each result
 * against the rules in device_facts.cpp. The HostOptions tests pass argv-style arrays, with the
 * program name first, to parse and check both the accepted fields and the refusals: a refusal must
 * return false and leave a non-empty message. The ScriptedInput tests feed parsed touches in, step
 * frame numbers from 0, and list the SDL events that eventsAfter returns for each frame.
 */
#include "platform/ios/host/device_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ios/host/host_options.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// Each row sets all five facts. The last row's model is none of iPhone, iPod or iPad, so
// chooseDevice leaves every DeviceChoice default in place: a phone on the normal display at 60 fps
// with the display link.
TEST(DeviceFactsTest, EveryRowOfTheDeviceTable) {
    struct Row {
        const char* model;
        bool es2;
        int width, height;
        const char* version;
        int deviceType, displayType;
        float fps;
        bool displayLink;
    };
    // Device types are written as the header's numbers (0 iPod touch, 1 phone, 2 iPad) and display
    // types as 0 normal, 1 high resolution, 2 tablet. An iPhone without ES2 gets 30 fps and no
    // display link, while an iPod touch keeps the display link even without ES2. The "3.1" row
    // fails the screen test because strtof reads 3.1, below 3.2. The iPad branch never looks at
    // the screen, so a 640 x 960 iPad still gets the tablet display and the default 60 fps.
    const Row rows[] = {
        {"iPhone", false, 320, 480, "4.0", 1, 0, 30, false},
        {"iPhone", false, 640, 960, "4.0", 1, 0, 30, false},
        {"iPhone", true, 640, 960, "4.0", 1, 1, 60, true},
        {"iPhone", true, 640, 960, "3.1", 1, 0, 60, true},  // before 3.2: no high resolution
        {"iPhone", true, 320, 480, "4.0", 1, 0, 60, true},
        {"iPod touch", false, 320, 480, "4.0", 0, 0, 30, true},
        {"iPod touch", true, 640, 960, "4.1", 0, 1, 60, true},
        {"iPad", false, 640, 960, "3.2", 2, 2, 60, true},  // whatever the screen test says
        {"iPad", true, 768, 1024, "4.2", 2, 2, 60, true},
        {"Desktop", false, 320, 480, "4.0", 1, 0, 60, true},
    };
    for (const Row& r : rows) {
        // Several rows share a model, so the trace also names the version and the ES2 flag to tell
        // a failing row apart.
        SCOPED_TRACE(std::string(r.model) + " " + r.version + " es2=" + std::to_string(r.es2));
        DeviceFacts facts;
        facts.model = r.model;
        facts.openGLES2 = r.es2;
        facts.screenWidth = r.width;
        facts.screenHeight = r.height;
        facts.systemVersion = r.version;
        const DeviceChoice c = chooseDevice(facts);
        EXPECT_EQ(c.deviceType, r.deviceType);
        EXPECT_EQ(c.displayType, r.displayType);
        // Exact float equality is fine here because 30 and 60 are exactly representable.
        EXPECT_EQ(c.fps, r.fps);
        EXPECT_EQ(c.useDisplayLink, r.displayLink);
    }
}

// displayLinkSupported is compareVersions against "3.1" >= 0. "3.10" passes because its second
// part "10" has two digits against one. In "3.0.9" the second part "0" loses its zero and becomes
// "", which is shorter than "1", so the result is -1 and the later 9 is never reached.
TEST(DeviceFactsTest, VersionsCompareNumberByNumber) {
    DeviceFacts facts;
    for (auto [version, supported] : {std::pair{"3.0", false},
                                      {"3.1", true},
                                      {"3.10", true},
                                      {"3.0.9", false},
                                      {"4", true},
                                      {"10.0", true}}) {
        facts.systemVersion = version;
        EXPECT_EQ(displayLinkSupported(facts), supported) << version;
    }
}

// Each case is checked both ways, so a result must flip sign when the arguments swap.
TEST(DeviceFactsTest, VersionPartsOfAnySizeCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Traces: "03.01" loses its leading zeros and reads as "3" and "1". In "4.0b2" the second part
    // keeps only its digits, "0", which then becomes "", so "b2" never counts. For "" against "0",
    // the empty string yields "" at once, and "0" also becomes "". The two 20-digit numbers are
    // just past the largest 64-bit unsigned value; they have the same length and differ at the
    // last digit, '6' against '5', so the result is 1 with no integer parsing.
    for (const Case c : {
             Case{"3.9", "3.10", -1},
             Case{"3.1.0", "3.1", 0},
             Case{"03.01", "3.1", 0},
             // Parts far beyond any integer type.
             Case{"99999999999999999999999", "3.1", 1},
             Case{"3.99999999999999999999999", "3.100000000000000000000000", -1},
             Case{"18446744073709551616", "18446744073709551615", 1},
             // Empty parts and missing versions count as 0.
             Case{"", "0", 0},
             Case{"", "3.1", -1},
             Case{"3..1", "3.0.1", 0},
             Case{"3.", "3", 0},
             Case{".", "", 0},
             // Only a part's leading digits count.
             Case{"4.0b2", "4.0", 0},
             Case{"x", "0", 0},
         }) {
        EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // The swapped call expects the opposite sign. Cases with order 0 must give 0 both ways.
        EXPECT_EQ(compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

// Three screens are traced through viewGeometry. The default 320 x 480 fails the 640 x 960 test,
// so the scale is 1 and there is no offscreen texture. 640 x 960 on system 4.1 passes, so the
// scale is 2: 320 x 480 points, 640 pixels wide, nearest filtering.
TEST(DeviceFactsTest, ViewGeometryByScreen) {
    DeviceFacts facts;
    ViewGeometry g = viewGeometry(facts);
    EXPECT_EQ(g.pointsWidth, 320);
    EXPECT_EQ(g.pixelHeight, 480);
    EXPECT_EQ(g.offscreenKind, 0);
    // The comma operator sets both sizes in one statement. Model and version stay at their
    // defaults, iPhone and 4.1.
    facts.screenWidth = 640, facts.screenHeight = 960;
    g = viewGeometry(facts);
    EXPECT_EQ(g.pointsWidth, 320);
    EXPECT_EQ(g.pointsHeight, 480);
    EXPECT_EQ(g.pixelWidth, 640);
    EXPECT_EQ(g.offscreenKind, 1);
    // hasTabletModel wins over the screen test for the offscreen kind. 768 x 1024 fails the
    // high-resolution test anyway, so points equal pixels.
    facts.model = "iPad", facts.screenWidth = 768, facts.screenHeight = 1024;
    g = viewGeometry(facts);
    EXPECT_EQ(g.pointsWidth, 768);
    EXPECT_EQ(g.pixelHeight, 1024);
    EXPECT_EQ(g.offscreenKind, 2);
}

// The display option decides the model, screen size and ES2 flag together: "tablet" is expected to
// give an iPad at 768 wide without ES2. "--fps 30" must be accepted, while the refusals below show
// 45 is not.
TEST(HostOptionsTest, ParsesAndRefuses) {
    HostOptions o;
    std::string error;
    const char* good[] = {"inkblade", "--headless", "--frames", "5",     "--display",
                          "tablet",   "--fps",      "30",       "--png", "out.png"};
    // The count passed is the array length, program name included.
    ASSERT_TRUE(o.parse(10, good, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.device.model, "iPad");
    EXPECT_EQ(o.device.screenWidth, 768);
    EXPECT_FALSE(o.device.openGLES2);
    EXPECT_EQ(o.picture, "out.png");

    // Each list must be refused with a message. The refusals cover a missing value, a negative,
    // trailing text, an empty value, a leading space, and numbers too large for their field.
    // Screen sizes need exactly two positive parts around one 'x'. A headless run needs a positive
    // frame count, since nothing else would end it.
    const std::vector<std::vector<const char*>> bad = {
        {"inkblade", "--frames"},
        {"inkblade", "--frames", "-1"},
        {"inkblade", "--frames", "5x"},
        {"inkblade", "--display", "huge"},
        {"inkblade", "--screen", "10"},
        {"inkblade", "--screen", "0x10"},
        {"inkblade", "--fps", "45"},
        {"inkblade", "--fly"},
        {"inkblade", "--frames", ""},
        {"inkblade", "--frames", "99999999999999999999"},
        {"inkblade", "--frames", " 5"},
        {"inkblade", "--screen", "480x"},
        {"inkblade", "--screen", "x320"},
        {"inkblade", "--screen", "480x320x2"},
        {"inkblade", "--screen", "99999999999x320"},
        {"inkblade", "--bundle", ""},
        // Without a window only the frame count ends a run.
        {"inkblade", "--headless"},
        {"inkblade", "--headless", "--frames", "0"}};
    for (const auto& args : bad) {
        HostOptions b;
        error.clear();
        EXPECT_FALSE(b.parse(static_cast<int>(args.size()), args.data(), error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

// Model, display and screen options must combine the same way in either order. A typed screen size
// replaces the display's size, but the display still sets the model, so "tablet" with "960x640"
// gives an iPad at 640 x 960. Sizes are stored upright whichever way they were typed.
TEST(HostOptionsTest, ModelAndScreenOverrideTheDisplayInAnyOrder) {
    struct Case {
        std::vector<const char*> args;
        const char* model;
        int width, height;  // upright
    };
    for (const Case& c : {
             Case{{"--model", "iPod touch", "--display", "high"}, "iPod touch", 640, 960},
             Case{{"--display", "high", "--model", "iPod touch"}, "iPod touch", 640, 960},
             // The window's landscape size as typed; a portrait size means the same screen.
             Case{{"--screen", "480x320"}, "iPhone", 320, 480},
             Case{{"--screen", "320x480"}, "iPhone", 320, 480},
             Case{{"--screen", "960x640", "--display", "tablet"}, "iPad", 640, 960},
             Case{{"--display", "tablet", "--screen", "960x640"}, "iPad", 640, 960},
             // Any name the start-up tells apart, and a dotted version of any length.
             Case{{"--model", "iPhone Simulator", "--system-version", "3.1.3"},
                  "iPhone Simulator",
                  320,
                  480},
             Case{{"--system-version", "10", "--model", "iPad2,1"}, "iPad2,1", 320, 480},
         }) {
        // parse treats the first argument as the program name, as argv does, so the name is put in
        // front of each case's options.
        std::vector<const char*> args = {"inkblade"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostOptions o;
        std::string error;
        ASSERT_TRUE(o.parse(static_cast<int>(args.size()), args.data(), error)) << error;
        // The message shows only the first option and its value, which is enough to tell the cases
        // apart.
        EXPECT_EQ(o.device.model, c.model) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(o.device.screenWidth, c.width) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(o.device.screenHeight, c.height) << c.args[0] << " " << c.args[1];
    }
}

// Touches are kept in the order the options were given, not sorted by frame: the tap at 400 stays
// first and the tap at 0 comes third. Ordering by frame is left to ScriptedInput. A seed may reach
// 4294967295, the largest 32-bit unsigned value, and the refusals below show one more is refused.
TEST(HostOptionsTest, ScriptedTouchesAndTheSeed) {
    HostOptions o;
    std::string error;
    const char* good[] = {"inkblade", "--tap", "240,160@400", "--stroke",  "300.5,200:420,120@600",
                          "--tap",    "0,0@0", "--seed",      "4294967295"};
    ASSERT_TRUE(o.parse(9, good, error)) << error;
    ASSERT_EQ(o.touches.size(), 3u);
    EXPECT_EQ(o.touches[0].frame, 400);
    ASSERT_EQ(o.touches[0].points.size(), 1u);
    EXPECT_EQ(o.touches[0].points[0].x, 240);
    EXPECT_EQ(o.touches[0].points[0].y, 160);
    ASSERT_EQ(o.touches[1].points.size(), 2u);
    EXPECT_EQ(o.touches[1].points[0].x, 300.5f);
    EXPECT_EQ(o.touches[1].points[1].y, 120);
    EXPECT_EQ(o.touches[1].frame, 600);
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_FALSE(o.touches[0].pinch || o.touches[1].pinch);

    HostOptions p;
    const char* pinch[] = {"inkblade", "--pinch", "200,120:160,140@600", "--pinch"};
    // With a count of 3 the trailing bare "--pinch" lies beyond argc and is never read. The next
    // call passes all four entries and must fail with the exact missing-value message.
    ASSERT_TRUE(p.parse(3, pinch, error)) << error;
    ASSERT_EQ(p.touches.size(), 1u);
    EXPECT_TRUE(p.touches[0].pinch);
    ASSERT_EQ(p.touches[0].points.size(), 2u);
    EXPECT_EQ(p.touches[0].points[1].x, 160);
    EXPECT_EQ(p.touches[0].frame, 600);
    EXPECT_FALSE(HostOptions().parse(4, pinch, error));
    EXPECT_EQ(error, "--pinch needs a value");

    struct Bad {
        const char* option;
        const char* value;
        const char* says;
    };
    // Errors are matched by substring: the first case of each kind checks the message's opening
    // with its usage hint, and the rest check only the kind. Taps refuse negatives, exponents, an
    // x of 4097, frame 1000001, and a second point. Strokes and pinches need exactly two points
    // and a frame.
    for (const Bad& c : {
             Bad{"--tap", "240,160", "bad tap: '240,160' (X,Y@FRAME"},
             Bad{"--tap", "240@5", "bad tap"},
             Bad{"--tap", "240,160@", "bad tap"},
             Bad{"--tap", "-1,160@5", "bad tap"},
             Bad{"--tap", "240,160@1000001", "bad tap"},
             Bad{"--tap", "240,1e3@5", "bad tap"},
             Bad{"--tap", "4097,160@5", "bad tap"},
             Bad{"--tap", "240,160:250,170@5", "bad tap"},
             Bad{"--tap", "1.2.3,4@5", "bad tap"},
             Bad{"--stroke", "240,160@5", "bad stroke: '240,160@5' (X1,Y1:X2,Y2@FRAME"},
             Bad{"--stroke", "1,2:3,4:5,6@5", "bad stroke"},
             Bad{"--stroke", "1,2:3@5", "bad stroke"},
             Bad{"--pinch", "240,160@5", "bad pinch: '240,160@5' (X1,Y1:X2,Y2@FRAME"},
             Bad{"--pinch", "1,2:3,4:5,6@5", "bad pinch"},
             Bad{"--pinch", "1,2:3,4", "bad pinch"},
             Bad{"--pinch", "1,2:-3,4@5", "bad pinch"},
             Bad{"--pinch", "1,2:3,4@x", "bad pinch"},
             Bad{"--pinch", "", "bad pinch"},
             Bad{"--seed", "-3", "bad seed"},
             Bad{"--seed", "4294967296", "bad seed"},
             Bad{"--seed", "x", "bad seed"},
             Bad{"--model", "Nokia", "unknown model: 'Nokia' (iPhone, iPod touch or iPad)"},
             Bad{"--model", "iphone", "unknown model"},
             Bad{"--system-version", "nan", "bad system version: 'nan' (numbers joined by dots"},
             Bad{"--system-version", "", "bad system version"},
             Bad{"--system-version", "4.", "bad system version"},
             Bad{"--system-version", ".4", "bad system version"},
             Bad{"--system-version", "4..0", "bad system version"},
             Bad{"--system-version", "4.0 ", "bad system version"},
             Bad{"--system-version", "-4.0", "bad system version"},
             Bad{"--system-version", "1e3", "bad system version"},
         }) {
        HostOptions b;
        error.clear();
        // Every case is one option with one value, so the count is fixed at 3.
        const char* args[] = {"inkblade", c.option, c.value};
        EXPECT_FALSE(b.parse(3, args, error)) << c.option << " " << c.value;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Scripted touches come out as the window's left mouse button: one phase a frame, one touch at
// a time, in the order of their frames.
TEST(ScriptedInputTest, TapsAndStrokesBecomeMouseEventsOnConsecutiveFrames) {
    // Trace: the tap due at frame 1 takes frames 1 to 3 as down, move and up. The stroke is due at
    // 3, but that frame is taken, so it starts at 4 and moves in kStrokeSteps even steps from x
    // 100 to 220. The tap due at 4 waits until the stroke's up. Forty frames are enough only while
    // afterStroke + 3 stays below 40, that is while kStrokeSteps is under 32.
    ScriptedInput input;
    ScriptedTouch stroke, tap, early;
    ASSERT_TRUE(ScriptedTouch::parseStroke("100,50:220,50@3", stroke));
    ASSERT_TRUE(ScriptedTouch::parseTap("10,20@4", tap));
    ASSERT_TRUE(ScriptedTouch::parseTap("7,8@1", early));
    input.add(stroke);
    input.add(tap);
    input.add(early);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        for (const SDL_Event& e : input.eventsAfter(frame)) {
            std::string line = std::to_string(frame) + " ";
            if (e.type == SDL_MOUSEMOTION) {
                // A motion event carries the left-button mask, so it reads as a drag, not a hover.
                EXPECT_EQ(e.motion.state, static_cast<Uint32>(SDL_BUTTON_LMASK));
                line += "move " + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y);
            } else {
                EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT);
                line += (e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                        std::to_string(e.button.x) + "," + std::to_string(e.button.y);
            }
            seen.push_back(line);
        }
    }
    std::vector<std::string> expected = {"1 down 7,8", "2 move 7,8", "3 up 7,8", "4 down 100,50"};
    for (int step = 1; step <= ScriptedTouch::kStrokeSteps; ++step)
        expected.push_back(std::to_string(4 + step) + " move " +
                           std::to_string(100 + 120 * step / ScriptedTouch::kStrokeSteps) + ",50");
    const int afterStroke = 5 + ScriptedTouch::kStrokeSteps;
    expected.push_back(std::to_string(afterStroke) + " up 220,50");
    // The tap was due at frame 4 and waited for the stroke.
    expected.push_back(std::to_string(afterStroke + 1) + " down 10,20");
    expected.push_back(std::to_string(afterStroke + 2) + " move 10,20");
    expected.push_back(std::to_string(afterStroke + 3) + " up 10,20");
    EXPECT_EQ(seen, expected);
    // Once every queued touch has been played out, the input reports itself idle.
    EXPECT_FALSE(input.busy());
}

// A pinch is a stroke inside a held Ctrl key; every touch's points are scaled into the
// window's mouse units.
TEST(ScriptedInputTest, PinchHoldsCtrlAroundItsStrokeAndPointsScaleToTheWindow) {
    // The scale (2, 2) doubles every point: 200,120 becomes 400,240, the pinch's end 160,140
    // becomes 320,280, and the tap becomes 20,40. Ctrl goes down before the pinch's button and up
    // after it. The tap, due on the same frame, waits until Ctrl is released. Motion events are
    // left out of this list.
    ScriptedInput input;
    ScriptedTouch pinch, tap;
    ASSERT_TRUE(ScriptedTouch::parsePinch("200,120:160,140@2", pinch));
    ASSERT_TRUE(ScriptedTouch::parseTap("10,20@2", tap));
    input.add(pinch);
    input.add(tap);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        for (const SDL_Event& e : input.eventsAfter(frame, Vec2<float>(2, 2))) {
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                EXPECT_EQ(e.key.keysym.sym, SDLK_LCTRL);
                seen.push_back(e.type == SDL_KEYDOWN ? "ctrl down" : "ctrl up");
            } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                seen.push_back((e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                               std::to_string(e.button.x) + "," + std::to_string(e.button.y));
            }
        }
    }
    const std::vector<std::string> expected = {"ctrl down", "down 400,240", "up 320,280",
                                               "ctrl up",   "down 20,40",   "up 20,40"};
    EXPECT_EQ(seen, expected);
}

// The defaults give no match timeout for a windowed run, while a headless run gets 60 seconds. Two
// calls to localPlayerId must differ when no --player-id was given.
TEST(HostOptionsTest, GameCentreAndMatchOptions) {
    HostOptions d;
    EXPECT_EQ(d.gameCenter, GameCenterService::Present);
    EXPECT_EQ(d.matchAddress, "127.0.0.1:47016");
    EXPECT_EQ(d.matchTimeoutSeconds(), 0);
    d.headless = true;
    EXPECT_EQ(d.matchTimeoutSeconds(), 60);
    // Without --player-id every start is a new player; the alias falls back to the login.
    EXPECT_NE(d.localPlayerId(), d.localPlayerId());
    EXPECT_TRUE(HostOptions::isPlayerText(d.localPlayerId()));
    EXPECT_TRUE(HostOptions::isPlayerText(d.localPlayerAlias()));

    HostOptions o;
    std::string error;
    // "--match" appears twice and the later address is expected to win. "--match-timeout 0" keeps
    // a zero timeout with no --headless given.
    const char* good[] = {"inkblade",
                          "--game-center",
                          "fail",
                          "--player-id",
                          "G:42",
                          "--player-alias",
                          "Ann Smith",
                          "--match",
                          "127.0.0.1:9",
                          "--match",
                          "localhost:5000",
                          "--invite",
                          "10.0.0.2:7",
                          "--host-match",
                          "--match-timeout",
                          "0",
                          "--movie",
                          "intro.mp4",
                          "--ftp-server",
                          "0",
                          "--ftp-root",
                          "/tmp/served",
                          "--alert-answer",
                          "2"};
    // Before parsing, -1 in ftpPort and alertAnswer means the option was not given. After parsing,
    // port 0 is a given value, not the unset one.
    EXPECT_EQ(o.ftpPort, -1);
    EXPECT_EQ(o.alertAnswer, -1) << "the cancel button by default";
    ASSERT_TRUE(o.parse(24, good, error)) << error;
    EXPECT_EQ(o.movie, "intro.mp4");
    EXPECT_EQ(o.ftpPort, 0);
    EXPECT_EQ(o.ftpRoot, "/tmp/served");
    EXPECT_EQ(o.alertAnswer, 2);
    EXPECT_EQ(o.gameCenter, GameCenterService::Failing);
    EXPECT_EQ(o.localPlayerId(), "G:42");
    EXPECT_EQ(o.localPlayerAlias(), "Ann Smith");
    EXPECT_EQ(o.matchAddress, "localhost:5000");
    EXPECT_EQ(o.invite, "10.0.0.2:7");
    EXPECT_TRUE(o.hostMatch);
    EXPECT_EQ(o.matchTimeoutSeconds(), 0);
    // The same object is parsed again, and the new game-centre value must replace "fail".
    const char* off[] = {"inkblade", "--game-center", "off"};
    ASSERT_TRUE(o.parse(3, off, error));
    EXPECT_EQ(o.gameCenter, GameCenterService::Absent);

    struct Bad {
        const char* option;
        std::string value;
        const char* says;
    };
    // Player text must be 1 to 64 printable characters, so a newline and a UTF-8 byte pair are
    // refused. A match address needs a host, a colon and a port from 1 to 65535. An FTP port may
    // be 0 to 65535, a timeout 0 to 86400, and an alert answer 0 to 2. The value is a std::string
    // so a 65-character text can be built.
    for (const Bad& c : {
             Bad{"--game-center", "maybe", "unknown game centre: 'maybe' (on, off or fail)"},
             Bad{"--player-id", "", "--player-id needs 1 to 64 printable characters"},
             Bad{"--player-id", std::string(65, 'x'), "--player-id needs 1 to 64"},
             Bad{"--player-alias", "Ann\nSmith", "--player-alias needs 1 to 64"},
             Bad{"--player-alias", "B\xc3\xa9", "--player-alias needs 1 to 64"},
             Bad{"--match", "127.0.0.1", "bad address: '127.0.0.1' (HOST:PORT"},
             Bad{"--match", ":80", "bad address"},
             Bad{"--match", "h:0", "bad address"},
             Bad{"--match", "h:65536", "bad address"},
             Bad{"--invite", "h/x:80", "bad address"},
             Bad{"--invite", "h:80 ", "bad address"},
             Bad{"--match-timeout", "-1", "bad match timeout"},
             Bad{"--match-timeout", "86401", "bad match timeout"},
             Bad{"--movie", "", "--movie needs a movie file"},
             Bad{"--alert-answer", "3", "bad alert answer: '3' (a button from 0 to 2)"},
             Bad{"--alert-answer", "-1", "bad alert answer"},
             Bad{"--ftp-server", "65536", "bad FTP port: '65536' (a number from 0 to 65535)"},
             Bad{"--ftp-server", "-1", "bad FTP port"},
             Bad{"--ftp-root", "", "--ftp-root needs a folder"},
         }) {
        HostOptions b;
        error.clear();
        const char* args[] = {"inkblade", c.option, c.value.c_str()};
        EXPECT_FALSE(b.parse(3, args, error)) << c.option << " " << c.value;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // 64 characters is the inclusive upper bound.
    EXPECT_TRUE(HostOptions::isPlayerText(std::string(64, 'x')));
}

// checkPicture must refuse a missing folder, naming the path in the message, and must refuse a
// path that is a folder. A writable path is accepted.
TEST(HostOptionsTest, PictureThatCannotBeWrittenIsRefusedBeforeTheRun) {
    test::TempDir dir;
    HostOptions o;
    std::string error;
    o.picture = dir.path() + "/frame.png";
    EXPECT_TRUE(o.checkPicture(error)) << error;
    // The check leaves no file behind.
    EXPECT_NE(::access(o.picture.c_str(), F_OK), 0);
    o.picture = dir.path() + "/no/such/folder/frame.png";
    EXPECT_FALSE(o.checkPicture(error));
    EXPECT_NE(error.find(o.picture), std::string::npos) << error;
    o.picture = dir.path();
    EXPECT_FALSE(o.checkPicture(error));
}

// The music folder and the scripted picker's answer: all, cancel or track numbers 1 to 20.
TEST(HostOptionsTest, MusicOptions) {
    struct Case {
        const char* pick;
        bool ok;
        bool all;
        std::vector<int> tracks;
    };
    // "all" sets musicPickAll and leaves no tracks, and "cancel" sets neither. Track lists keep
    // their typed order, such as 1,20,3, and each number must be 1 to 20 with no empty or
    // non-numeric item.
    for (const Case& c :
         {Case{"all", true, true, {}}, Case{"cancel", true, false, {}}, Case{"2", true, false, {2}},
          Case{"1,20,3", true, false, {1, 20, 3}}, Case{"0", false, false, {}},
          Case{"21", false, false, {}}, Case{"1,", false, false, {}}, Case{"", false, false, {}},
          Case{"1,x", false, false, {}}, Case{"-1", false, false, {}}}) {
        SCOPED_TRACE(c.pick);
        HostOptions o;
        std::string error;
        const char* args[] = {"inkblade", "--music", "/tmp/tracks", "--music-pick", c.pick};
        EXPECT_EQ(o.parse(5, args, error), c.ok) << error;
        if (!c.ok)
            continue;
        EXPECT_EQ(o.musicFolder, "/tmp/tracks");
        EXPECT_EQ(o.musicPickAll, c.all);
        EXPECT_EQ(o.musicPickTracks, c.tracks);
    }
    HostOptions o;
    std::string error;
    // An empty music folder is refused.
    const char* empty[] = {"inkblade", "--music", ""};
    EXPECT_FALSE(o.parse(3, empty, error));
}

TEST(HostOptionsTest, MemoryReportFramesAreKeptInOrder) {
    HostOptions o;
    std::string error;
    const char* args[] = {"inkblade", "--memory-report", "1240", "--memory-report",
                          "420",      "--memory-report", "420"};
    ASSERT_TRUE(o.parse(7, args, error)) << error;
    // Report frames come out sorted ascending, with the duplicate 420 kept: 1240, 420, 420 becomes
    // 420, 420, 1240.
    EXPECT_EQ(o.memoryReportFrames, (std::vector<int>{420, 420, 1240}));
    // Frames must be 1 to 1000000; zero, negatives, text, an empty value and 1000001 are refused.
    for (const char* bad : {"0", "-3", "x", "", "1000001"}) {
        HostOptions b;
        const char* one[] = {"inkblade", "--memory-report", bad};
        EXPECT_FALSE(b.parse(3, one, error)) << bad;
    }
}

}  // namespace
}  // namespace vosk
