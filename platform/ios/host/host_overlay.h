#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/app/view.h"

namespace vosk {

class Font;
class Node;

// What the platform shows over the game's screens on the desktop, where the phone lays its own
// views over the GL view: the news panel with its tab beside the menu, and one full-screen page
// at a time (a web page opened inside the game, the game centre's leaderboard or achievements)
// with a CLOSE button. It is drawn with the game's fonts in the menus' paper and ink.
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
        bool loading = false;
    };
    // One line of a list page: a label, a value at the right, and a bar of progress (0 to 1)
    // when progress is not negative.
    struct Row {
        std::string label;
        std::string value;
        float progress = -1;
    };
    struct Page {
        bool open = false;
        std::string title;
        // Under the title: the page's address, the player, a state ("Loading...").
        std::string caption;
        // Either text (a scrolling page) or rows (a list).
        std::string text;
        std::vector<Row> rows;
        // Shown when there is neither text nor rows.
        std::string empty;
    };
    struct State {
        News news;
        Page page;
    };
    friend bool operator==(const News& a, const News& b);
    friend bool operator==(const Row& a, const Row& b);
    friend bool operator==(const Page& a, const Page& b);
    friend bool operator==(const State& a, const State& b);
    struct Actions {
        std::function<void()> tab;
        std::function<void()> panel;
        std::function<void()> closePage;
    };
    using Poster = std::function<void(std::function<void()>)>;

    // rect: the canvas in the game's units.
    HostOverlay(const Rect<float>& rect, Actions actions, Poster toMainThread);
    ~HostOverlay() override;

    // Any thread: what to show from the next frame on.
    void publish(const State& state);
    State published() const;

    void update(float dt, bool focused) override;
    View* hitTest(float x, float y) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    // Frame thread: the panel's left edge as drawn (it slides toward its place), the page's
    // first line shown, the close button's rectangle, and the lines of the page's text.
    float panelLeft() const { return panelLeft_; }
    int firstLine() const { return firstLine_; }
    Rect<float> closeButton() const { return closeButton_; }
    const std::vector<std::string>& pageLines() const { return lines_; }
    // The seconds a slide of the panel takes.
    static constexpr float kSlideSeconds = 1.0f;

  private:
    void rebuild();
    void buildPanel();
    void buildPage();
    void placeLines();
    float unitsPerPoint() const { return rect().size.x / shown_.news.windowWidth; }
    Rect<float> panelRect(float left) const;
    Rect<float> tabRect(float left) const;
    void run(const std::function<void()>& action);

    Actions actions_;
    Poster toMainThread_;
    mutable std::mutex mutex_;  // guards wanted_ and changed_
    State wanted_;
    bool changed_ = false;

    // Frame thread only.
    State shown_;
    Node* panelRoot_ = nullptr;
    Node* pageRoot_ = nullptr;
    Node* linesRoot_ = nullptr;
    Node* newMark_ = nullptr;
    float panelLeft_ = 0;
    float blink_ = 0;
    std::vector<std::string> lines_;
    int firstLine_ = 0;
    int visibleLines_ = 1;
    float lineHeight_ = 16;
    Rect<float> closeButton_;
    Rect<float> textArea_;
    int touchId_ = -1;
    Vec2<float> touchStart_;
    int lineAtTouch_ = 0;
    bool dragged_ = false;
};

}  // namespace vosk
