// Takes arbitrary bytes as a command line (arguments split at NUL bytes), reads it as the host
// does, and plays the scripted touches it gives through to their last mouse event. Besides the
// sanitizers' findings it stops on options accepted out of their range and on mouse events
// outside the points the touches name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/ios/host/host_options.h"
#include "platform/ios/host/scripted_input.h"

namespace {

constexpr int kMaxPoint = 4096;
constexpr int kMaxFrame = 1000000;

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<std::string> argumentsOf(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"inkblade"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (!arg.empty())
        args.push_back(arg);
    return args;
}

void checkOptions(const vosk::HostOptions& o) {
    check(o.frames >= 0 && o.frames <= kMaxFrame);
    check(!o.headless || o.frames > 0);
    check(o.requestedFps == 0 || o.requestedFps == 30 || o.requestedFps == 60);
    check(o.device.screenWidth >= 1 && o.device.screenWidth <= o.device.screenHeight &&
          o.device.screenHeight <= kMaxPoint);
    check(!o.device.model.empty() && !o.device.systemVersion.empty());
    // What goes into a match's hello and address is fit for it.
    check(o.playerId.empty() || vosk::HostOptions::isPlayerText(o.playerId));
    check(o.playerAlias.empty() || vosk::HostOptions::isPlayerText(o.playerAlias));
    check(vosk::HostOptions::isMatchAddress(o.matchAddress));
    check(o.invite.empty() || vosk::HostOptions::isMatchAddress(o.invite));
    check(o.matchTimeout >= -1 && o.matchTimeout <= 86400);
    for (const vosk::ScriptedTouch& t : o.touches) {
        check(t.points.size() == 1 || t.points.size() == 2);
        check(!t.pinch || t.points.size() == 2);
        check(t.frame >= 0 && t.frame <= kMaxFrame);
        for (const vosk::Vec2<float>& p : t.points)
            check(p.x >= 0 && p.x <= kMaxPoint && p.y >= 0 && p.y <= kMaxPoint);
    }
}

int coordinateOf(const SDL_Event& e) {
    return e.type == SDL_MOUSEMOTION ? std::max(e.motion.x, e.motion.y)
                                     : std::max(e.button.x, e.button.y);
}

// Asks for the frames on which something can happen, in rising order: every touch's frames
// from its start to its end, and as many frames after the last start as all touches last.
void play(const vosk::HostOptions& o) {
    vosk::ScriptedInput input;
    std::set<int> frames;
    int total = 0;
    for (const vosk::ScriptedTouch& t : o.touches) {
        input.add(t);
        total += t.length() + 1;
        for (int f = 0; f <= t.length(); ++f)
            frames.insert(t.frame + f);
    }
    const int lastStart = frames.empty() ? 0 : *frames.rbegin();
    for (int f = 1; f <= total; ++f)
        frames.insert(lastStart + f);
    size_t downs = 0, ups = 0, ctrlDowns = 0, ctrlUps = 0;
    for (int shown : frames) {
        for (const SDL_Event& e : input.eventsAfter(shown)) {
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                // Ctrl goes down only before a press and up only after its release.
                check(e.key.keysym.sym == SDLK_LCTRL);
                ctrlDowns += e.type == SDL_KEYDOWN;
                ctrlUps += e.type == SDL_KEYUP;
                check(ctrlUps <= ctrlDowns && ctrlDowns <= ctrlUps + 1);
                check(downs == ups);
                continue;
            }
            check(coordinateOf(e) >= 0 && coordinateOf(e) <= kMaxPoint);
            downs += e.type == SDL_MOUSEBUTTONDOWN;
            ups += e.type == SDL_MOUSEBUTTONUP;
            check(ups <= downs && downs <= ups + 1);
        }
    }
    // Every touch went down and came up again, every pinch inside its own Ctrl press.
    const size_t pinches = static_cast<size_t>(std::count_if(
        o.touches.begin(), o.touches.end(), [](const vosk::ScriptedTouch& t) { return t.pinch; }));
    check(!input.busy() && downs == o.touches.size() && ups == downs);
    check(ctrlDowns == pinches && ctrlUps == pinches);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Command lines are short; a long one only repeats options.
    if (size > 4096)
        return 0;
    const std::vector<std::string> args = argumentsOf(data, size);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    vosk::HostOptions options;
    std::string error;
    if (!options.parse(static_cast<int>(argv.size()), argv.data(), error)) {
        check(!error.empty());
        return 0;
    }
    checkOptions(options);
    play(options);
    return 0;
}
