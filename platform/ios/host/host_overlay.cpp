/*
 * Draws an overlay over the game view: a news panel that slides in behind a tab, a modal page of
 * wrapped text or rows with buttons, and a modal alert. Other code hands a whole State to publish
 * under a mutex; update adopts the newest one once per frame, rebuilds the three node trees from
 * it and slides the panel towards its place. Touch handlers hit-test the rectangles and link areas
 * that the build steps record, and turn taps into the Actions callbacks, which run posts through
 * the main-thread poster when there is one. Dragging the page scrolls it by whole lines, calling
 * placeLines again.
 */
#include "platform/ios/host/host_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/color_quad_drawable.h"
#include "engine/render/gl_canvas.h"
#include "engine/scene/font.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/ustring.h"

namespace vosk {

namespace {

// The menus' paper and ink, the seal red of their buttons and the dialogs' face.
const Rgba kPaper(236, 226, 204, 255);
const Rgba kFace(246, 240, 226, 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kFadedInk(110, 100, 96, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kDarkSeal(92, 15, 0, 255);
const Rgba kBrightSeal(234, 1, 0, 255);
const Rgba kWhite(255, 255, 255, 255);
const Rgba kGold(250, 204, 60, 255);
const Rgba kDimGold(150, 112, 40, 255);
const Rgba kBarCapacity(70, 64, 72, 255);
const Rgba kDone(60, 140, 60, 255);
const Rgba kShade(0, 0, 0, 160);

// Buttons and the news tab take the captions' font, titles the titles'; the rest is small
// text in the small font. Each is drawn at the size it was baked at, one texel a pixel: a font
// drawn scaled down under nearest sampling loses rows and columns of its glyphs.
const res::Id kCaptionFont(0, 0);
const res::Id kTitleFont(0, 2);
const res::Id kSmallFont(0, 3);
// The front end's labels snap to the pixel grid.
constexpr int kLabelFilter = 1;
// The new-mark's two pictures each show for half of its 1.5 seconds.
constexpr float kBlinkSeconds = 1.5f;
// The panel's body takes a white frame twice this wide, its tab one this wide.
constexpr float kBorder = 3;
// A drag shorter than this is a tap.
constexpr float kTapSlop = 6;
// Room a button keeps on each side of its caption.
constexpr float kCaptionMargin = 4;

// The node sits at the rect's centre and is scaled by the rect's size, so the coloured drawable is
// stretched over r.
std::unique_ptr<Node> quad(const Rect<float>& r, const Rgba& colour) {
    auto node = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, colour));
    node->x = r.origin.x + r.size.x / 2;
    node->y = r.origin.y + r.size.y / 2;
    node->scaleX = r.size.x;
    node->scaleY = r.size.y;
    return node;
}

// A framed quad: the frame's colour around the face.
void framed(Node& parent, const Rect<float>& r, const Rgba& frame, const Rgba& face, float width) {
    // The frame goes in first and the inset face is added after it, leaving width on each side;
    // for a 100 by 40 rect and width 3, the face is 94 by 34.
    parent.addChild(quad(r, frame));
    parent.addChild(quad(Rect<float>(r.origin.x + width, r.origin.y + width, r.size.x - 2 * width,
                                     r.size.y - 2 * width),
                         face));
}

// The label colours a piece of text takes: top and bottom go to the label's two colours and
// outline to its second page colour.
struct Ink {
    Rgba top;
    Rgba bottom;
    Rgba outline;
};
const Ink kRedInk{kBrightSeal, kDarkSeal, kWhite};
const Ink kBlackInk{kInk, kInk, kFace};
const Ink kGreyInk{kFadedInk, kFadedInk, kFace};
const Ink kWhiteInk{kWhite, kWhite, kInk};

std::unique_ptr<Label> makeLabel(const std::shared_ptr<Font>& font, const std::string& text,
                                 const Ink& ink, unsigned anchor, unsigned lines) {
    // The caller owns the label, and addLabel wraps it in a node.
    auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
    label->color = ink.top;
    label->bottomColor = ink.bottom;
    label->secondPageColor = ink.outline;
    label->setText(UString(text), anchor, lines, false);
    return label;
}

// A label whose anchor point is (x, y); nothing without a font.
void addLabel(Node& parent, const std::shared_ptr<Font>& font, const std::string& text,
              const Ink& ink, unsigned anchor, float x, float y) {
    // Missing fonts and empty strings add no node, so callers may pass either without checking.
    if (!font || text.empty())
        return;
    auto node = std::make_unique<Node>(makeLabel(font, text, ink, anchor, anchor & 12));
    node->x = x;
    node->y = y;
    parent.addChild(std::move(node));
}

// Lays the text out in a throwaway label to get its width; 0 with no font or no text.
float measure(const std::shared_ptr<Font>& font, const std::string& text) {
    if (!font || text.empty())
        return 0;
    Label label(font, RenderOptions(kLabelFilter));
    label.setText(UString(text), TextDrawable::kAnchorLeft, TextDrawable::kAnchorLeft, false);
    return label.width();
}

// Half-open on the right and top edges, so two rects that share an edge never both hold a point.
bool inside(const Rect<float>& r, float x, float y) {
    return x >= r.origin.x && y >= r.origin.y && x < r.origin.x + r.size.x &&
           y < r.origin.y + r.size.y;
}

// A run of a line: plain words, or the words of one link.
struct Token {
    std::string text;
    int link;
    // A blank stood before it.
    bool space;
};

// The words of the paragraph [from, to) of text, split at blanks and at links' ends.
std::vector<Token> tokens(const std::string& text, size_t from, size_t to,
                          const std::vector<PageLink>& links) {
    // Example: "see our site now" with link 0 over [4, 12) gives "see", then "our" and "site" for
    // link 0 (the blank stops each word, and the link's end caps it), then "now"; every token
    // after the first carries space set.
    std::vector<Token> out;
    bool space = false;
    size_t pos = from;
    while (pos < to) {
        if (text[pos] == ' ') {
            space = true;
            ++pos;
            continue;
        }
        int link = -1;
        // The end of the word is the nearest of the next blank, the paragraph's end, the end of a
        // link that holds pos, and the start of any later link, so no token spans a link boundary.
        size_t end = std::min(text.find(' ', pos), to);
        for (size_t i = 0; i < links.size(); ++i) {
            const PageLink& l = links[i];
            if (l.begin <= pos && pos < l.end) {
                link = static_cast<int>(i);
                end = std::min(end, l.end);
            } else if (l.begin > pos) {
                end = std::min(end, l.begin);
            }
        }
        out.push_back(Token{text.substr(pos, end - pos), link, space});
        space = false;
        pos = end;
    }
    return out;
}

using Piece = HostOverlay::Piece;
using Line = std::vector<Piece>;

// The text broken into lines no wider than width (a longer word keeps a line of its own), each
// line a row of pieces: a link's words are a piece of their own.
std::vector<Line> layOut(const std::shared_ptr<Font>& font, const std::string& text,
                         const std::vector<PageLink>& links, float width) {
    // Each '\n' ends a paragraph. The loop runs while start <= size, so an empty text gives one
    // empty line and a trailing '\n' gives a final empty line.
    std::vector<Line> lines;
    size_t start = 0;
    while (start <= text.size()) {
        // With no further '\n', find answers npos, which min turns into the text's end; start then
        // passes size and the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        Line line;
        std::string shown;
        for (const Token& token : tokens(text, start, end, links)) {
            const bool gap = token.space && !shown.empty();
            // A word that would overflow starts a new line and loses its blank; the first word on
            // a line never breaks, so one word wider than width keeps a line of its own.
            if (gap && measure(font, shown + " " + token.text) > width) {
                lines.push_back(line);
                line.clear();
                shown.clear();
            } else if (gap) {
                shown += " ";
                // The blank joins the previous piece, so a link piece can end in a blank; drawLine
                // trims it before measuring the underline.
                line.back().text += " ";
            }
            shown += token.text;
            // Adjacent words with the same link, or both plain (-1), merge into one piece. Traced
            // for the example above: "see ", "our site ", "now".
            if (!line.empty() && line.back().link == token.link)
                line.back().text += token.text;
            else
                line.push_back(Piece{token.text, token.link});
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string joined(const Line& line) {
    std::string text;
    for (const Piece& piece : line)
        text += piece.text;
    return text;
}

std::string trimmed(const std::string& text) {
    // Only trailing blanks are removed; an all-blank text becomes empty.
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Draws the line with its top left at (x, y), links red and underlined; answers the links'
// areas.
std::vector<HostOverlay::LinkArea> drawLine(Node& parent, const std::shared_ptr<Font>& font,
                                            const Line& line, const std::vector<PageLink>& links,
                                            float x, float y, float lineHeight) {
    // Labels are anchored top-left at y, and each underline and hit area lies below y by up to one
    // line height.
    std::vector<HostOverlay::LinkArea> areas;
    for (const Piece& piece : line) {
        // A piece whose index is out of links' range is drawn as plain black text.
        const bool isLink = piece.link >= 0 && static_cast<size_t>(piece.link) < links.size();
        addLabel(parent, font, piece.text, isLink ? kRedInk : kBlackInk,
                 TextDrawable::kAnchorTop | TextDrawable::kAnchorLeft, x, y);
        if (isLink) {
            const float w = measure(font, trimmed(piece.text));
            // The underline is measured without the trailing blank, so it stops under the last
            // letter.
            parent.addChild(quad(Rect<float>(x, y - lineHeight * 0.92f, w, 1), kSeal));
            areas.push_back(HostOverlay::LinkArea{Rect<float>(x, y - lineHeight, w, lineHeight),
                                                  links[static_cast<size_t>(piece.link)].url});
        }
        // x moves on by the untrimmed width, so the blank kept at the end of a piece spaces out
        // the next one.
        x += measure(font, piece.text);
    }
    return areas;
}

// A red button with its caption, in the small font where the captions' is too wide for it;
// greyed while it cannot be pressed.
void button(Node& parent, const Rect<float>& r, const std::string& label, bool enabled) {
    // Disabled buttons get a faded frame on paper and grey text instead of the seal reds.
    framed(parent, r, enabled ? kDarkSeal : kFadedInk, enabled ? kSeal : kPaper, 2);
    std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    // The small font is used only when the caption font would leave less than kCaptionMargin on
    // either side.
    if (measure(font, label) > r.size.x - 2 * kCaptionMargin)
        font = res::getFont(kSmallFont);
    addLabel(parent, font, label, enabled ? kWhiteInk : kGreyInk,
             TextDrawable::kAnchorMiddle | TextDrawable::kAnchorCenter, r.origin.x + r.size.x / 2,
             r.origin.y + r.size.y / 2);
}

}  // namespace

// The equality operators compare every field one by one, so update can tell whether anything in a
// published state differs from the last.
bool operator==(const HostOverlay::News& a, const HostOverlay::News& b) {
    return a.shown == b.shown && a.windowWidth == b.windowWidth &&
           a.windowHeight == b.windowHeight && a.centreX == b.centreX && a.width == b.width &&
           a.tab == b.tab && a.tabImage == b.tabImage && a.title == b.title && a.text == b.text &&
           a.links == b.links && a.loading == b.loading;
}

bool operator==(const HostOverlay::Row& a, const HostOverlay::Row& b) {
    return a.label == b.label && a.value == b.value && a.progress == b.progress &&
           a.ticked == b.ticked;
}

bool operator==(const HostOverlay::Button& a, const HostOverlay::Button& b) {
    return a.label == b.label && a.enabled == b.enabled;
}

bool operator==(const HostOverlay::Page& a, const HostOverlay::Page& b) {
    return a.open == b.open && a.title == b.title && a.caption == b.caption && a.text == b.text &&
           a.links == b.links && a.rows == b.rows && a.empty == b.empty && a.buttons == b.buttons &&
           a.held == b.held;
}

bool operator==(const HostOverlay::Alert& a, const HostOverlay::Alert& b) {
    return a.open == b.open && a.title == b.title && a.message == b.message &&
           a.buttons == b.buttons;
}

bool operator==(const HostOverlay::State& a, const HostOverlay::State& b) {
    return a.news == b.news && a.page == b.page && a.alert == b.alert;
}

// The panel, page and alert roots move into the view's node tree, which owns them; the raw
// pointers stay valid while the view lives and let each build step clear and refill its own root.
HostOverlay::HostOverlay(const Rect<float>& rect, Actions actions, Poster toMainThread,
                         GLCanvas* canvas)
    : View(rect, nullptr, true, true),
      actions_(std::move(actions)),
      toMainThread_(std::move(toMainThread)),
      canvas_(canvas) {
    auto panel = std::make_unique<Node>(0);
    panelRoot_ = panel.get();
    addNode(std::move(panel));
    auto page = std::make_unique<Node>(1);
    pageRoot_ = page.get();
    addNode(std::move(page));
    auto alert = std::make_unique<Node>(2);
    alertRoot_ = alert.get();
    addNode(std::move(alert));
}

HostOverlay::~HostOverlay() = default;

// Called from any thread: the state is only stored under mutex_ and flagged, and the nodes are
// rebuilt on the next update.
void HostOverlay::publish(const State& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = state;
    changed_ = true;
}

HostOverlay::State HostOverlay::published() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wanted_;
}

// The body runs from the tab's right edge over the rest of the news width, covering 10% to 90% of
// the view's height; left is the panel's slide offset, 0 while building.
Rect<float> HostOverlay::panelRect(float left) const {
    const float s = unitsPerPoint();
    const float h = rect().size.y;
    return Rect<float>(left + shown_.news.tab * s, h * 0.1f,
                       (shown_.news.width - shown_.news.tab) * s, h * 0.8f);
}

// The tab spans the middle 36% of the height: on a 600-unit-high view, y 192 to 408.
Rect<float> HostOverlay::tabRect(float left) const {
    const float h = rect().size.y;
    return Rect<float>(left, h * 0.32f, shown_.news.tab * unitsPerPoint(), h * 0.36f);
}

// The rect of the button captioned CLOSE, else the last one, which buildPage puts rightmost; an
// empty rect when no page is built.
Rect<float> HostOverlay::closeButton() const {
    if (pageButtons_.empty())
        return Rect<float>();
    const std::vector<Button>& buttons = shown_.page.buttons;
    for (size_t i = 0; i < buttons.size() && i < pageButtons_.size(); ++i) {
        if (buttons[i].label == "CLOSE")
            return pageButtons_[i];
    }
    return pageButtons_.back();
}

std::vector<HostOverlay::LinkArea> HostOverlay::panelLinks() const {
    // Link areas are recorded with the panel at left 0; shifting them by panelLeft_ gives screen
    // positions while the panel slides.
    std::vector<LinkArea> areas = panelLinks_;
    for (LinkArea& area : areas)
        area.rect.origin.x += panelLeft_;
    return areas;
}

void HostOverlay::update(float dt, bool focused) {
    View::update(dt, focused);
    bool changed = false;
    // The state before the swap is kept to see whether the panel just appeared and whether the
    // page's text changed.
    State previous = shown_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (changed_) {
            // Copying under the lock and building after it keeps publish from waiting on a
            // rebuild.
            shown_ = wanted_;
            changed_ = false;
            changed = true;
        }
    }
    // The screen still shows the game's last frame: kept before this frame clears it.
    if (shown_.page.open && shown_.page.held) {
        if (!held_.taken() && canvas_)
            held_.take(*canvas_);
    } else {
        held_.release();
    }
    // Where the panel's left edge should be, in view units, from the news state's centre and width
    // in points.
    const float target = (shown_.news.centreX - shown_.news.width / 2) * unitsPerPoint();
    if (changed) {
        // A panel put on the screen starts in its place; later moves slide.
        if (!previous.news.shown)
            panelLeft_ = target;
        // Scrolling is kept only while the same page stays open; a new title, caption or text, or
        // a closed page, starts again at the top.
        if (previous.page.title != shown_.page.title || previous.page.text != shown_.page.text ||
            previous.page.caption != shown_.page.caption || !shown_.page.open)
            firstLine_ = 0;
        rebuild();
    }
    if (panelLeft_ != target) {
        // The step covers the body's width in kSlideSeconds, so a full slide lasts that long
        // whatever the frame rate; min and max stop it on the target instead of overshooting.
        const float step =
            std::fabs(shown_.news.width - shown_.news.tab) * unitsPerPoint() * dt / kSlideSeconds;
        panelLeft_ = panelLeft_ < target ? std::min(target, panelLeft_ + step)
                                         : std::max(target, panelLeft_ - step);
    }
    panelRoot_->x = panelLeft_;
    // blink_ cycles through [0, 1.5), giving gold for the first 0.75 seconds and dim gold for the
    // rest.
    blink_ = std::fmod(blink_ + dt, kBlinkSeconds);
    if (newMark_) {
        // new_2 then new_1, new_1 the still picture.
        auto* mark = static_cast<ColorQuadDrawable*>(newMark_->drawable.get());
        mark->color = blink_ < kBlinkSeconds / 2 ? kGold : kDimGold;
    }
}

void HostOverlay::draw(Rect<float> clip, Transform& t) {
    // Drawn at once, so before every batch of this frame: the held game lies beneath them.
    if (held_.taken() && canvas_)
        held_.draw(*canvas_);
    View::draw(clip, t);
}

void HostOverlay::rebuild() {
    // All three trees are rebuilt on any change; the panel, page and alert do not share nodes.
    buildPanel();
    buildPage();
    buildAlert();
}

void HostOverlay::buildPanel() {
    // Clearing the children frees the old new-mark, hence the reset of newMark_ before anything
    // else.
    panelRoot_->removeChildren();
    panelLinks_.clear();
    newMark_ = nullptr;
    const News& news = shown_.news;
    if (!news.shown)
        return;
    // Built at a left edge of 0: the root slides.
    const Rect<float> body = panelRect(0);
    const Rect<float> tab = tabRect(0);
    const float s = unitsPerPoint();
    // The page's white border, then the paper.
    framed(*panelRoot_, body, kWhite, kPaper, kBorder * 2);
    // A news_tab_close image darkens the tab's face.
    framed(*panelRoot_, tab, kWhite, news.tabImage == "news_tab_close" ? kDarkSeal : kSeal,
           kBorder);
    const std::shared_ptr<Font> caption = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    const std::shared_ptr<Font> small = res::getFont(kSmallFont);
    // The tab reads NEWS downwards; it darkens while it closes the shown panel.
    const std::string letters = "NEWS";
    // The four letters split the tab's height into five equal steps, so they stand evenly spaced
    // from the top down.
    const float step = tab.size.y / static_cast<float>(letters.size() + 1);
    for (size_t i = 0; i < letters.size(); ++i)
        addLabel(*panelRoot_, caption, std::string(1, letters[i]), kWhiteInk,
                 TextDrawable::kAnchorMiddle | TextDrawable::kAnchorCenter,
                 tab.origin.x + tab.size.x / 2,
                 tab.origin.y + tab.size.y - step * static_cast<float>(i + 1));
    if (news.tabImage == "news_tab_new") {
        // A square half as wide as the tab, turned 45 degrees into a diamond near the tab's top;
        // update blinks its colour.
        auto mark = quad(Rect<float>(tab.origin.x + tab.size.x * 0.25f,
                                     tab.origin.y + tab.size.y - tab.size.x * 0.1f,
                                     tab.size.x * 0.5f, tab.size.x * 0.5f),
                         kGold);
        mark->rotation = 45;
        newMark_ = mark.get();
        panelRoot_->addChild(std::move(mark));
    }
    const float margin = 10 * s;
    const float top = body.origin.y + body.size.y - margin;
    const float width = body.size.x - 2 * margin;
    // While loading with no title yet, "..." stands in its place.
    addLabel(*panelRoot_, title, news.title.empty() && news.loading ? "..." : news.title, kRedInk,
             TextDrawable::kAnchorTop | TextDrawable::kAnchorLeft, body.origin.x + margin, top);
    if (!small || news.text.empty())
        return;
    const float lineHeight = small->lineHeight();
    // Text starts below the title's line height, or right under the margin when the title font is
    // missing.
    float y = top - (title ? title->lineHeight() : 0) - margin / 2;
    for (const Line& line : layOut(small, news.text, news.links, width)) {
        // Lines that would cross the bottom margin are dropped; the panel does not scroll.
        if (y - lineHeight < body.origin.y + margin)
            break;
        for (LinkArea& area :
             drawLine(*panelRoot_, small, line, news.links, body.origin.x + margin, y, lineHeight))
            panelLinks_.push_back(std::move(area));
        y -= lineHeight;
    }
}

void HostOverlay::buildPage() {
    pageRoot_->removeChildren();
    // linesRoot_ goes to null first so a placeLines call on a closed page does nothing.
    linesRoot_ = nullptr;
    layout_.clear();
    lines_.clear();
    pageButtons_.clear();
    pageLinks_.clear();
    rowAreas_.clear();
    const Page& page = shown_.page;
    if (!page.open)
        return;
    const float w = rect().size.x;
    const float h = rect().size.y;
    pageRoot_->addChild(quad(Rect<float>(0, 0, w, h), kShade));
    const Rect<float> sheet(w * 0.05f, h * 0.05f, w * 0.9f, h * 0.9f);
    framed(*pageRoot_, sheet, kInk, kFace, 2);
    const std::shared_ptr<Font> small = res::getFont(kSmallFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    const float margin = w * 0.03f;
    float y = sheet.origin.y + sheet.size.y - margin;
    addLabel(*pageRoot_, title, page.title, kRedInk,
             TextDrawable::kAnchorTop | TextDrawable::kAnchorCenter, w / 2, y);
    y -= title ? title->lineHeight() : 0;
    if (small && !page.caption.empty()) {
        addLabel(*pageRoot_, small, page.caption, kGreyInk,
                 TextDrawable::kAnchorTop | TextDrawable::kAnchorCenter, w / 2, y);
        y -= small->lineHeight();
    }
    y -= margin / 2;
    // The buttons, bottom right, as the menus' red buttons.
    const std::vector<Button> buttons =
        page.buttons.empty() ? std::vector<Button>{Button{"CLOSE", true}} : page.buttons;
    const float buttonWidth = w * 0.2f;
    const float buttonHeight = h * 0.12f;
    float right = sheet.origin.x + sheet.size.x - margin;
    pageButtons_.resize(buttons.size());
    // Placed from the last button leftwards, so the last sits at the right margin; pageButtons_[i]
    // stays matched to buttons[i] for touch handling.
    for (size_t i = buttons.size(); i-- > 0;) {
        pageButtons_[i] = Rect<float>(right - buttonWidth, sheet.origin.y + margin * 0.6f,
                                      buttonWidth, buttonHeight);
        button(*pageRoot_, pageButtons_[i], buttons[i].label, buttons[i].enabled);
        right -= buttonWidth + margin / 2;
    }
    // The text area lies between the buttons' top, plus some margin, and the current y under the
    // title and caption.
    const float bottom = sheet.origin.y + margin * 0.6f + buttonHeight + margin * 0.4f;
    textArea_ = Rect<float>(sheet.origin.x + margin, bottom, sheet.size.x - 2 * margin, y - bottom);
    pageRoot_->addChild(
        quad(Rect<float>(textArea_.origin.x, y + margin * 0.25f, textArea_.size.x, 1), kFadedInk));
    lineHeight_ = small ? small->lineHeight() : 16;
    // Rows are drawn 1.7 line heights tall, leaving room for a progress bar under each.
    if (!page.rows.empty())
        lineHeight_ *= 1.7f;
    if (small && !page.text.empty()) {
        layout_ = layOut(small, page.text, page.links, textArea_.size.x);
        for (const Line& line : layout_)
            lines_.push_back(joined(line));
    }
    if (page.text.empty() && page.rows.empty())
        addLabel(*pageRoot_, small, page.empty, kGreyInk,
                 TextDrawable::kAnchorMiddle | TextDrawable::kAnchorCenter, w / 2,
                 textArea_.origin.y + textArea_.size.y / 2);
    // At least one line counts as visible even when the area is shorter than a line; placeLines
    // divides by count - visibleLines_ only when count is larger.
    visibleLines_ = std::max(1, static_cast<int>(textArea_.size.y / lineHeight_));
    auto lines = std::make_unique<Node>(2);
    linesRoot_ = lines.get();
    pageRoot_->addChild(std::move(lines));
    placeLines();
}

void HostOverlay::placeLines() {
    if (!linesRoot_)
        return;
    linesRoot_->removeChildren();
    pageLinks_.clear();
    rowAreas_.clear();
    const Page& page = shown_.page;
    // A page shows either its rows or its text lines, never both; rows win when any are given.
    const int count =
        page.rows.empty() ? static_cast<int>(layout_.size()) : static_cast<int>(page.rows.size());
    firstLine_ = std::max(0, std::min(firstLine_, count - visibleLines_));
    const std::shared_ptr<Font> small = res::getFont(kSmallFont);
    const float left = textArea_.origin.x;
    const float right = textArea_.origin.x + textArea_.size.x - 8;
    float y = textArea_.origin.y + textArea_.size.y;
    for (int i = firstLine_; i < count && i < firstLine_ + visibleLines_; ++i) {
        if (page.rows.empty()) {
            for (LinkArea& area : drawLine(*linesRoot_, small, layout_[static_cast<size_t>(i)],
                                           page.links, left, y, lineHeight_))
                pageLinks_.push_back(std::move(area));
        } else {
            const Row& row = page.rows[static_cast<size_t>(i)];
            // One area per visible row, in the same order; touchEnded adds firstLine_ to turn an
            // area index back into a row index.
            rowAreas_.push_back(Rect<float>(left, y - lineHeight_, right - left, lineHeight_));
            float labelLeft = left;
            // A negative ticked draws no box; 0 draws an empty box and above 0 a filled one.
            if (row.ticked >= 0) {
                // A tick box: filled red when ticked.
                const float box = lineHeight_ * 0.45f;
                const Rect<float> r(left, y - lineHeight_ * 0.55f, box, box);
                framed(*linesRoot_, r, kInk, row.ticked > 0 ? kSeal : kFace, 2);
                labelLeft += box * 1.8f;
            }
            addLabel(*linesRoot_, small, row.label, kBlackInk,
                     TextDrawable::kAnchorTop | TextDrawable::kAnchorLeft, labelLeft, y);
            // A row at or above full progress shows its value in red.
            addLabel(*linesRoot_, small, row.value, row.progress >= 1 ? kRedInk : kBlackInk,
                     TextDrawable::kAnchorTop | TextDrawable::kAnchorRight, right, y);
            if (row.progress >= 0) {
                const float barY = y - lineHeight_ * 0.78f;
                const float width = right - left;
                // Progress above 1 is drawn as a full bar, in green.
                const float done = std::min(1.0f, row.progress);
                linesRoot_->addChild(quad(Rect<float>(left, barY, width, 3), kBarCapacity));
                if (done > 0)
                    linesRoot_->addChild(
                        quad(Rect<float>(left, barY, width * done, 3), done >= 1 ? kDone : kSeal));
            }
        }
        y -= lineHeight_;
    }
    // Where the page is, when it is longer than the sheet.
    if (count > visibleLines_) {
        const float track = textArea_.size.y;
        const float thumb = track * static_cast<float>(visibleLines_) / static_cast<float>(count);
        const float offset = (track - thumb) * static_cast<float>(firstLine_) /
                             static_cast<float>(count - visibleLines_);
        linesRoot_->addChild(quad(
            Rect<float>(right + 4, textArea_.origin.y + track - offset - thumb, 3, thumb), kSeal));
    }
}

void HostOverlay::buildAlert() {
    alertRoot_->removeChildren();
    alertButtons_.clear();
    const Alert& alert = shown_.alert;
    if (!alert.open)
        return;
    const float w = rect().size.x;
    const float h = rect().size.y;
    const std::shared_ptr<Font> small = res::getFont(kSmallFont);
    const std::shared_ptr<Font> title = res::getFont(kTitleFont);
    const float margin = w * 0.03f;
    const float boxWidth = w * 0.62f;
    const float lineHeight = small ? small->lineHeight() : 16;
    // A missing title font or empty title takes no height in the box.
    const float titleHeight = title && !alert.title.empty() ? title->lineHeight() : 0;
    std::vector<std::string> lines;
    // The message wraps with no links, at the box width less both margins.
    for (const Line& line : layOut(small, alert.message, {}, boxWidth - 2 * margin))
        lines.push_back(joined(line));
    // A long message shows what fits on the screen.
    const size_t fit = static_cast<size_t>(std::max(1.0f, (h * 0.5f) / lineHeight));
    if (lines.size() > fit)
        lines.resize(fit);
    const float buttonHeight = h * 0.12f;
    // The box's height adds margins around the title, the message lines and the button row, and
    // the box is centred on the view.
    const float boxHeight = margin + titleHeight + static_cast<float>(lines.size()) * lineHeight +
                            margin + buttonHeight + margin;
    const Rect<float> box((w - boxWidth) / 2, (h - boxHeight) / 2, boxWidth, boxHeight);
    alertRoot_->addChild(quad(Rect<float>(0, 0, w, h), kShade));
    framed(*alertRoot_, box, kInk, kFace, 2);
    float y = box.origin.y + box.size.y - margin;
    addLabel(*alertRoot_, title, alert.title, kRedInk,
             TextDrawable::kAnchorTop | TextDrawable::kAnchorCenter, w / 2, y);
    y -= titleHeight;
    for (const std::string& line : lines) {
        addLabel(*alertRoot_, small, line, kBlackInk,
                 TextDrawable::kAnchorTop | TextDrawable::kAnchorCenter, w / 2, y);
        y -= lineHeight;
    }
    const size_t n = alert.buttons.size();
    if (n == 0)
        return;
    const float gap = margin / 2;
    // n buttons share the inner width evenly with half-margin gaps between them: inner width 300,
    // gap 10 and three buttons give 93.33 each.
    const float buttonWidth =
        (boxWidth - 2 * margin - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        const Rect<float> r(box.origin.x + margin + (buttonWidth + gap) * static_cast<float>(i),
                            box.origin.y + margin, buttonWidth, buttonHeight);
        alertButtons_.push_back(r);
        button(*alertRoot_, r, alert.buttons[i], true);
    }
}

View* HostOverlay::hitTest(float x, float y) {
    // While a page or alert is up, every touch lands here; otherwise only touches on the tab or
    // panel body do, at their slid position.
    if (!enabled())
        return nullptr;
    // A page or an alert is modal: the game under it gets no touch.
    if (modal())
        return this;
    if (!shown_.news.shown)
        return nullptr;
    if (inside(tabRect(panelLeft_), x, y) || inside(panelRect(panelLeft_), x, y))
        return this;
    return nullptr;
}

void HostOverlay::touchBegan(int id, float x, float y) {
    // Only one touch is followed at a time; others are ignored until it ends or is cancelled.
    if (touchId_ >= 0)
        return;
    touchId_ = id;
    touchStart_ = Vec2<float>(x, y);
    // The scroll at touch-down is the base the drag's offset is added to.
    lineAtTouch_ = firstLine_;
    dragged_ = false;
}

void HostOverlay::touchMoved(int id, float x, float y) {
    if (id != touchId_)
        return;
    const float dy = y - touchStart_.y;
    // Moving more than kTapSlop along either axis turns the touch into a drag for good, so its end
    // is not taken as a tap.
    if (std::fabs(dy) > kTapSlop || std::fabs(x - touchStart_.x) > kTapSlop)
        dragged_ = true;
    if (!dragged_ || !shown_.page.open || shown_.alert.open)
        return;
    // Pushing the page up shows its later lines.
    const int line = lineAtTouch_ + static_cast<int>(dy / lineHeight_);
    if (line != firstLine_) {
        firstLine_ = line;
        placeLines();
    }
}

namespace {
// The index of the first rectangle holding (x, y); -1 for none.
int hit(const std::vector<Rect<float>>& rects, float x, float y) {
    for (size_t i = 0; i < rects.size(); ++i) {
        if (inside(rects[i], x, y))
            return static_cast<int>(i);
    }
    return -1;
}

const HostOverlay::LinkArea* hitLink(const std::vector<HostOverlay::LinkArea>& areas, float x,
                                     float y) {
    for (const HostOverlay::LinkArea& area : areas) {
        if (inside(area.rect, x, y))
            return &area;
    }
    return nullptr;
}
}  // namespace

void HostOverlay::touchEnded(int id, float x, float y) {
    if (id != touchId_)
        return;
    // The touch is freed before dispatch, so a drag's end also frees it.
    touchId_ = -1;
    if (dragged_)
        return;
    // The alert is checked before the page and the panel, so a tap never falls through to what
    // lies under it.
    if (shown_.alert.open) {
        const int i = hit(alertButtons_, x, y);
        if (i >= 0 && actions_.alertButton)
            run([f = actions_.alertButton, i] { f(i); });
        return;
    }
    if (shown_.page.open) {
        const int b = hit(pageButtons_, x, y);
        // With no published buttons, the default CLOSE button that buildPage draws counts as
        // enabled.
        const bool enabled = shown_.page.buttons.empty() ||
                             (b >= 0 && shown_.page.buttons[static_cast<size_t>(b)].enabled);
        if (b >= 0) {
            if (enabled && actions_.pageButton)
                run([f = actions_.pageButton, b] { f(b); });
            return;
        }
        if (const LinkArea* link = hitLink(pageLinks_, x, y)) {
            if (actions_.link)
                run([f = actions_.link, url = link->url] { f(url, false); });
            return;
        }
        const int row = hit(rowAreas_, x, y);
        if (row >= 0 && actions_.pageRow)
            run([f = actions_.pageRow, row = row + firstLine_] { f(row); });
        return;
    }
    if (!shown_.news.shown)
        return;
    if (inside(tabRect(panelLeft_), x, y)) {
        // run ignores an empty action, so the tab and panel need no check here.
        run(actions_.tab);
        return;
    }
    // A copy with screen positions; hitLink's pointer points into it and is used before it goes
    // away.
    const std::vector<LinkArea> links = panelLinks();
    if (const LinkArea* link = hitLink(links, x, y)) {
        if (actions_.link)
            run([f = actions_.link, url = link->url] { f(url, true); });
    } else if (inside(panelRect(panelLeft_), x, y)) {
        run(actions_.panel);
    }
}

void HostOverlay::touchCancelled(int id, float, float) {
    if (id == touchId_)
        touchId_ = -1;
}

// Posted to the main thread when a poster was given, else run at once; callbacks are captured by
// value in the lambdas, so the posted copy does not depend on this overlay's members.
void HostOverlay::run(const std::function<void()>& action) {
    if (!action)
        return;
    if (toMainThread_)
        toMainThread_(action);
    else
        action();
}

}  // namespace vosk
