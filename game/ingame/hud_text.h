#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/resource_id.h"
#include "game/app/game_mode.h"
#include "game/config/pack_numbers.h"

namespace vosk {

class Label;
class Node;

// The HUD's fonts: captions and counters, banners, small words.
constexpr res::Id kHudFont(pack::kFontFolder, pack::kCaptionFont);
constexpr res::Id kBannerFont(pack::kFontFolder, pack::kTitleFont);
constexpr res::Id kHudSmallFont(pack::kFontFolder, pack::kSmallFont);

// Anchor values of the HUD texts (bits 2-3 horizontal, bits 0-1 vertical).
constexpr unsigned kAnchorLeft = 4;
constexpr unsigned kAnchorLeftHalfDown = 6;
constexpr unsigned kAnchorLeftAsIs = 7;
constexpr unsigned kAnchorCentreDown = 9;
constexpr unsigned kAnchorCentreHalfDown = 10;
constexpr unsigned kAnchorRight = 12;
constexpr unsigned kAnchorRightDown = 13;
constexpr unsigned kAnchorRightHalfDown = 14;
// Every line centred within the block.
constexpr unsigned kHudLineAlignment = 8;

// Co-operative survival and the three competitive modes show the two players' kills.
inline bool isTwoPlayerHudMode(GameMode mode) {
    return mode == GameMode::Coop || isCompetitiveMode(mode);
}

// An alpha byte from a computed value: clamped to 0..255, then truncated. Every faded HUD text
// takes its alpha through here, so no out-of-range value reaches an integer conversion.
uint8_t hudAlpha(double value);

// Writes the HUD text style's three colours with alpha a: text (92, 15, 0), the gradient's
// lower corners (234, 1, 0) and the outline page (255, 255, 255).
void setHudColours(Label& label, uint8_t a);

// One HUD text: a label in the HUD style on a node of its own, appended to a parent node that
// owns both. It lays its text out again only when the text or the anchor changed, which makes
// an unchanged frame free of allocations. An unbuilt text (its placeholder or font was missing)
// takes every call and does nothing.
class HudText {
  public:
    HudText() = default;
    HudText(const HudText&) = delete;
    HudText& operator=(const HudText&) = delete;

    // The label with the font, opaque, at (x, y) of parent; false (with one WARNING naming the
    // font) when the font cannot be loaded.
    bool build(Node& parent, res::Id font, float x, float y);

    void setText(std::string_view text, unsigned anchor);
    void setAlpha(uint8_t a);

    bool built() const { return node_ != nullptr; }
    Node* node() const { return node_; }
    Label* label() const { return label_; }
    const std::string& text() const { return text_; }
    unsigned anchor() const { return anchor_; }

    // Off: every setText lays out again, as without the check (for measuring the check).
    static void setSkipUnchanged(bool skip);

  private:
    Node* node_ = nullptr;
    Label* label_ = nullptr;
    std::string text_;
    unsigned anchor_ = ~0u;
    bool laidOut_ = false;
};

// The clock text of seconds (truncated to whole seconds): m:ss with minutes unlimited, after
// "TIME " when prefix is set.
void setClockText(float seconds, HudText& text, unsigned anchor, bool prefix);
// The same text into out (at least 32 bytes); returns its length.
size_t formatClock(float seconds, bool prefix, char* out, size_t size);

// Writes prefix, value in decimal (with '-' when negative) and suffix into out, zero-terminated,
// and returns the text's length (HUD numbers are written every frame, so this is kept cheaper
// than a formatted print).
size_t formatNumber(const char* prefix, int value, const char* suffix, char* out, size_t size);
// The same as a view of out.
inline std::string_view numberText(const char* prefix, int value, const char* suffix, char* out,
                                   size_t size) {
    return std::string_view(out, formatNumber(prefix, value, suffix, out, size));
}

// A whole number from a float, truncated toward zero and held within the range of int (not a
// number gives 0), so that no HUD value makes the conversion undefined.
int truncateToInt(double value);

}  // namespace vosk
