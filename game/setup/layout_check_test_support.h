#pragma once

// Finds what a player would see as a broken layout on the screen now shown: two touchable
// things on top of each other, a text covered by a button or by a picture drawn over it or
// struck through by a rule, a text or a picture of words with anything drawn over it (a
// button's face, a HUD's portrait over a lesson's words), a caption that fills or leaves its
// button, a text or button off the screen or across a panel's edge, a picture poking out of its
// frame, and what a dialog over a screen leaves half visible at its edge; in a level, a HUD word or
// a story overlay's word at or past the screen's edge and a story figure cut by it. It reads the
// views and their scene nodes as they draw (rectangles of buttons, laid-out glyph boxes of labels),
// not the pixels.

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/app/button.h"
#include "engine/app/image_button.h"
#include "engine/app/scroll_view.h"
#include "engine/app/slider.h"
#include "engine/app/view.h"
#include "engine/app/view_stack.h"
#include "engine/core/rect.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/render/pixel_format.h"
#include "engine/render/texture.h"
#include "engine/scene/font.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/scene/text_drawable.h"
#include "game/frontend/challenge_select_view.h"
#include "game/frontend/extras_panel_view.h"
#include "game/frontend/front_end_view.h"
#include "game/frontend/hero_upgrade_panel.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/story_event_view.h"

namespace vosk::test {

struct LayoutItem {
    enum Kind { Text, Picture, Touchable };
    Kind kind = Picture;
    std::string name;
    Rect<float> box;
    // Draw order within the screen: later items are drawn over earlier ones.
    int order = 0;
    const Node* node = nullptr;
    // A picture that belongs to a button (its faces) or to the backdrop of its screen.
    bool ownedByButton = false;
    bool backdrop = false;
    // A text's line count, and whether it names a field (ends with a colon): such a name is
    // one line beside its value.
    int lines = 0;
    bool fieldName = false;
    // The views shown one over another: 0 the screen at the bottom, 1 a dialog over it, and
    // so on. A screen's panels (the extras, the DOJO's tabs) share its layer.
    int layer = 0;
    // Drawn by a level's game screen.
    bool inGame = false;
    // Drawn by a level's game screen or a story overlay over it: the HUD's words, a story
    // event's, a cutscene's pictures.
    bool inPlay = false;
    // The box before the screen's edge or a list's window cut it.
    Rect<float> whole;
    // What the item is seen through: a scrolled list's window, else the screen. A button's
    // box is what shows of it; cut marks one that the window cuts.
    Rect<float> window;
    bool cut = false;
    // A text's lines as its glyphs' pictures are drawn, before a window cuts them.
    std::vector<Rect<float>> lineBoxes;
    // A picture that texts and buttons sit on (see layoutFaults).
    bool panel = false;
    // A picture of words: cut from a page of alpha alone, as a lesson's or a card's sentences
    // are drawn. It is read as a text where something is drawn over it.
    bool words = false;
};

// A story overlay: a cutscene or a story event, which stand over a level.
inline bool isStoryOverlay(const View& view) {
    return dynamic_cast<const CutsceneView*>(&view) || dynamic_cast<const StoryEventView*>(&view);
}

// A picture the level draws over its world (a lesson's panel, a pointer at an orb): its node,
// the point in the level it is drawn at, and the level's units to the screen's.
struct LevelMark {
    const Node* node = nullptr;
    Vec2<float> at;
    float scale = 1;
};

inline std::string className(const void* object, const std::type_info& type) {
    (void)object;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    const size_t colons = s.rfind("::");
    return colons == std::string::npos ? s : s.substr(colons + 2);
}

inline std::string textOf(const TextDrawable& text) {
    std::string s;
    float lastY = text.placements().empty() ? 0 : text.placements().front().y;
    for (const GlyphPlacement& p : text.placements()) {
        if (p.y != lastY)
            s += ' ';
        lastY = p.y;
        s += p.code < 128 ? static_cast<char>(p.code) : '?';
    }
    return s;
}

// Overlapping by more than `slack` units both ways.
inline bool overlap(const Rect<float>& a, const Rect<float>& b, float slack) {
    const float w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const float h = std::min(a.top(), b.top()) - std::max(a.bottom(), b.bottom());
    return w > slack && h > slack;
}

// Inside, or beyond an edge by no more than `slack` units.
inline bool inside(const Rect<float>& in, const Rect<float>& out, float slack) {
    return in.left() >= out.left() - slack && in.right() <= out.right() + slack &&
           in.bottom() >= out.bottom() - slack && in.top() <= out.top() + slack;
}

inline bool holdsPoint(const Rect<float>& r, float x, float y) {
    return x > r.left() && x < r.right() && y > r.bottom() && y < r.top();
}

inline std::string boxText(const Rect<float>& r) {
    char s[96];
    std::snprintf(s, sizeof s, "(%.0f,%.0f %.0fx%.0f)", r.left(), r.bottom(), r.size.x, r.size.y);
    return s;
}

class LayoutCollector {
  public:
    explicit LayoutCollector(Rect<float> screen) : screen_(screen) {}

    // Adds a view on the stack: its nodes, then its children, as View::draw goes. A game's
    // screen draws its level's marks first, under its HUD.
    void addView(View& view, int layer = 0, const std::vector<LevelMark>& marks = {}) {
        if (!view.visible())
            return;
        layer_ = layer;
        inGame_ = dynamic_cast<GameView*>(&view) != nullptr;
        inPlay_ = inGame_ || isStoryOverlay(view);
        clip_ = screen_;
        const std::string viewName = className(&view, typeid(view));
        for (const LevelMark& mark : marks) {
            if (!inGame_ || !mark.node)
                continue;
            Transform level;
            level.a = level.d = mark.scale;
            level.tx = mark.at.x * mark.scale;
            level.ty = mark.at.y * mark.scale;
            addNode(*mark.node, level, "level", nullptr, false, "");
        }
        Transform t;
        const Vec2<float> origin = view.absolutePosition();
        t.tx = origin.x;
        t.ty = origin.y;
        const Node* backdrop = nullptr;
        if (auto* screen = dynamic_cast<FrontEndView*>(&view); screen && screen->root())
            backdrop = screen->root()->findChild(0);
        if (isStoryOverlay(view)) {
            addStoryOverlay(view, t, viewName);
        } else {
            for (const std::unique_ptr<Node>& node : view.nodes())
                addNode(*node, t, viewName, backdrop, false, "");
        }
        for (const View& child : view.children())
            addChild(const_cast<View&>(child), viewName, backdrop);
    }

    std::vector<LayoutItem>& items() { return items_; }
    // A story overlay's figures: each a group of pictures moved as one (a nested clip), its
    // whole box.
    const std::vector<LayoutItem>& figures() const { return figures_; }

  private:
    // High-resolution and tablet screens draw a story overlay's picture in the offscreen pass,
    // at half the screen's pixels, and a story event's word over it at the screen's.
    void addStoryOverlay(View& view, const Transform& at, const std::string& viewName) {
        Transform t = at;
        const bool offscreen = screen_.size.x > 480;
        if (offscreen)
            t.a = t.d = 2;
        for (const std::unique_ptr<Node>& node : view.nodes()) {
            addNode(*node, t, viewName, nullptr, false, "");
            for (const Node& track : node->children())
                addFigure(track, node->transformAt(t, Vec2<float>(0, 0)), viewName);
        }
        auto* event = dynamic_cast<StoryEventView*>(&view);
        if (event && event->labelNode() && !event->labelNode()->parent()) {
            Transform label = at;
            label.tx += screen_.size.x / 2;
            label.ty += screen_.size.y / 2;
            addNode(*event->labelNode(), label, viewName, nullptr, false, "");
        }
    }

    // A track of several pictures (a figure of legs, body, head and blade) is one figure.
    void addFigure(const Node& track, const Transform& parent, const std::string& viewName) {
        LayoutItem figure;
        int pictures = 0;
        const std::function<void(const Node&, const Transform&)> gather =
            [&](const Node& node, const Transform& above) {
                const Transform t = node.transformAt(above, Vec2<float>(0, 0));
                const Drawable& d = *node.drawable;
                if (d.visible && shown(d) && !d.isKindOf(TextDrawable::classTypeId) &&
                    std::fabs(t.a * t.d - t.b * t.c) > 1e-9f) {
                    const Polygon outline = d.outline(t);
                    if (!outline.empty()) {
                        const Rect<float> box = outline.boundingRect();
                        figure.whole = pictures == 0 ? box : unite(figure.whole, box);
                        ++pictures;
                    }
                }
                for (const Node& child : node.children())
                    gather(child, t);
            };
        gather(track, parent);
        if (pictures < 2)
            return;
        figure.name = viewName + " figure /" + std::to_string(track.key);
        figure.box = intersection(figure.whole, screen_);
        figure.layer = layer_;
        figure.inPlay = true;
        figures_.push_back(figure);
    }

    static Rect<float> unite(const Rect<float>& a, const Rect<float>& b) {
        const float l = std::min(a.left(), b.left()), r = std::max(a.right(), b.right());
        const float bo = std::min(a.bottom(), b.bottom()), t = std::max(a.top(), b.top());
        return Rect<float>(l, bo, r - l, t - bo);
    }

    void addChild(View& child, const std::string& viewName, const Node* backdrop) {
        if (!child.visible() || child.paused())
            return;
        const Rect<float> own(child.absolutePosition(), child.rect().size);
        const Rect<float> seen = intersection(own, clip_);
        if (seen.size.x <= 0 || seen.size.y <= 0) {
            // Scrolled out of its list's window.
        } else if (!dynamic_cast<ImageButton*>(&child) && inside(screen_, own, 0)) {
            // A tap anywhere (a cutscene's skip): nothing a player sees as a button.
        } else if (auto* button = dynamic_cast<Button*>(&child); button && child.enabled()) {
            LayoutItem item;
            item.kind = LayoutItem::Touchable;
            item.name = viewName + " button";
            item.box = seen;
            item.order = order_++;
            item.layer = layer_;
            item.inGame = inGame_;
            item.window = clip_;
            item.cut = !inside(own, clip_, 0);
            if (auto* image = dynamic_cast<ImageButton*>(&child))
                item.node = image->node();
            items_.push_back(item);
        } else if (dynamic_cast<Slider*>(&child) && child.enabled()) {
            LayoutItem item;
            item.kind = LayoutItem::Touchable;
            item.name = viewName + " slider";
            item.box = seen;
            item.order = order_++;
            item.layer = layer_;
            item.inGame = inGame_;
            items_.push_back(item);
        }
        Transform t;
        const Vec2<float> origin = child.absolutePosition();
        t.tx = origin.x;
        t.ty = origin.y;
        // A scrolled list shows only what lies in its window.
        const Rect<float> outerClip = clip_;
        if (auto* scroll = dynamic_cast<ScrollView*>(&child)) {
            clip_ = intersection(clip_, Rect<float>(origin, child.rect().size));
            // Its own nodes move with its content, on whole units as it draws them.
            const Rect<float>& r = child.rect();
            t.tx += std::floor(r.origin.x + scroll->contentRect().origin.x) - r.origin.x;
            t.ty += std::floor(r.origin.y + scroll->contentRect().origin.y) - r.origin.y;
        }
        for (const std::unique_ptr<Node>& node : child.nodes())
            addNode(*node, t, viewName, backdrop, false, "");
        for (const View& grandChild : child.children())
            addChild(const_cast<View&>(grandChild), viewName, backdrop);
        clip_ = outerClip;
    }

    static Rect<float> intersection(const Rect<float>& a, const Rect<float>& b) {
        const float l = std::max(a.left(), b.left()), r = std::min(a.right(), b.right());
        const float bo = std::max(a.bottom(), b.bottom()), t = std::min(a.top(), b.top());
        return Rect<float>(l, bo, std::max(0.0f, r - l), std::max(0.0f, t - bo));
    }

    void addNode(const Node& node, const Transform& parent, const std::string& viewName,
                 const Node* backdrop, bool inBackdrop, const std::string& path) {
        const Transform t = node.transformAt(parent, Vec2<float>(0, 0));
        const std::string here = path + "/" + std::to_string(node.key);
        inBackdrop = inBackdrop || &node == backdrop;
        const Drawable& d = *node.drawable;
        if (d.visible) {
            LayoutItem item;
            item.node = &node;
            item.backdrop = inBackdrop;
            item.order = order_++;
            item.layer = layer_;
            item.inGame = inGame_;
            item.inPlay = inPlay_;
            // A node scaled to nothing (a bar with no fill yet) covers nothing; asking its
            // outline would only log a polygon without area.
            if (std::fabs(t.a * t.d - t.b * t.c) > 1e-9f) {
                const Polygon outline = d.outline(t);
                if (!outline.empty()) {
                    item.whole = outline.boundingRect();
                    item.box = intersection(item.whole, clip_);
                }
            }
            if (item.box.size.x > 0 && item.box.size.y > 0) {
                if (d.isKindOf(TextDrawable::classTypeId)) {
                    const auto& text = static_cast<const TextDrawable&>(d);
                    item.kind = LayoutItem::Text;
                    item.name = "\"" + textOf(text) + "\"";
                    std::set<float> rows;
                    for (const GlyphPlacement& p : text.placements())
                        rows.insert(p.y);
                    item.lines = static_cast<int>(rows.size());
                    item.fieldName =
                        !text.placements().empty() && text.placements().back().code == ':';
                    item.window = clip_;
                    item.lineBoxes = lineBoxes(text, t);
                    items_.push_back(item);
                } else if (shown(d)) {
                    item.kind = LayoutItem::Picture;
                    item.words = cutFromWordsPage(d);
                    item.name = viewName + (item.words ? " words " : " picture ") + here;
                    items_.push_back(item);
                }
            }
        }
        for (const Node& child : node.children())
            addNode(child, t, viewName, backdrop, inBackdrop, here);
    }

    // Each line's glyph pictures as the text draws them (with the glyphs' offsets, which its
    // outline leaves out), through t.
    static std::vector<Rect<float>> lineBoxes(const TextDrawable& text, const Transform& t) {
        std::vector<Rect<float>> lines;
        float lineY = 0;
        for (const GlyphPlacement& p : text.placements()) {
            const Glyph& g = text.font()->glyph(p.code);
            if (g.width == 0 || g.height == 0)
                continue;
            const float x0 = p.x + g.xOffset, y0 = p.y + g.yOffset;
            const Vec2<float> corners[4] = {
                {x0, y0}, {x0 + g.width, y0}, {x0, y0 + g.height}, {x0 + g.width, y0 + g.height}};
            constexpr float kFar = std::numeric_limits<float>::infinity();
            float l = kFar, r = -kFar, b = kFar, top = -kFar;
            for (const Vec2<float>& c : corners) {
                const float x = t.a * c.x + t.b * c.y + t.tx, y = t.c * c.x + t.d * c.y + t.ty;
                l = std::min(l, x), r = std::max(r, x), b = std::min(b, y), top = std::max(top, y);
            }
            if (lines.empty() || p.y != lineY) {
                lines.emplace_back(l, b, r - l, top - b);
                lineY = p.y;
                continue;
            }
            Rect<float>& line = lines.back();
            const float left = std::min(line.left(), l), bottom = std::min(line.bottom(), b);
            line = Rect<float>(left, bottom, std::max(line.right(), r) - left,
                               std::max(line.top(), top) - bottom);
        }
        return lines;
    }

    // Words and glyphs are drawn from pages of alpha alone, tinted; no other picture is.
    static bool cutFromWordsPage(const Drawable& d) {
        if (!d.isKindOf(SpriteDrawable::classTypeId))
            return false;
        const Image& image = static_cast<const SpriteDrawable&>(d).image();
        return image.texture && image.texture->pixelFormat() &&
               image.texture->pixelFormat()->id == vre::PixelFormat::kAlpha8;
    }

    static bool shown(const Drawable& d) {
        if (d.isKindOf(DRAWABLE_TYPE_EMPTY))
            return false;
        if (d.isKindOf(ColorQuadDrawable::classTypeId)) {
            const auto& quad = static_cast<const ColorQuadDrawable&>(d);
            return !quad.indexed() && quad.color.a > 0;
        }
        if (d.isKindOf(ColoredDrawable::classTypeId))
            return static_cast<const ColoredDrawable&>(d).color.a > 0;
        return true;
    }

    Rect<float> screen_;
    std::vector<LayoutItem> items_;
    std::vector<LayoutItem> figures_;
    Rect<float> clip_;
    int order_ = 0;
    int layer_ = 0;
    bool inGame_ = false;
    bool inPlay_ = false;
};

// The panels that open over a screen and belong to it; the challenge select's title and BACK
// lie over the list below as one screen.
inline bool panelOfItsScreen(View* view) {
    return dynamic_cast<ExtrasPanelView*>(view) || dynamic_cast<HeroUpgradePanel*>(view) ||
           dynamic_cast<NinjutsuPanel*>(view) || dynamic_cast<ChallengeSelectView*>(view);
}

// Whether a view hides everything below it: its pictures together cover the whole screen (a
// grid of points over it, each under one of them), or it is the game's screen, whose level
// fills it.
inline bool coversScreen(View& view, const Rect<float>& screen) {
    if (dynamic_cast<GameView*>(&view))
        return true;
    LayoutCollector alone(screen);
    alone.addView(view);
    constexpr int kAcross = 24, kUp = 16;
    for (int i = 0; i < kAcross; ++i) {
        for (int j = 0; j < kUp; ++j) {
            const float x = screen.left() + screen.size.x * (i + 0.5f) / kAcross;
            const float y = screen.bottom() + screen.size.y * (j + 0.5f) / kUp;
            const auto under = [&](const LayoutItem& item) {
                return item.kind == LayoutItem::Picture && holdsPoint(item.box, x, y);
            };
            if (std::none_of(alone.items().begin(), alone.items().end(), under))
                return false;
        }
    }
    return true;
}

// The views a player sees as one screen, bottom first: the top view with the panels over its
// screen (the extras panel, the DOJO's tabs), and under a dialog that leaves the screen
// around it in sight, the screen below and its panels too, down to a view that fills the
// screen.
inline std::vector<View*> shownScreen(ViewStack& views, const Rect<float>& screen) {
    std::vector<View*> shown;
    for (View& view : views.views()) {
        shown.push_back(&view);
        if (panelOfItsScreen(&view) || !view.visible())
            continue;
        if (coversScreen(view, screen))
            break;
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

using LayoutFault = std::function<void(const std::string&)>;

// A dialog over a screen that hides a panel of it all but a strip along the dialog's edge: the
// screen shows through around the dialog, cut off, with nothing whole to read in the strip.
// A strip that holds a whole text or button of its screen (a menu's title above a question
// over it) is the screen left in sight on purpose.
inline void showingThroughFaults(const std::vector<LayoutItem>& items, float slack,
                                 const LayoutFault& fault) {
    std::map<int, Rect<float>> dialogs;
    for (const LayoutItem& d : items) {
        if (!d.panel || d.layer == 0)
            continue;
        auto [at, added] = dialogs.emplace(d.layer, d.box);
        if (!added) {
            Rect<float>& r = at->second;
            const float left = std::min(r.left(), d.box.left());
            const float bottom = std::min(r.bottom(), d.box.bottom());
            r = Rect<float>(left, bottom, std::max(r.right(), d.box.right()) - left,
                            std::max(r.top(), d.box.top()) - bottom);
        }
    }
    for (const auto& [layer, d] : dialogs) {
        for (const LayoutItem& p : items) {
            if (!p.panel || p.layer >= layer || p.inGame || !overlap(p.box, d, slack) ||
                inside(p.box, d, slack))
                continue;
            const struct {
                const char* edge;
                float depth;
                Rect<float> strip;
            } strips[] = {
                {"top", p.box.top() - d.top(),
                 Rect<float>(p.box.left(), d.top(), p.box.size.x, p.box.top() - d.top())},
                {"bottom", d.bottom() - p.box.bottom(),
                 Rect<float>(p.box.left(), p.box.bottom(), p.box.size.x,
                             d.bottom() - p.box.bottom())},
                {"left", d.left() - p.box.left(),
                 Rect<float>(p.box.left(), p.box.bottom(), d.left() - p.box.left(), p.box.size.y)},
                {"right", p.box.right() - d.right(),
                 Rect<float>(d.right(), p.box.bottom(), p.box.right() - d.right(), p.box.size.y)},
            };
            for (const auto& s : strips) {
                if (s.depth <= slack)
                    continue;
                const auto whole = [&](const LayoutItem& r) {
                    return r.kind != LayoutItem::Picture && r.layer == p.layer &&
                           inside(r.box, s.strip, slack);
                };
                if (std::none_of(items.begin(), items.end(), whole))
                    fault(p.name + " " + boxText(p.box) + " shows through along the " + s.edge +
                          " edge of the view over it " + boxText(d));
            }
        }
    }
}

// Buttons that keep no room from the edge of the panel they sit on, and captioned buttons
// that run close to the screen's edges.
inline void buttonEdgeFaults(const std::vector<LayoutItem>& items, const Rect<float>& screen,
                             float slack, const LayoutFault& fault) {
    // A button keeps this much of its panel free around it, and a captioned button this much
    // of the screen.
    const float panelMargin = 4 * slack;
    const float screenMargin = 8 * slack;
    const auto margin = [](const Rect<float>& in, const Rect<float>& out) {
        return std::min({in.left() - out.left(), out.right() - in.right(),
                         in.bottom() - out.bottom(), out.top() - in.top()});
    };
    const auto captioned = [&](const LayoutItem& button) {
        return std::any_of(items.begin(), items.end(), [&](const LayoutItem& text) {
            return text.kind == LayoutItem::Text && text.layer == button.layer &&
                   holdsPoint(button.box, text.box.origin.x + text.box.size.x / 2,
                              text.box.origin.y + text.box.size.y / 2);
        });
    };
    for (const LayoutItem& b : items) {
        if (b.kind != LayoutItem::Touchable || b.cut)
            continue;
        for (const LayoutItem& p : items) {
            if (p.panel && p.layer == b.layer && p.order < b.order && inside(b.box, p.box, slack) &&
                margin(b.box, p.box) < panelMargin)
                fault(b.name + " sits on the edge of its panel " + p.name + " " + boxText(p.box));
        }
        if (b.node && inside(b.box, screen, slack) && margin(b.box, screen) < screenMargin &&
            captioned(b))
            fault(b.name + " runs close to the screen's edge");
    }
}

// A text line that a scrolled window cuts shows as a strip of glyph tops or feet. Only its
// height counts: a word sliding in across the screen's side is the edge rules' to judge.
inline void cutLineFaults(const std::vector<LayoutItem>& items, const LayoutFault& fault) {
    // Half a pixel into the window lights a row of pixels there.
    constexpr float kPixelRow = 0.5f;
    for (const LayoutItem& text : items) {
        for (const Rect<float>& line : text.lineBoxes) {
            const float shownBelow = std::max(line.bottom(), text.window.bottom());
            const float shownAbove = std::min(line.top(), text.window.top());
            const bool cut = line.bottom() < text.window.bottom() - kPixelRow ||
                             line.top() > text.window.top() + kPixelRow;
            if (shownAbove - shownBelow >= kPixelRow && cut)
                fault("a line of " + text.name + " " + boxText(line) +
                      " shows cut by the edge of its window " + boxText(text.window));
        }
    }
}

// A rule: a line a few points thick (slack is a point), drawn as a brush stroke under or
// beside texts.
inline bool isRuleOf(const LayoutItem& p, float slack) {
    const float thin = std::min(p.box.size.x, p.box.size.y);
    const float thick = std::max(p.box.size.x, p.box.size.y);
    return p.kind == LayoutItem::Picture && !p.ownedByButton && thin <= 8 * slack &&
           thick >= 4 * thin;
}

// A rule that runs along a text's top or foot (a title's underline): it meets no more than a
// quarter of the text's height, at the text's edge.
inline bool underlines(const LayoutItem& rule, const Rect<float>& text, float slack) {
    if (!isRuleOf(rule, slack))
        return false;
    const float bottom = std::max(rule.box.bottom(), text.bottom());
    const float top = std::min(rule.box.top(), text.top());
    return top - bottom <= text.size.y / 4 &&
           (bottom <= text.bottom() + slack || top >= text.top() - slack);
}

// A text, or a picture of words, under something drawn after it on the same screen: a HUD's
// portrait or bars over a lesson's words, a button's face over a caption that is not its own.
// A picture that is neither a button's face nor the screen's backdrop over a label is the
// "covers text" fault of layoutFaults and not told twice. A rule along the words' foot (a
// title's underline) is meant.
inline void drawnOverTextFaults(const std::vector<LayoutItem>& items, float slack,
                                const LayoutFault& fault) {
    for (const LayoutItem& text : items) {
        const bool label = text.kind == LayoutItem::Text;
        if (!label && !text.words)
            continue;
        for (const LayoutItem& over : items) {
            if (over.kind != LayoutItem::Picture || over.layer != text.layer ||
                over.order <= text.order || !overlap(text.box, over.box, slack))
                continue;
            if ((label && !over.ownedByButton && !over.backdrop) ||
                underlines(over, text.box, slack))
                continue;
            fault(over.name + " " + boxText(over.box) + " is drawn over " +
                  (label ? "text " : "the words of ") + text.name +
                  (label ? "" : " " + boxText(text.box)));
        }
    }
}

// What is wrong with the layout of the views, bottom first; each fault names the screen, the
// display and the two items.
inline std::vector<std::string> layoutFaults(const std::vector<View*>& views,
                                             const Rect<float>& screen, const std::string& where,
                                             const std::vector<LevelMark>& marks = {}) {
    LayoutCollector collector(screen);
    int layer = -1;
    for (View* view : views) {
        if (layer < 0 || !panelOfItsScreen(view))
            ++layer;
        collector.addView(*view, layer, marks);
    }
    std::vector<LayoutItem>& items = collector.items();
    // Touching edges and a pixel of antialiasing are not overlaps: one point of the phone's
    // screen, as many pixels as the display has per point.
    const float slack = screen.size.x / 480;

    // A button's own pictures and the caption centred on it belong to it.
    for (LayoutItem& item : items) {
        for (const LayoutItem& button : items) {
            if (button.kind != LayoutItem::Touchable || !button.node)
                continue;
            for (const Node* n = item.node; n; n = n->parent()) {
                if (n == button.node)
                    item.ownedByButton = true;
            }
        }
    }
    const auto centredOn = [](const LayoutItem& item, const LayoutItem& button) {
        return holdsPoint(button.box, item.box.origin.x + item.box.size.x / 2,
                          item.box.origin.y + item.box.size.y / 2);
    };
    // The first text centred on a button names it.
    const auto captionOf = [&](const LayoutItem& button) -> const LayoutItem* {
        for (const LayoutItem& text : items) {
            if (text.kind == LayoutItem::Text && text.layer == button.layer &&
                centredOn(text, button))
                return &text;
        }
        return nullptr;
    };
    for (LayoutItem& button : items) {
        if (button.kind != LayoutItem::Touchable)
            continue;
        if (const LayoutItem* caption = captionOf(button))
            button.name += " " + caption->name;
        button.name += " " + boxText(button.box);
    }
    for (LayoutItem& item : items) {
        if (item.kind == LayoutItem::Text)
            item.name += " " + boxText(item.box);
    }
    // Panels: pictures a fifth of the screen or more each way that texts and buttons sit on
    // (a menu's paper, a dialog's face, a list's frame), smaller than the screen.
    const auto isPanel = [&](const LayoutItem& p) {
        return p.kind == LayoutItem::Picture && !p.ownedByButton &&
               p.box.size.x >= screen.size.x / 5 && p.box.size.y >= screen.size.y / 5 &&
               !inside(screen, p.box, slack);
    };
    for (LayoutItem& item : items)
        item.panel = isPanel(item);
    const auto isRule = [&](const LayoutItem& p) { return isRuleOf(p, slack); };
    const auto covered = [&](const Rect<float>& area, int above, int below) {
        for (const LayoutItem& p : items) {
            if (p.kind == LayoutItem::Picture && p.order > above && p.order < below &&
                inside(area, p.box, 0) && !isRule(p))
                return true;
        }
        return false;
    };
    const auto intersection = [](const Rect<float>& a, const Rect<float>& b) {
        const float l = std::max(a.left(), b.left()), r = std::min(a.right(), b.right());
        const float bo = std::max(a.bottom(), b.bottom()), t = std::min(a.top(), b.top());
        return Rect<float>(l, bo, std::max(0.0f, r - l), std::max(0.0f, t - bo));
    };
    // A caption keeps this much of its button's face free on each side.
    const float captionMargin = 4 * slack;

    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(where + ": " + what); };
    for (size_t i = 0; i < items.size(); ++i) {
        const LayoutItem& a = items[i];
        const bool readable = a.kind != LayoutItem::Picture;
        if (a.kind == LayoutItem::Text && !inside(a.box, screen, slack))
            fault("text " + a.name + " runs off the screen");
        if (a.kind == LayoutItem::Text && a.fieldName && a.lines > 1)
            fault("field name " + a.name + " wraps onto " + std::to_string(a.lines) + " lines");
        if (a.kind == LayoutItem::Touchable && !inside(a.box, screen, slack))
            fault(a.name + " runs off the screen");
        for (const LayoutItem& p : items) {
            if (!readable || !isPanel(p) || !overlap(a.box, p.box, slack) ||
                inside(a.box, p.box, slack) || p.layer < a.layer)
                continue;
            const std::string panel = p.name + " " + boxText(p.box);
            // A level's HUD under a pause or result screen is the stopped game's picture.
            if (p.layer == a.layer)
                fault(a.name + " runs across the edge of its panel " + panel);
            else if (!a.inGame)
                fault(a.name + " shows half under " + panel + " over it");
        }
        if (a.kind == LayoutItem::Picture && !a.ownedByButton && !a.backdrop) {
            // A picture in a frame: the frame is a panel about the same centre.
            for (const LayoutItem& f : items) {
                const float dx =
                    (f.box.origin.x + f.box.size.x / 2) - (a.box.origin.x + a.box.size.x / 2);
                const float dy =
                    (f.box.origin.y + f.box.size.y / 2) - (a.box.origin.y + a.box.size.y / 2);
                if (&f == &a || !isPanel(f) || f.layer != a.layer || std::abs(dx) > 4 * slack ||
                    std::abs(dy) > 4 * slack ||
                    f.box.size.x * f.box.size.y <= a.box.size.x * a.box.size.y ||
                    inside(a.box, f.box, slack))
                    continue;
                fault(a.name + " " + boxText(a.box) + " pokes out of its frame " + f.name + " " +
                      boxText(f.box));
            }
        }
        for (size_t j = i + 1; j < items.size(); ++j) {
            const LayoutItem& b = items[j];
            // What lies under a dialog is judged only by the dialog's edges, above.
            if (a.layer != b.layer || !overlap(a.box, b.box, slack))
                continue;
            const bool aText = a.kind == LayoutItem::Text, bText = b.kind == LayoutItem::Text;
            const bool aTouch = a.kind == LayoutItem::Touchable,
                       bTouch = b.kind == LayoutItem::Touchable;
            if (aTouch && bTouch) {
                fault(a.name + " and " + b.name + " overlap");
            } else if (aText && bText) {
                fault("texts " + a.name + " and " + b.name + " overlap");
            } else if (aTouch || bTouch) {
                const LayoutItem& button = aTouch ? a : b;
                const LayoutItem& other = aTouch ? b : a;
                if (other.kind == LayoutItem::Text) {
                    if (centredOn(other, button)) {
                        if (!inside(other.box, button.box, 2 * slack))
                            fault("caption " + other.name + " runs out of " + button.name);
                        else if (button.node &&
                                 other.box.size.x > button.box.size.x - 2 * captionMargin)
                            fault("caption " + other.name + " fills " + button.name +
                                  " edge to edge");
                    } else {
                        fault(button.name + " covers text " + other.name);
                    }
                } else if (!other.ownedByButton && !other.backdrop &&
                           !inside(button.box, other.box, slack) &&
                           !inside(other.box, button.box, slack) &&
                           !(button.node == nullptr && centredOn(other, button))) {
                    fault(button.name + " overlaps " + other.name + " " + boxText(other.box));
                }
            } else if ((aText || bText) && !(aText && bText)) {
                // A picture drawn after a text lies over it; one drawn before is the text's
                // ground only when the text is centred on it, and never when it is a rule.
                const LayoutItem& text = aText ? a : b;
                const LayoutItem& picture = aText ? b : a;
                if (picture.ownedByButton)
                    continue;
                if (isRule(picture) && picture.order < text.order &&
                    !covered(intersection(text.box, picture.box), picture.order, text.order)) {
                    fault("rule " + picture.name + " " + boxText(picture.box) +
                          " strikes through text " + text.name);
                    continue;
                }
                if (picture.backdrop)
                    continue;
                if (picture.order > text.order)
                    fault(picture.name + " " + boxText(picture.box) + " covers text " + text.name);
                else if (!centredOn(text, picture) && !inside(text.box, picture.box, slack))
                    fault("text " + text.name + " runs onto " + picture.name + " " +
                          boxText(picture.box));
            }
        }
    }
    showingThroughFaults(items, slack, fault);
    drawnOverTextFaults(items, slack, fault);
    buttonEdgeFaults(items, screen, slack, fault);
    cutLineFaults(items, fault);
    return faults;
}

// The screen's edges that a box crosses or comes within `room` of, by name.
inline std::string edgesNear(const Rect<float>& box, const Rect<float>& screen, float room) {
    std::string edges;
    const auto add = [&](bool near, const char* edge) {
        if (near)
            edges += std::string(edges.empty() ? "" : " and ") + edge;
    };
    add(box.left() < screen.left() + room, "left");
    add(box.right() > screen.right() - room, "right");
    add(box.top() > screen.top() - room, "top");
    add(box.bottom() < screen.bottom() + room, "bottom");
    return edges;
}

// In a level: a word of the HUD or of a story overlay that leaves the screen or touches its
// edge (it keeps three points clear of each), and a story figure that stands cut by the edge.
// A figure wholly off the screen has not come in yet; one half the screen's size is scenery.
inline std::vector<std::string> playFaults(const std::vector<View*>& views,
                                           const Rect<float>& screen, const std::string& where) {
    LayoutCollector collector(screen);
    int layer = -1;
    for (View* view : views) {
        if (layer < 0 || !panelOfItsScreen(view))
            ++layer;
        collector.addView(*view, layer);
    }
    const float point = screen.size.x / 480;
    std::vector<std::string> faults;
    for (const LayoutItem& item : collector.items()) {
        if (item.kind != LayoutItem::Text || !item.inPlay)
            continue;
        const std::string edges = edgesNear(item.whole, screen, 3 * point);
        if (edges.empty())
            continue;
        const bool leaves = !inside(item.whole, screen, 0);
        faults.push_back(where + ": text " + item.name + " " + boxText(item.whole) +
                         (leaves ? " leaves the screen at its " : " touches the screen's ") +
                         edges + " edge");
    }
    for (const LayoutItem& figure : collector.figures()) {
        const std::string edges = edgesNear(figure.whole, screen, 0);
        const bool seen = figure.box.size.x > point && figure.box.size.y > point;
        const bool small =
            figure.whole.size.x < screen.size.x / 2 && figure.whole.size.y < screen.size.y / 2;
        if (!edges.empty() && seen && small)
            faults.push_back(where + ": " + figure.name + " " + boxText(figure.whole) +
                             " stands cut by the screen's " + edges + " edge");
    }
    return faults;
}

}  // namespace vosk::test
