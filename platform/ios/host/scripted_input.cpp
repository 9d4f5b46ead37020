/*
 * Turns scripted touch text into queued touches and plays them back as SDL mouse events, one call
 * per shown frame. The parsers accept only "points@frame" text within fixed limits, and they leave
 * the output untouched on any failure. add keeps the queue ordered by frame from the current touch
 * on. eventsAfter walks the current touch through press, evenly spaced moves and release, with a
 * held Ctrl key around a pinch. The current_ index and the began_ step counter carry that progress
 * between calls.
 */
#include "platform/ios/host/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vosk {

namespace {

// Upper bound for any scripted coordinate, in window points.
constexpr float kLargestPoint = 4096;
// Upper bound for a scripted start frame.
constexpr long kLastFrame = 1000000;

// A plain decimal number (digits with at most one point) from 0 to kLargestPoint.
bool parseCoordinate(const std::string& text, float& out) {
    // The length cap keeps strtof to short inputs; signs, exponents and spaces then fail the
    // character check.
    if (text.empty() || text.size() > 16)
        return false;
    int points = 0;
    for (const char c : text) {
        if (c == '.')
            ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    // A lone point has no digit to read.
    if (points > 1 || text == ".")
        return false;
    const float v = std::strtof(text.c_str(), nullptr);
    // Rejects values outside the range, such as "5000".
    if (!(v >= 0 && v <= kLargestPoint))
        return false;
    out = v;
    return true;
}

bool parsePoint(const std::string& text, Vec2<float>& out) {
    const size_t comma = text.find(',');
    return comma != std::string::npos && parseCoordinate(text.substr(0, comma), out.x) &&
           parseCoordinate(text.substr(comma + 1), out.y);
}

bool parseFrame(const std::string& text, int& out) {
    // At most seven digits, so strtol cannot overflow; "1000001" passes this check and fails the
    // bound below.
    if (text.empty() || text.size() > 7 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return false;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n > kLastFrame)
        return false;
    out = static_cast<int>(n);
    return true;
}

// "<points>@FRAME" with the points split at ':' into `count` points.
bool parseTouch(const std::string& text, size_t count, ScriptedTouch& touch) {
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return false;
    ScriptedTouch parsed;
    if (!parseFrame(text.substr(at + 1), parsed.frame))
        return false;
    const std::string points = text.substr(0, at);
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        // The last point takes the rest of the text, so extra points fail in parsePoint: the tap
        // "1,2:3,4@0" leaves "2:3,4" as a y coordinate and is rejected.
        const size_t end = i + 1 < count ? points.find(':', start) : points.size();
        if (end == std::string::npos)
            return false;
        Vec2<float> p;
        if (!parsePoint(points.substr(start, end - start), p))
            return false;
        parsed.points.push_back(p);
        start = end + 1;
    }
    // The caller's touch changes only once every part has parsed.
    touch = parsed;
    return true;
}

SDL_Event mouseEvent(Uint32 type, const Vec2<float>& p, const Vec2<float>& scale) {
    SDL_Event e{};
    e.type = type;
    // Rounded to the nearest mouse unit; for example, 10.5 points at scale 2 gives 21.
    const int x = static_cast<int>(std::lround(p.x * scale.x));
    const int y = static_cast<int>(std::lround(p.y * scale.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = 0;
        // Motion with the left button held, so it reads as a drag.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The left Ctrl key with its scancode, keycode and, on press only, its modifier flag.
SDL_Event ctrlKey(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    e.key.keysym.sym = SDLK_LCTRL;
    e.key.keysym.mod = type == SDL_KEYDOWN ? KMOD_LCTRL : KMOD_NONE;
    return e;
}

}  // namespace

int ScriptedTouch::length() const {
    // A tap lasts 2 frames after going down, and a stroke lasts 13: eventsAfter sends a move at
    // steps 1 to 12 and the release at step 13.
    return points.size() > 1 ? kStrokeSteps + 1 : 2;
}

bool ScriptedTouch::parseTap(const std::string& text, ScriptedTouch& touch) {
    return parseTouch(text, 1, touch);
}

bool ScriptedTouch::parseStroke(const std::string& text, ScriptedTouch& touch) {
    return parseTouch(text, 2, touch);
}

bool ScriptedTouch::parsePinch(const std::string& text, ScriptedTouch& touch) {
    if (!parseTouch(text, 2, touch))
        return false;
    touch.pinch = true;
    return true;
}

void ScriptedInput::add(const ScriptedTouch& touch) {
    // eventsAfter reads points.front(), so a touch without points is dropped.
    if (touch.points.empty())
        return;
    // Kept in the order of their frames; those of one frame in the order given.
    auto place = std::upper_bound(
        touches_.begin() + static_cast<std::ptrdiff_t>(current_), touches_.end(), touch,
        [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    // The touch under way stays first.
    if (began_ >= 0 && place == touches_.begin() + static_cast<std::ptrdiff_t>(current_))
        ++place;
    touches_.insert(place, touch);
}

std::vector<SDL_Event> ScriptedInput::eventsAfter(int shown, const Vec2<float>& scale) {
    std::vector<SDL_Event> events;
    if (!busy())
        return events;
    const ScriptedTouch& touch = touches_[current_];
    if (began_ < 0) {
        // Not due yet; a touch whose frame has passed starts on the next call, so one that
        // overlaps the touch before it waits.
        if (shown < touch.frame)
            return events;
        // Step 0 is the press; each later call advances one step.
        began_ = 0;
        if (touch.pinch)
            events.push_back(ctrlKey(SDL_KEYDOWN));
        events.push_back(mouseEvent(SDL_MOUSEBUTTONDOWN, touch.points.front(), scale));
        return events;
    }
    const int step = ++began_;
    const Vec2<float>& first = touch.points.front();
    const Vec2<float>& last = touch.points.back();
    if (step < touch.length()) {
        // Fraction of the way from the first point to the last, for example step 6 of a stroke
        // gives 6 / 12 = 0.5. A tap's single move sits at its only point.
        const float f = static_cast<float>(step) / static_cast<float>(touch.length() - 1);
        events.push_back(
            mouseEvent(SDL_MOUSEMOTION, first + (last - first) * std::min(f, 1.0f), scale));
        return events;
    }
    events.push_back(mouseEvent(SDL_MOUSEBUTTONUP, last, scale));
    if (touch.pinch)
        events.push_back(ctrlKey(SDL_KEYUP));
    // Moves on to the next touch, which presses at the earliest on the following call.
    ++current_;
    began_ = -1;
    return events;
}

}  // namespace vosk
