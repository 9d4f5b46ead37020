#include "platform/ios/host/device_facts.h"

#include <gtest/gtest.h>

#include "platform/ios/host/host_options.h"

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
    EXPECT_EQ(compareVersions("3.9", "3.10"), -1);
    EXPECT_EQ(compareVersions("3.1.0", "3.1"), 0);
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
        {"inkblade", "--frames"},       {"inkblade", "--frames", "-1"},
        {"inkblade", "--frames", "5x"}, {"inkblade", "--display", "huge"},
        {"inkblade", "--screen", "10"}, {"inkblade", "--screen", "0x10"},
        {"inkblade", "--fps", "45"},    {"inkblade", "--fly"}};
    for (const auto& args : bad) {
        HostOptions b;
        error.clear();
        EXPECT_FALSE(b.parse(static_cast<int>(args.size()), args.data(), error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace vosk
