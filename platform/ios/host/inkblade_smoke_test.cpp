// Runs the game's program itself and looks at the picture it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/folder.h"
#include "platform/ios/host/screen_image.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace demo = tools::democontent;

// The cards on a normal screen and, from the "@2x" pack, on high-resolution and tablet ones.
constexpr int kCardWidth = demo::kCardWidth, kCardHeight = demo::kCardHeight;
constexpr int kLargeCardWidth = demo::kCardWidth * demo::kHighResolutionScale;
constexpr int kLargeCardHeight = demo::kCardHeight * demo::kHighResolutionScale;

// The title card as the splash shows it: w x h screen pixels, centred on the screen.
void expectTitleCard(const ScreenImage& image, int w, int h) {
    ASSERT_LE(w, image.width);
    ASSERT_LE(h, image.height);
    const int left = (image.width - w) / 2, top = (image.height - h) / 2;
    std::vector<uint8_t> card(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row =
            image.rgba.data() + ((static_cast<size_t>(top + y) * image.width) + left) * 4;
        std::copy(row, row + static_cast<size_t>(w) * 4,
                  card.begin() + static_cast<size_t>(y) * w * 4);
    }
    for (const demo::Landmark* l : {&demo::kTitlePaper, &demo::kTitleInk, &demo::kTitleSeal}) {
        const Rgba got = demo::sampleLandmark(card, w, h, *l);
        // Scaling the picture up blends a little of its neighbours in.
        const int tolerance = l->tolerance + 12;
        EXPECT_NEAR(got.r, l->colour.r, tolerance) << l->x << ", " << l->y;
        EXPECT_NEAR(got.g, l->colour.g, tolerance) << l->x << ", " << l->y;
        EXPECT_NEAR(got.b, l->colour.b, tolerance) << l->x << ", " << l->y;
    }
}

// Absolute: a script the tests run moves to the tree's top.
std::string sourceFile(const char* name) {
    return std::filesystem::absolute(std::string(VOSK_HOST_SOURCE_DIR) + "/" + name).string();
}

// The leak checker's settings for the program, as environment assignments. No run touches a
// real save either: documents go to a temporary folder unless a later assignment sets one.
std::string lsanOptions() {
    static const test::TempDir documents;
    return "LSAN_OPTIONS=suppressions=" + sourceFile("lsan_suppressions.txt") + " XDG_DATA_HOME='" +
           documents.path() + "'";
}

int runProgram(const std::string& prefix, const std::string& args) {
    const std::string command =
        lsanOptions() + " " + prefix + " '" + VOSK_GAME_PROGRAM + "' " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InkbladeSmokeTest, HeadlessRunShowsTheTitleOnEveryDisplay) {
    struct Case {
        const char* args;
        int width, height;          // of the screen
        int cardWidth, cardHeight;  // of the title card on it
    };
    test::TempDir dir;
    for (const Case c : {
             Case{"--display normal", 480, 320, kCardWidth, kCardHeight},
             // The high-resolution card fills the screen, and sits centred on the tablet's.
             Case{"--display high", 960, 640, kLargeCardWidth, kLargeCardHeight},
             Case{"--display tablet", 1024, 768, kLargeCardWidth, kLargeCardHeight},
             Case{"--display normal --fps 30", 480, 320, kCardWidth, kCardHeight},
             Case{"--display normal --fps 30 --model 'iPod touch'", 480, 320, kCardWidth,
                  kCardHeight},
         }) {
        SCOPED_TRACE(c.args);
        const std::string png = dir.path() + "/frame.png";
        // 60 frames: a second (two at 30 frames per second) into the splash, which holds the
        // title fully shown from 0.5 s to 2.5 s.
        ASSERT_EQ(runProgram("", std::string("--headless --frames 60 --png ") + png + " " + c.args),
                  0);
        ScreenImage image;
        ASSERT_TRUE(readPng(png, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        expectTitleCard(image, c.cardWidth, c.cardHeight);
    }
}

// The place (fx, fy) of a picture drawn over the rectangle (left, top, w, h) of the screen.
Rgba sampleScreen(const ScreenImage& image, int left, int top, int w, int h, float fx, float fy) {
    const demo::Landmark spot{(left + fx * w) / image.width, (top + fy * h) / image.height, Rgba(),
                              0};
    return demo::sampleLandmark(image.rgba, image.width, image.height, spot);
}

// The last frame of a headless run of so many frames on the tablet, whose 1024 x 768 screen
// is larger than the 960 x 640 card: the opening views centre the card on black, the main menu
// stretches it over the whole screen.
ScreenImage tabletFrame(test::TempDir& dir, int frames, const std::string& extra = "") {
    const std::string png = dir.path() + "/frame.png";
    ScreenImage image;
    EXPECT_EQ(runProgram("", "--headless --display tablet --frames " + std::to_string(frames) +
                                 " --png " + png + " " + extra),
              0);
    EXPECT_TRUE(readPng(png, image));
    EXPECT_EQ(image.width, 1024);
    return image;
}

void expectNear(const Rgba& got, const Rgba& expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, expected.r, tolerance) << where;
    EXPECT_NEAR(got.g, expected.g, tolerance) << where;
    EXPECT_NEAR(got.b, expected.b, tolerance) << where;
}

TEST(InkbladeSmokeTest, SecondCardFollowsTheTitleThenTheMainMenu) {
    test::TempDir dir;
    const demo::Picture card = demo::drawSecondCard(demo::kHighResolutionScale);
    const std::pair<float, float> spots[] = {{0.5f, 0.5f}, {0.2f, 0.3f}, {0.8f, 0.7f}};
    auto cardAt = [&](float fx, float fy) {
        return demo::sampleLandmark(card.rgba, card.width, card.height,
                                    demo::Landmark{fx, fy, Rgba(), 0});
    };
    {
        // 4.5 s at 60 frames per second: the second view has held its card fully shown since
        // 3.5 s; the title view ended at 3.0 s.
        SCOPED_TRACE("second card");
        const ScreenImage image = tabletFrame(dir, 270);
        const int left = (image.width - kLargeCardWidth) / 2;
        const int top = (image.height - kLargeCardHeight) / 2;
        for (const auto& [fx, fy] : spots) {
            expectNear(sampleScreen(image, left, top, kLargeCardWidth, kLargeCardHeight, fx, fy),
                       cardAt(fx, fy), 16, std::to_string(fx) + ", " + std::to_string(fy));
        }
        // Black around the card.
        expectNear(sampleScreen(image, 0, 0, image.width, image.height, 0.01f, 0.5f),
                   Rgba(0, 0, 0, 255), 4, "border");
    }
    for (const bool gameCentre : {false, true}) {
        // 7.0 s: the second view ended at 6.0 s and the main menu stands in its grove, its
        // title on a paper strip.
        SCOPED_TRACE(gameCentre ? "main menu with the game centre" : "main menu");
        const ScreenImage image = tabletFrame(dir, 420, gameCentre ? "" : "--game-center off");
        const Rgba paper(demo::kMenuPaper[0], demo::kMenuPaper[1], demo::kMenuPaper[2], 255);
        // The layout's points are two pixels in the "@2x" pack; the root is the screen's centre.
        auto at = [&](int x, int y) {
            return image.at(image.width / 2 + 2 * x, image.height / 2 - 2 * y);
        };
        expectNear(at(-145, 120), paper, 4, "the title's strip");
        const Rgba ground = at(-220, -175);
        EXPECT_TRUE(ground.r > 80 && ground.r < 130 && ground.g > 65 && ground.b < 80)
            << "the grove's ground";
        // The pixels of a caption's width around a place (captions sit 4 units up) that pass.
        auto countAround = [&](int x, int y, const std::function<bool(Rgba)>& pass) {
            const int cx = image.width / 2 + 2 * x, cy = image.height / 2 - 2 * y - 4;
            int n = 0;
            for (int py = cy - 12; py <= cy + 12; ++py) {
                for (int px = cx - 60; px <= cx + 60; ++px)
                    n += pass(image.at(px, py));
            }
            return n;
        };
        const auto red = [](Rgba c) { return c.r > 150 && c.g < 90 && c.b < 90; };
        const auto buttonFace = [](Rgba c) { return c.r < 70 && c.g < 70 && c.b < 80; };
        // The title and the captions are red on their buttons; the MULTIPLAYER button only
        // with the game centre, else the grove shows where it would be.
        EXPECT_GT(countAround(0, 110, red), 40) << "title";
        EXPECT_GT(countAround(-90, 60, red), 40) << "QUEST";
        EXPECT_GT(countAround(90, -36, red), 40) << "OPTIONS";
        EXPECT_GT(countAround(-90, 60, buttonFace), 400) << "QUEST's button";
        if (gameCentre) {
            EXPECT_GT(countAround(90, 60, red), 40) << "MULTIPLAYER";
            EXPECT_GT(countAround(90, 60, buttonFace), 400) << "MULTIPLAYER's button";
        } else {
            EXPECT_EQ(countAround(90, 60, red), 0) << "MULTIPLAYER";
            EXPECT_EQ(countAround(90, 60, buttonFace), 0) << "where MULTIPLAYER would be";
        }
    }
}

TEST(InkbladeSmokeTest, WindowShowsTheTitleUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const std::string png = dir.path() + "/window.png";
    ASSERT_EQ(runProgram("xvfb-run -a -s '-screen 0 1280x1024x24'",
                         "--frames 60 --display high --png " + png),
              0);
    ScreenImage image;
    ASSERT_TRUE(readPng(png, image));
    EXPECT_EQ(image.width, 960);
    expectTitleCard(image, kLargeCardWidth, kLargeCardHeight);
}

// The mean of the red, green and blue values of every pixel, 0 to 255.
double meanBrightness(const ScreenImage& image) {
    double sum = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
    return image.rgba.empty() ? 0 : sum / (3.0 * image.rgba.size() / 4);
}

// Runs a shell command; its exit status, with what it wrote to stdout and stderr in output.
int runShell(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string gameCommand(const std::string& args) {
    return lsanOptions() + " " + quoted(VOSK_GAME_PROGRAM) + " " + args;
}

// A start without a window never opens the window library (nor the fifty it pulls in): it
// costs a user's start CPU for nothing. The loader says what it opens.
TEST(InkbladeSmokeTest, AHeadlessStartLoadsNoWindowLibrary) {
    std::string output;
    ASSERT_EQ(runShell("LD_DEBUG=libs " + gameCommand("--headless --frames 2"), output), 0)
        << output;
    EXPECT_NE(output.find("libGLESv1_CM"), std::string::npos) << "the loader said nothing";
    EXPECT_EQ(output.find("libSDL2"), std::string::npos);
}

TEST(InkbladeSmokeTest, RunGameScriptWithoutADisplayShowsMoreThanBlack) {
    test::TempDir dir;
    std::string output;
    const std::string script = std::string(VOSK_HOST_SOURCE_DIR) + "/../../../scripts/run-game.sh";
    ASSERT_EQ(
        runShell("env -u DISPLAY VOSK_BUILD_DIR=" + quoted(dir.path()) + " VOSK_GAME_PROGRAM=" +
                     quoted(std::filesystem::absolute(VOSK_GAME_PROGRAM).string()) + " " +
                     lsanOptions() + " bash " + quoted(script),
                 output),
        0)
        << output;
    const std::string png = dir.path() + "/last-frame.png";
    EXPECT_NE(output.find("Last frame written to " + png), std::string::npos) << output;
    ScreenImage image;
    ASSERT_TRUE(readPng(png, image));
    // The end of the splash's fade is a mean of 6.
    EXPECT_GT(meanBrightness(image), 32.0);
}

TEST(InkbladeSmokeTest, RefusesWhatWouldRunForeverOrLoseThePicture) {
    test::TempDir dir;
    dir.write("music/a.wav", "listed, not read");
    dir.write("music/b.mp3", "listed, not read");
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    for (const Case& c : {
             Case{"--no-such-option", 2, "unknown option"},
             Case{"--headless", 2, "--headless needs --frames"},
             Case{"--headless --frames ''", 2, "bad frame count"},
             Case{"--headless --frames 5 --png " + dir.path() + "/missing/frame.png", 2,
                  "cannot write the picture"},
             Case{"--headless --frames 5 --png " + dir.path(), 2, "cannot write the picture"},
             // Track numbers past the music folder's last track.
             Case{"--headless --frames 5 --music " + dir.path() + "/music --music-pick 1,3", 2,
                  "bad music pick: '1,3' (all, cancel, or track numbers from 1 to 2 with commas)"},
             Case{"--headless --frames 5 --music " + dir.path() + "/none --music-pick 1", 2,
                  "bad music pick: '1' (all or cancel: the music folder holds no tracks)"},
             // A display that cannot be opened: a window run never ends without one.
             Case{"--png " + dir.path() + "/x.png", 3, "give --headless --frames N"},
         }) {
        SCOPED_TRACE(c.args);
        std::string output;
        EXPECT_EQ(runShell("DISPLAY=:7913 EGL_PLATFORM=surfaceless " + gameCommand(c.args), output),
                  c.status);
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
    // With a frame count the run ends anyway, so it goes on offscreen.
    std::string output;
    const std::string png = dir.path() + "/frame.png";
    EXPECT_EQ(
        runShell("DISPLAY=:7913 EGL_PLATFORM=surfaceless " + gameCommand("--frames 5 --png " + png),
                 output),
        0)
        << output;
    EXPECT_NE(output.find("drawing offscreen"), std::string::npos) << output;
    ScreenImage image;
    EXPECT_TRUE(readPng(png, image));
}

TEST(InkbladeSmokeTest, MissingDataFolderIsNamedAndMovedBuildsFindTheirData) {
    test::TempDir dir;
    std::string output;
    const std::string missing = dir.path() + "/nowhere";
    EXPECT_EQ(runShell(gameCommand("--headless --frames 5 --bundle " + missing), output), 1);
    EXPECT_NE(output.find("[ERROR]"), std::string::npos) << output;
    EXPECT_NE(output.find("'" + missing + "'"), std::string::npos) << output;
    EXPECT_EQ(output.find("Could not open file: \n"), std::string::npos) << output;

    // The program moved elsewhere: first without its data, then with it beside it.
    const std::string moved = dir.path() + "/inkblade";
    ASSERT_EQ(std::system(("cp " + quoted(VOSK_GAME_PROGRAM) + " " + quoted(moved)).c_str()), 0);
    const std::string run = "env -u VOSK_BUNDLE " + lsanOptions() + " " + quoted(moved) +
                            " --headless --frames 60 --png " + dir.path() + "/frame.png";
    EXPECT_EQ(runShell(run, output), 1);
    EXPECT_NE(output.find("'" + dir.path() + "/data'"), std::string::npos) << output;
    // Absolute: the link is read from the temporary folder.
    const std::string data =
        std::filesystem::absolute(VOSK_GAME_PROGRAM).parent_path().string() + "/data";
    ASSERT_EQ(std::system(("ln -s " + quoted(data) + " " + quoted(dir.path() + "/data")).c_str()),
              0);
    EXPECT_EQ(runShell(run, output), 0) << output;
    ScreenImage image;
    ASSERT_TRUE(readPng(dir.path() + "/frame.png", image));
    expectTitleCard(image, kCardWidth, kCardHeight);
}

// A copy of the built data folder in dir.
std::string copyOfData(const test::TempDir& dir) {
    const std::filesystem::path data =
        std::filesystem::path(VOSK_GAME_PROGRAM).parent_path() / "data";
    const std::string copy = dir.path() + "/data";
    std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
    return copy;
}

// Pack file `file` of pack number `pack` rewritten with damage (the entries of the pack as it
// was are read through a folder over its bytes).
void damagePack(const std::string& file, uint16_t pack,
                const std::function<void(std::vector<uint8_t>&, const res::Folder&)>& damage) {
    std::vector<uint8_t> bytes = test::readFileBytes(file);
    const std::vector<uint8_t> built = bytes;
    damage(bytes, res::Folder(pack, built.data(), built.size()));
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// A copy of the built data folder in dir, with pack `pack` changed by damage.
std::string damagedData(
    const test::TempDir& dir, const char* pack,
    const std::function<void(std::vector<uint8_t>&, const res::Folder&)>& damage) {
    const std::string copy = copyOfData(dir);
    damagePack(copy + "/" + pack + ".mp", static_cast<uint16_t>(std::stoi(pack)), damage);
    return copy;
}

// Damage that changes, through change(bytes, data offset), every entry of the type whose
// stored data is larger than over bytes.
std::function<void(std::vector<uint8_t>&, const res::Folder&)> eachEntry(
    res::EntryType type, uint32_t over,
    const std::function<void(std::vector<uint8_t>&, uint32_t)>& change) {
    return [=](std::vector<uint8_t>& bytes, const res::Folder& f) {
        for (uint16_t i = 0; i < f.entryCapacity(); ++i) {
            const res::PackEntry& e = *f.entry(i);
            if (e.type() == type && e.storedSize() > over)
                change(bytes, e.dataOffset());
        }
    };
}

// A damaged install: a menu backdrop that does not read is left out and the main menu comes
// with its buttons; glyph pages that do not inflate end start-up with one line naming the
// font's pack file, not a menu of blank buttons.
TEST(InkbladeSmokeTest, DamagedPacksLeaveThePartOutOrEndStartUpNamingThePack) {
    {
        test::TempDir dir;
        // Every large layout of the pack (the menus' backdrops) gets an element kind that is none.
        const std::string data = damagedData(
            dir, "3",
            eachEntry(res::ENTRY_COMPOSITION, 4000,
                      [](std::vector<uint8_t>& bytes, uint32_t at) { bytes[at + 4] = 9; }));
        std::string output;
        const std::string png = dir.path() + "/menu.png";
        ASSERT_EQ(runShell(gameCommand("--headless --frames 420 --bundle " + quoted(data) +
                                       " --png " + quoted(png)),
                           output),
                  0)
            << output;
        EXPECT_NE(output.find("its part is left out id.folder: 3 id.res: "), std::string::npos)
            << output;
        EXPECT_NE(output.find(" in " + data + "/3.mp"), std::string::npos) << output;
        ScreenImage image;
        ASSERT_TRUE(readPng(png, image));
        // No backdrop: black at the corner. The title's paper strip and the QUEST button show.
        const Rgba corner = sampleScreen(image, 0, 0, image.width, image.height, 0.01f, 0.02f);
        expectNear(corner, Rgba(0, 0, 0, 255), 8, "corner");
        const Rgba strip = sampleScreen(image, 0, 0, image.width, image.height, 0.205f, 0.2f);
        expectNear(strip, Rgba(demo::kMenuPaper[0], demo::kMenuPaper[1], demo::kMenuPaper[2], 255),
                   16, "title strip");
        const Rgba quest = sampleScreen(image, 0, 0, image.width, image.height, 0.19f, 0.3125f);
        EXPECT_GT(quest.r + quest.g + quest.b, 24) << "QUEST button";
    }
    {
        test::TempDir dir;
        const std::string data = damagedData(
            dir, "0",
            eachEntry(res::ENTRY_TEXTURE, 64, [](std::vector<uint8_t>& bytes, uint32_t at) {
                for (uint32_t b = 16; b < 32; ++b)
                    bytes[at + b] ^= 0xFF;
            }));
        std::string output;
        EXPECT_EQ(runShell(gameCommand("--headless --frames 420 --bundle " + quoted(data)), output),
                  1);
        EXPECT_NE(output.find("Cannot build the main menu: its font {0, 0} does not load from "
                              "pack " +
                              data + "/0.mp; the game data is damaged, install it again"),
                  std::string::npos)
            << output;
    }
}

// A bad install: forty seeded bit flips in every pack of the data folder. These seeds reach
// the glyph pages of the captions' font, so start-up ends with one line naming that pack; on
// the way every line about a pack entry names its file, and nothing crashes or hangs.
TEST(InkbladeSmokeTest, SeededBitFlipsInEveryPackEndStartUpNamingThePack) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::TempDir dir;
        const std::string data = copyOfData(dir);
        std::vector<std::filesystem::path> packs;
        for (const auto& file : std::filesystem::directory_iterator(data))
            if (file.path().extension() == ".mp")
                packs.push_back(file.path());
        std::sort(packs.begin(), packs.end());
        std::mt19937 random(seed);
        for (const std::filesystem::path& pack : packs) {
            damagePack(pack.string(), static_cast<uint16_t>(std::stoi(pack.stem().string())),
                       [&](std::vector<uint8_t>& bytes, const res::Folder&) {
                           for (int flip = 0; flip < 40; ++flip) {
                               const size_t bit = random() % (bytes.size() * 8);
                               bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
                           }
                       });
        }
        std::string output;
        EXPECT_EQ(runShell(gameCommand("--headless --frames 420 --bundle " + quoted(data)), output),
                  1);
        std::vector<std::string> verdicts;
        size_t start = 0;
        for (size_t end = output.find('\n'); end != std::string::npos;
             start = end + 1, end = output.find('\n', start)) {
            const std::string line = output.substr(start, end - start);
            if (line.find("Cannot build") != std::string::npos)
                verdicts.push_back(line);
            if (line.find(" id.res: ") != std::string::npos) {
                EXPECT_NE(line.find(" in " + data + "/"), std::string::npos) << line;
            }
        }
        ASSERT_EQ(verdicts.size(), 1u) << output;
        EXPECT_NE(verdicts[0].find("Cannot build the main menu: "), std::string::npos);
        EXPECT_NE(verdicts[0].find(" does not load from pack " + data + "/"), std::string::npos)
            << verdicts[0];
    }
}

TEST(InkbladeSmokeTest, ConsoleKeepsOnlyTheProgramsOwnLines) {
    test::TempDir dir;
    std::string errors;
    // The machine's own sound set-up rather than the tests' null device: without sound
    // hardware the libraries' probe lines used to come out here.
    EXPECT_EQ(runShell("env -u ALSOFT_DRIVERS -u ALSOFT_CONF EGL_PLATFORM=surfaceless " +
                           gameCommand("--headless --frames 3") + " 2>&1 > /dev/null",
                       errors),
              0);
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("AL lib"), std::string::npos) << errors;
}

// A report comes at the first frame shown at or after its due frame: a slow machine may show
// more than one frame between two looks, so the count printed is the one shown, and reports
// that fall due by the same look come as one (a sanitizer build on a busy machine has shown
// 62 frames at its first look).
TEST(InkbladeSmokeTest, MemoryReportsComeOnceEachAfterTheirFrames) {
    std::string output;
    ASSERT_EQ(runShell("EGL_PLATFORM=surfaceless " +
                           gameCommand("--headless --frames 20 --memory-report 20 "
                                       "--memory-report 2 --memory-report 2"),
                       output),
              0)
        << output;
    std::vector<int> shown;
    std::vector<size_t> at;
    const std::string report = "Memory: after ";
    for (size_t p = output.find(report); p != std::string::npos; p = output.find(report, p + 1)) {
        shown.push_back(std::atoi(output.c_str() + p + report.size()));
        at.push_back(p);
    }
    // The repeated frame 2 reports once; frame 20 on its own unless one look covered both.
    ASSERT_GE(shown.size(), 1u) << output;
    ASSERT_LE(shown.size(), 2u) << output;
    EXPECT_GE(shown.front(), 2);
    EXPECT_GE(shown.back(), 20);
    if (shown.size() == 2) {
        EXPECT_LT(shown[0], 20) << output;
    }
    for (const char* row : {"private memory", "malloc heap in use", "GL texture storage",
                            "decoded sounds and music", "pack entries and files read and held",
                            "frame allocator's block", "the rest", "pack mappings, resident"})
        EXPECT_NE(output.find(row, at.back()), std::string::npos) << row;
}

TEST(InkbladeSmokeTest, StopSignalWithoutAWindowStillWritesThePicture) {
    test::TempDir dir;
    const std::string png = dir.path() + "/frame.png";
    for (const auto& [signal, number] : {std::pair<const char*, int>{"INT", 2}, {"TERM", 15}}) {
        SCOPED_TRACE(signal);
        std::remove(png.c_str());
        std::string output;
        // A run far longer than the test, stopped once it takes the signal: a loaded machine
        // can spend more than a few seconds starting, and a background job of the shell
        // ignores an interrupt until the program sets its own handler. The caught-signal
        // mask in /proc tells when that is (two minutes at most), but only once the shell's
        // child has become the program: until then the mask is the shell's own, which
        // catches the interrupt too.
        const std::string caught = "[ /proc/$pid/exe -ef " + quoted(VOSK_GAME_PROGRAM) +
                                   " ] && "
                                   "m=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$pid/status "
                                   "2>/dev/null) && "
                                   "[ $(( 0x${m:-0} >> " +
                                   std::to_string(number - 1) + " & 1 )) = 1 ]";
        EXPECT_EQ(runShell(gameCommand("--headless --frames 1000000 --png " + png) +
                               " & pid=$!; n=0; until " + caught +
                               " || [ $n -ge 600 ]; do sleep 0.2; n=$((n + 1)); done; kill -" +
                               signal + " $pid; wait $pid",
                           output),
                  0)
            << output;
        ScreenImage image;
        ASSERT_TRUE(readPng(png, image));
        EXPECT_EQ(image.width, 480);
    }
}

// By 7 s the loading thread has read the game's tables and the main menu stands: the start-up
// found every table in the built data, and none overran its room.
TEST(InkbladeSmokeTest, StartUpFindsEveryGameTable) {
    std::string output;
    ASSERT_EQ(runShell(gameCommand("--headless --frames 420"), output), 0) << output;
    for (const char* table : {"story_easy", "endless_hardcore", "endless_tower", "endless_waves",
                              "multiplayer_co_op_survival", "multiplayer_competitive_120",
                              "multiplayer_competitive_300", "multiplayer_competitive_600",
                              "singleplayer_challenges", "combos", "dojo"}) {
        EXPECT_EQ(output.find(std::string(table) + ".csv'"), std::string::npos) << output;
    }
    EXPECT_EQ(output.find("holds more than its room"), std::string::npos) << output;
}

// The command the README gives: through the menus and the opening cutscene into the first
// bamboo-forest level on a fresh profile, across its story event's bar, with strokes at the
// enemies there.
const char* const kForestCommand =
    "--headless --frames 1240 --seed 7 --tap 150,100@430 --tap 240,100@480 "
    "--tap 240,160@560 --tap 240,160@600 --tap 240,160@640 --tap 240,160@680 "
    "--tap 240,160@720 --tap 240,297@800 --tap 150,230@860 --stroke 240,110:240,230@960 "
    "--stroke 200,210:420,200@1100 --stroke 200,210:420,200@1140 "
    "--stroke 160,200:400,210@1180";

TEST(InkbladeSmokeTest, ScriptedTapsAndStrokesReachTheForestLevel) {
    test::TempDir dir;
    const std::string png = dir.path() + "/level.png";
    std::string output;
    // A fresh profile, as the README's command has it.
    ASSERT_EQ(runShell(lsanOptions() + " XDG_DATA_HOME=" + quoted(dir.path()) + " " +
                           quoted(VOSK_GAME_PROGRAM) + " " + kForestCommand + " --png " + png,
                       output),
              0)
        << output;
    ScreenImage image;
    ASSERT_TRUE(readPng(png, image));
    ASSERT_EQ(image.width, 480);
    // The share of the pixels of a rectangle (x, y from the top left) that pass.
    auto share = [&](int left, int top, int w, int h, const std::function<bool(Rgba)>& pass) {
        int n = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                n += pass(image.at(x, y));
        return static_cast<double>(n) / (w * h);
    };
    // The forest: its brown ground below, its pale sky between the stalks above.
    EXPECT_GT(share(0, 270, 480, 30,
                    [](Rgba c) { return c.r > 80 && c.r < 130 && c.g > 65 && c.b < 80; }),
              0.5)
        << "ground";
    EXPECT_GT(share(0, 60, 480, 60, [](Rgba c) { return c.r > 200 && c.g > 210 && c.b > 170; }),
              0.1)
        << "sky";
    // The level's screen, not the tutorial's: the HUD's pause sign at the top right and the
    // DOJO sign under it to its left, each a dark face with pale marks, no skip button at the
    // foot of the screen, and none of the menus' paper.
    const auto near = [](Rgba c, Rgba want) {
        return std::abs(c.r - want.r) < 24 && std::abs(c.g - want.g) < 24 &&
               std::abs(c.b - want.b) < 24;
    };
    for (const auto& [left, top] : {std::pair<int, int>{396, 44}, {436, 12}}) {
        SCOPED_TRACE(left == 396 ? "DOJO" : "pause");
        EXPECT_GT(share(left, top, 32, 32, [&](Rgba c) { return near(c, demo::kHudButtonFace); }),
                  0.35)
            << "face";
        EXPECT_GT(share(left, top, 32, 32, [&](Rgba c) { return near(c, demo::kHudSignMark); }),
                  0.2)
            << "marks";
    }
    EXPECT_LT(share(160, 284, 140, 26,
                    [](Rgba c) { return c.r < 70 && c.g < 60 && c.b < 70 && c.r > 35; }),
              0.5)
        << "skip button";
    const Rgba paper(demo::kMenuPaper[0], demo::kMenuPaper[1], demo::kMenuPaper[2], 255);
    EXPECT_LT(share(0, 0, 480, 320,
                    [&](Rgba c) {
                        return std::abs(c.r - paper.r) < 6 && std::abs(c.g - paper.g) < 6 &&
                               std::abs(c.b - paper.b) < 6;
                    }),
              0.2)
        << "menu";
}

TEST(InkbladeSmokeTest, ScriptedInputOptionsRefuseBadValues) {
    for (const char* args : {"--tap 240,160", "--stroke 1,2@5", "--seed -1"}) {
        std::string output;
        EXPECT_EQ(runShell(gameCommand(std::string("--headless --frames 5 ") + args), output), 2)
            << args;
        EXPECT_NE(output.find("bad "), std::string::npos) << output;
    }
}

TEST(InkbladeSmokeTest, FirstRunWritesTheSaveFileAndTheNextKeepsIt) {
    test::TempDir data;
    const std::string documents = "XDG_DATA_HOME='" + data.path() + "'";
    const std::string expected = test::TempDir::read(
        std::string(VOSK_HOST_SOURCE_DIR) + "/../../../game/app/testdata/tavorin_first_start.xml");
    ASSERT_FALSE(expected.empty());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(runProgram(documents, "--headless --frames 5"), 0);
        EXPECT_EQ(test::TempDir::read(data / "inkblade/tavorin.xml"), expected);
    }
}

}  // namespace
}  // namespace vosk
