#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/app/view.h"
#include "platform/ios/host/held_picture.h"
#include "platform/ios/page_text.h"

namespace vosk {

class Font;
class GLCanvas;
class Node;

// What the platform shows over the game's screens on the desktop, where the phone lays its own
// views over the GL view: the news panel with its tab beside the menu, one full-screen page at
// a time (the in-game browser, the panel's page read whole, the game centre's leaderboard or
// achievements, the music picker) with its buttons, and an alert over everything. It is drawn
// with the game's fonts in the menus' paper and ink; a page's links are red and underlined.
// While a page or an alert is up it takes every touch. A page may hold the game under it: the
// game's screens are paused then, and the picture they left is drawn beneath the page.
//
// The main thread hands it what to show (publish); the thread that runs frames draws it and
// takes its touches, and hands the player's presses back through the poster, which runs them
// on the main thread.
class HostOverlay : public View {
  public:
    // The news panel in window points, as the panel's controller places it.
    struct News {
        bool shown = false;
        float windowWidth = 480;
        float windowHeight = 320;
        // The panel's centre, width and its tab's width (the strip seen while hidden).
        float centreX = 0;
        float width = 0;
        float tab = 0;
        // "news_tab_normal", "news_tab_close" or "news_tab_new" (blinking).
        std::string tabImage;
        std::string title;
        std::string text;
        std::vector<PageLink> links;
        bool loading = false;
    };
    // One line of a list page: a label, a value at the right, and a bar of progress (0 to 1)
    // when progress is not negative; a tick box at the left when ticked is 0 (empty) or 1.
    struct Row {
        std::string label;
        std::string value;
        float progress = -1;
        int ticked = -1;
    };
    struct Button {
        std::string label;
        bool enabled = true;
    };
    struct Page {
        bool open = false;
        std::string title;
        // Under the title: the page's address, the player, a state ("Loading...").
        std::string caption;
        // Either text (a scrolling page) or rows (a list).
        std::string text;
        std::vector<PageLink> links;
        std::vector<Row> rows;
        // Shown when there is neither text nor rows.
        std::string empty;
        // From the left, at the sheet's bottom right; none: one CLOSE.
        std::vector<Button> buttons;
        // The game is held under the page: its last picture is drawn beneath.
        bool held = false;
    };
    struct Alert {
        bool open = false;
        std::string title;
        std::string message;
        // From the left.
        std::vector<std::string> buttons;
    };
    struct State {
        News news;
        Page page;
        Alert alert;
    };
    friend bool operator==(const News& a, const News& b);
    friend bool operator==(const Row& a, const Row& b);
    friend bool operator==(const Button& a, const Button& b);
    friend bool operator==(const Page& a, const Page& b);
    friend bool operator==(const Alert& a, const Alert& b);
    friend bool operator==(const State& a, const State& b);
    struct Actions {
        std::function<void()> tab;
        std::function<void()> panel;
        // A page's button by its index (0 for the lone CLOSE), a row of a list page.
        std::function<void(int)> pageButton;
        std::function<void(int)> pageRow;
        // A link of the panel (inPanel) or of the page.
        std::function<void(const std::string& url, bool inPanel)> link;
        std::function<void(int)> alertButton;
    };
    using Poster = std::function<void(std::function<void()>)>;

    // rect: the canvas in the game's units; canvas: where a held game's picture is taken from
    // (null: none is kept).
    HostOverlay(const Rect<float>& rect, Actions actions, Poster toMainThread,
                GLCanvas* canvas = nullptr);
    ~HostOverlay() override;

    // Any thread: what to show from the next frame on.
    void publish(const State& state);
    State published() const;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    View* hitTest(float x, float y) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    // A run of a laid-out line: plain words, or the words of the link of that index.
    struct Piece {
        std::string text;
        int link = -1;
    };
    // A link's words where they are drawn: in the canvas's units, and the address.
    struct LinkArea {
        Rect<float> rect;
        std::string url;
    };
    // Frame thread: the panel's left edge as drawn (it slides toward its place), the page's
    // first line shown, its buttons' rectangles (closeButton: CLOSE's, else the last), the
    // lines of the page's text, the links shown in the panel and on the page, the rows' and
    // the alert's buttons' rectangles, and whether the game's picture is held.
    float panelLeft() const { return panelLeft_; }
    int firstLine() const { return firstLine_; }
    Rect<float> closeButton() const;
    const std::vector<Rect<float>>& pageButtons() const { return pageButtons_; }
    const std::vector<std::string>& pageLines() const { return lines_; }
    std::vector<LinkArea> panelLinks() const;
    const std::vector<LinkArea>& pageLinks() const { return pageLinks_; }
    const std::vector<Rect<float>>& rowAreas() const { return rowAreas_; }
    const std::vector<Rect<float>>& alertButtons() const { return alertButtons_; }
    // The alert's frame and its message's lines as drawn.
    Rect<float> alertBox() const { return alertBox_; }
    const std::vector<std::string>& alertLines() const { return alertLines_; }
    bool holdsPicture() const { return held_.taken(); }
    // The seconds a slide of the panel takes.
    static constexpr float kSlideSeconds = 1.0f;

  private:
    void rebuild();
    void buildPanel();
    void buildPage();
    void buildAlert();
    void placeLines();
    bool modal() const { return shown_.page.open || shown_.alert.open; }
    float unitsPerPoint() const { return rect().size.x / shown_.news.windowWidth; }
    Rect<float> panelRect(float left) const;
    Rect<float> tabRect(float left) const;
    void run(const std::function<void()>& action);

    Actions actions_;
    Poster toMainThread_;
    GLCanvas* canvas_;
    mutable std::mutex mutex_;  // guards wanted_ and changed_
    State wanted_;
    bool changed_ = false;

    // Frame thread only.
    State shown_;
    Node* panelRoot_ = nullptr;
    Node* pageRoot_ = nullptr;
    Node* linesRoot_ = nullptr;
    Node* alertRoot_ = nullptr;
    Node* newMark_ = nullptr;
    HeldPicture held_;
    float panelLeft_ = 0;
    float blink_ = 0;
    // The page's text laid out.
    std::vector<std::vector<Piece>> layout_;
    std::vector<std::string> lines_;
    std::vector<Rect<float>> pageButtons_;
    std::vector<LinkArea> panelLinks_;
    std::vector<LinkArea> pageLinks_;
    std::vector<Rect<float>> rowAreas_;
    std::vector<Rect<float>> alertButtons_;
    Rect<float> alertBox_;
    std::vector<std::string> alertLines_;
    int firstLine_ = 0;
    int visibleLines_ = 1;
    float lineHeight_ = 16;
    Rect<float> textArea_;
    int touchId_ = -1;
    Vec2<float> touchStart_;
    int lineAtTouch_ = 0;
    bool dragged_ = false;
};

}  // namespace vosk
