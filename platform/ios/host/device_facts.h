#pragma once

#include <string>

#include "engine/core/display_type.h"

namespace vosk {

// What start-up reads of the device. On Linux these come from the command line, so every kind
// of device the game knows can be started on one machine.
struct DeviceFacts {
    std::string model = "iPhone";
    std::string systemVersion = "4.1";
    // The main screen's current mode in pixels, held upright.
    int screenWidth = 320;
    int screenHeight = 480;
    bool openGLES2 = true;
};

// The device types start-up tells apart.
constexpr int kIPodTouch = 0;
constexpr int kPhone = 1;
constexpr int kIPad = 2;

// What start-up decides from the facts.
struct DeviceChoice {
    int deviceType = kPhone;
    int displayType = kNormalDisplay;
    float fps = 60;
    bool useDisplayLink = true;
};

// Compares dotted versions number by number ("3.10" is after "3.9"); -1, 0 or 1.
int compareVersions(const std::string& a, const std::string& b);
// System 3.2 or later with the 640 x 960 screen.
bool isHighResolutionScreen(const DeviceFacts& facts);
bool hasTabletModel(const DeviceFacts& facts);
// The display refresh can drive frames from system 3.1 on.
bool displayLinkSupported(const DeviceFacts& facts);
DeviceChoice chooseDevice(const DeviceFacts& facts);

// The GL view: its bounds in points, and its pixel size (twice the points on the
// high-resolution screen). Both upright.
struct ViewGeometry {
    int pointsWidth = 320;
    int pointsHeight = 480;
    int pixelWidth = 320;
    int pixelHeight = 480;
    // The offscreen texture the view keeps, as the canvas takes it from the display type: none
    // (normal), nearest filtering (high resolution), linear (tablet).
    int offscreenKind = kNormalDisplay;
};
ViewGeometry viewGeometry(const DeviceFacts& facts);

}  // namespace vosk
