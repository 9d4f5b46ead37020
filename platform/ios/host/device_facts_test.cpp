#include "platform/ios/host/device_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ios/host/host_options.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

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
        EXPECT_EQ(c.fps, r.fps);
        EXPECT_EQ(c.useDisplayLink, r.displayLink);
    }
}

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

TEST(DeviceFactsTest, VersionPartsOfAnySizeCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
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
        EXPECT_EQ(compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(DeviceFactsTest, ViewGeometryByScreen) {
    DeviceFacts facts;
    ViewGeometry g = viewGeometry(facts);
    EXPECT_EQ(g.pointsWidth, 320);
    EXPECT_EQ(g.pixelHeight, 480);
    EXPECT_EQ(g.offscreenKind, 0);
    facts.screenWidth = 640, facts.screenHeight = 960;
    g = viewGeometry(facts);
    EXPECT_EQ(g.pointsWidth, 320);
    EXPECT_EQ(g.pointsHeight, 480);
    EXPECT_EQ(g.pixelWidth, 640);
    EXPECT_EQ(g.offscreenKind, 1);
    facts.model = "iPad", facts.screenWidth = 768, facts.screenHeight = 1024;
    g = viewGeometry(facts);
    EXPECT_EQ(g.pointsWidth, 768);
    EXPECT_EQ(g.pixelHeight, 1024);
    EXPECT_EQ(g.offscreenKind, 2);
}

TEST(HostOptionsTest, ParsesAndRefuses) {
    HostOptions o;
    std::string error;
    const char* good[] = {"inkblade", "--headless", "--frames", "5",     "--display",
                          "tablet",   "--fps",      "30",       "--png", "out.png"};
    ASSERT_TRUE(o.parse(10, good, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.device.model, "iPad");
    EXPECT_EQ(o.device.screenWidth, 768);
    EXPECT_FALSE(o.device.openGLES2);
    EXPECT_EQ(o.picture, "out.png");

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
         }) {
        std::vector<const char*> args = {"inkblade"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostOptions o;
        std::string error;
        ASSERT_TRUE(o.parse(static_cast<int>(args.size()), args.data(), error)) << error;
        EXPECT_EQ(o.device.model, c.model) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(o.device.screenWidth, c.width) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(o.device.screenHeight, c.height) << c.args[0] << " " << c.args[1];
    }
}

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

}  // namespace
}  // namespace vosk
