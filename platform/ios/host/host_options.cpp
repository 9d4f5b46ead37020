#include "platform/ios/host/host_options.h"

#include <cstdio>
#include <cstdlib>

namespace vosk {

const char* HostOptions::usage() {
    return "options:\n"
           "  --headless              no window; draw offscreen\n"
           "  --frames N              quit after N frames\n"
           "  --png FILE              write the last frame to FILE\n"
           "  --display normal|high|tablet\n"
           "                          the device: 320 x 480 phone, 640 x 960 phone, 768 x 1024\n"
           "                          tablet (default normal)\n"
           "  --fps 60|30             30: a device without OpenGL ES 2\n"
           "  --model NAME            device model (iPhone, iPod touch, iPad)\n"
           "  --system-version V      system version (default 4.0)\n"
           "  --screen WxH            screen pixels, upright\n"
           "  --no-es2                no OpenGL ES 2\n"
           "  --bundle DIR            the game's data folder\n";
}

bool HostOptions::parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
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
            char* end = nullptr;
            const long n = std::strtol(value, &end, 10);
            if (*end != '\0' || n < 0 || n > 1000000) {
                error = "bad frame count: " + std::string(value);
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
            device.openGLES2 = fps == "60";
        } else if (arg == "--model") {
            if (!needValue())
                return false;
            device.model = value;
        } else if (arg == "--system-version") {
            if (!needValue())
                return false;
            device.systemVersion = value;
        } else if (arg == "--screen") {
            if (!needValue())
                return false;
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(value, "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 || w > 4096 ||
                h > 4096) {
                error = "bad screen size: " + std::string(value);
                return false;
            }
            device.screenWidth = w, device.screenHeight = h;
        } else if (arg == "--no-es2") {
            device.openGLES2 = false;
        } else if (arg == "--bundle") {
            if (!needValue())
                return false;
            bundle = value;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace vosk
