#include "platform/ios/host/device_facts.h"

#include <cctype>
#include <cstdlib>

namespace vosk {

namespace {

// The leading digits of one dotted part, without leading zeros ("" for 0 and for an empty part).
std::string versionPart(const std::string& version, size_t& pos) {
    if (pos >= version.size())
        return std::string();
    size_t end = version.find('.', pos);
    if (end == std::string::npos)
        end = version.size();
    size_t first = pos, last = pos;
    while (last < end && std::isdigit(static_cast<unsigned char>(version[last])))
        ++last;
    while (first < last && version[first] == '0')
        ++first;
    pos = end + 1;
    return version.substr(first, last - first);
}

}  // namespace

int compareVersions(const std::string& a, const std::string& b) {
    // Parts are compared as strings of digits, so a part of any length compares by value.
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const std::string x = versionPart(a, i), y = versionPart(b, j);
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (x != y)
            return x < y ? -1 : 1;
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
