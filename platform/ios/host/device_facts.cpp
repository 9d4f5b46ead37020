#include "platform/ios/host/device_facts.h"

#include <cstdlib>

namespace vosk {

int compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long x = 0, y = 0;
        while (i < a.size() && a[i] != '.')
            x = x * 10 + (a[i] >= '0' && a[i] <= '9' ? a[i] - '0' : 0), ++i;
        while (j < b.size() && b[j] != '.')
            y = y * 10 + (b[j] >= '0' && b[j] <= '9' ? b[j] - '0' : 0), ++j;
        if (x != y)
            return x < y ? -1 : 1;
        ++i, ++j;
    }
    return 0;
}

bool isHighResolutionScreen(const DeviceFacts& facts) {
    // The version is read as one number here, as the screen test always did.
    return std::strtof(facts.systemVersion.c_str(), nullptr) >= 3.2f && facts.screenWidth == 640 &&
           facts.screenHeight == 960;
}

bool hasTabletModel(const DeviceFacts& facts) {
    return facts.model.find("iPad") != std::string::npos;
}

bool displayLinkSupported(const DeviceFacts& facts) {
    return compareVersions(facts.systemVersion, "3.1") >= 0;
}

DeviceChoice chooseDevice(const DeviceFacts& facts) {
    DeviceChoice c;
    const bool highResolution = isHighResolutionScreen(facts);
    if (facts.model.find("iPhone") != std::string::npos) {
        c.deviceType = kPhone;
        c.displayType = facts.openGLES2 && highResolution ? kHighResolutionDisplay : kNormalDisplay;
        c.fps = facts.openGLES2 ? 60 : 30;
        // Without OpenGL ES 2 the App thread drives every frame.
        c.useDisplayLink = facts.openGLES2;
    } else if (facts.model.find("iPod") != std::string::npos) {
        c.deviceType = kIPodTouch;
        c.displayType = facts.openGLES2 && highResolution ? kHighResolutionDisplay : kNormalDisplay;
        c.fps = facts.openGLES2 ? 60 : 30;
        c.useDisplayLink = true;
    } else if (hasTabletModel(facts)) {
        c.deviceType = kIPad;
        c.displayType = kTabletDisplay;
    }
    return c;
}

ViewGeometry viewGeometry(const DeviceFacts& facts) {
    ViewGeometry g;
    const bool highResolution = isHighResolutionScreen(facts);
    const int scale = highResolution ? 2 : 1;
    g.pointsWidth = facts.screenWidth / scale;
    g.pointsHeight = facts.screenHeight / scale;
    g.pixelWidth = g.pointsWidth * scale;
    g.pixelHeight = g.pointsHeight * scale;
    g.offscreenKind = hasTabletModel(facts)
                          ? kTabletDisplay
                          : (highResolution ? kHighResolutionDisplay : kNormalDisplay);
    return g;
}

}  // namespace vosk
