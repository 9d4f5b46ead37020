/*
 * Builds and drives the HUD's text labels, and writes their numbers and clocks without a formatted
 * print. HudText::build loads the font, makes a styled label on a node of its own and hands that
 * node to the parent, keeping raw pointers to both. setText and setAlpha then act on that label,
 * and they do nothing when build never succeeded. A switch shared by every HudText decides whether
 * setText skips a layout when the text and the anchor are unchanged. formatClock chains two
 * formatNumber calls, and setClockText passes its result straight to setText.
 */
#include "game/ingame/hud_text.h"

#include <limits>
#include <memory>

#include "engine/core/log_message.h"
#include "engine/scene/font.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"

namespace vosk {

namespace {

// Shared by every HudText in the program; only setSkipUnchanged changes it.
bool skipUnchanged = true;
constexpr int kLabelFilter = 1;

}  // namespace

uint8_t hudAlpha(double value) {
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<uint8_t>(value);
}

void setHudColours(Label& label, uint8_t a) {
    label.color = Rgba(92, 15, 0, a);
    label.bottomColor = Rgba(234, 1, 0, a);
    label.secondPageColor = Rgba(255, 255, 255, a);
}

int truncateToInt(double value) {
    // NaN is the only value that is not equal to itself.
    if (!(value == value))
        return 0;
    // Clamping before the cast keeps values such as 1e30 out of an undefined conversion; 1e30
    // gives the largest int.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool HudText::build(Node& parent, res::Id font, float x, float y) {
    std::shared_ptr<Font> face = res::getFont(font);
    if (!face) {
        LogMessage(LOG_WARNING) << "HUD font {" << font.folder << ", " << font.res
                                << "} is missing; its text is left out";
        return false;
    }
    auto label = std::make_unique<Label>(face, RenderOptions(kLabelFilter));
    setHudColours(*label, 255);
    // The raw pointers are taken before ownership moves to the parent, and they stay valid while
    // the parent owns the node that owns the label.
    label_ = label.get();
    auto node = std::make_unique<Node>(std::move(label));
    node->x = x;
    node->y = y;
    node_ = node.get();
    parent.addChild(std::move(node));
    return true;
}

void HudText::setText(std::string_view text, unsigned anchor) {
    if (!label_)
        return;
    // laidOut_ makes the first call lay out even when its text is empty and its anchor matches the
    // stored one.
    if (skipUnchanged && laidOut_ && anchor == anchor_ && text_ == text)
        return;
    // text_ keeps its own copy, so the caller's view, often of a stack buffer as in setClockText,
    // may end after the call.
    text_.assign(text);
    anchor_ = anchor;
    laidOut_ = true;
    label_->setText(UString(text_), anchor, kHudLineAlignment, false);
}

void HudText::setAlpha(uint8_t a) {
    if (label_)
        setHudColours(*label_, a);
}

void HudText::setSkipUnchanged(bool skip) {
    skipUnchanged = skip;
}

size_t formatNumber(const char* prefix, int value, const char* suffix, char* out, size_t size) {
    // Room for the ten digits of a 32-bit int's largest magnitude plus a '-'.
    char digits[12];
    int n = 0;
    // Through unsigned, so the most negative int has a magnitude too.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Digits come out least significant first, and the do-while writes one '0' for 0; for -305 the
    // buffer holds "503-" and is read backwards as "-305".
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[n++] = '-';
    size_t at = 0;
    // put keeps the last byte for the terminator, so long output is cut short but stays
    // terminated; with size 0 nothing is written.
    const auto put = [&](char c) {
        if (at + 1 < size)
            out[at++] = c;
    };
    for (const char* p = prefix; *p; ++p)
        put(*p);
    while (n > 0)
        put(digits[--n]);
    for (const char* p = suffix; *p; ++p)
        put(*p);
    if (size > 0)
        out[at] = '\0';
    return at;
}

size_t formatClock(float seconds, bool prefix, char* out, size_t size) {
    const int t = truncateToInt(seconds);
    // For 125.9: t is 125, m is 2 and s is 5, which picks ":0", so the first call writes "2:0" and
    // the second appends "5".
    const int m = t / 60;
    const int s = t - 60 * m;
    // The minutes part, with its prefix and colon, then serves as the prefix of the seconds call.
    char minutes[24];
    formatNumber(prefix ? "TIME " : "", m, s <= 9 ? ":0" : ":", minutes, sizeof minutes);
    return formatNumber(minutes, s, "", out, size);
}

void setClockText(float seconds, HudText& text, unsigned anchor, bool prefix) {
    char buffer[32];
    // The length formatClock returns bounds the view, so setText sees only the characters written.
    text.setText(std::string_view(buffer, formatClock(seconds, prefix, buffer, sizeof buffer)),
                 anchor);
}

}  // namespace vosk
