#pragma once

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/app/image_button.h"
#include "engine/app/view.h"
#include "engine/core/function.h"
#include "engine/core/rgba.h"
#include "engine/render/transform.h"
#include "engine/scene/resource_id.h"
#include "game/app/screen_factory.h"
#include "game/config/pack_numbers.h"

namespace vosk {

class Font;
class UString;

// A screen's handler bound to the screen: run as a deferred call with the view stack.
template <typename Screen>
using BoundMemberFunctor = MemberFunctor<void(ViewStack&), Screen, void (Screen::*)(ViewStack&)>;

// A button's callback: each press makes the bound handler afresh and hands it to App::post,
// dropping the App's refusal while another call is pending.
template <typename Screen>
using ComposedFunctor =
    ForwardingFunctor<void(), App, bool (App::*)(const App::Call&), BoundMemberFunctor<Screen>>;

// The callback of every front-end button: posts the screen's handler to the app.
template <typename Screen>
Function<void()> postCallback(App& app, Screen* screen, void (Screen::*handler)(ViewStack&)) {
    return Function<void()>(
        new ComposedFunctor<Screen>(&App::post, &app, BoundMemberFunctor<Screen>(handler, screen)));
}

// The three colours of a caption: at the glyphs' bottom edge, at their top edge, and of the
// outline page of a two-page font.
struct CaptionStyle {
    Rgba colour;
    Rgba top;
    Rgba outline;
};

extern const CaptionStyle kRedCaption;
extern const CaptionStyle kWhiteCaption;

// Fonts of the front end: captions and small texts, and titles.
constexpr res::Id kCaptionFont(pack::kFontFolder, pack::kCaptionFont);
constexpr res::Id kTitleFont(pack::kFontFolder, pack::kTitleFont);
// The menus' music.
constexpr res::Id kMenuTheme(pack::kMenuThemeFolder, 0);

// Base of the front-end screens: each serves one game, handed over at construction. The
// constructor loads the screen's layout and puts its root at the view's centre; the screen then
// turns the layout's placeholder nodes (found by key) into buttons and captions. A key the layout
// lacks is logged once, naming layout and key, and that button or caption is simply not made.
class FrontEndView : public View {
  public:
    // Captions are centred both ways on their placeholder, each line centred in the block.
    static constexpr unsigned kCentred = 10;
    static constexpr unsigned kLinesCentred = 8;

    // A menu's scene keeps animating under other views; a dialog's only while focused.
    enum class Kind { Menu, Dialog };

    // A layout laid out for the phone enlarges its node 0 on the tablet; a panel's does not.
    enum class Tablet { Enlarged, AsLaidOut };

    FrontEndView(GameApp& game, const Rect<float>& rect, res::Id layout, Kind kind,
                 Tablet tablet = Tablet::Enlarged);

    // Animates the scene, and prunes finished sounds while focused.
    void update(float dt, bool focused) override;

    Node* root() const { return root_; }
    res::Id layout() const { return layout_; }
    // False when the layout did not load: the screen then has none of its buttons.
    bool layoutLoaded() const { return layoutLoaded_; }
    // The game the screen serves: its profile, tables, sounds and screen changes.
    GameApp& game() const { return game_; }
    // The display the game runs on (kNormalDisplay, ...).
    int displayType() const;

  protected:
    template <typename Screen>
    std::unique_ptr<ImageButton> addPushButton(int key, void (Screen::*handler)(ViewStack&)) {
        return addButton(key, postCallback(game_, static_cast<Screen*>(this), handler));
    }
    // A toggle over node key whose every click posts the handler, whatever the state it shows.
    template <typename Screen>
    std::unique_ptr<ImageButton> addToggleButton(int key, void (Screen::*handler)(ViewStack&)) {
        const Function<void()> post = postCallback(game_, static_cast<Screen*>(this), handler);
        return addToggle(key, makeFunction<void(bool)>([post](bool) { post(); }));
    }
    // A push button over node key posting callback; null when the layout lacks the key.
    std::unique_ptr<ImageButton> addButton(int key, const Function<void()>& callback);
    // A toggle over node key calling back with its new state; null when the layout lacks it.
    std::unique_ptr<ImageButton> addToggle(int key, const Function<void(bool)>& callback);
    // Removes node key (a button a condition leaves out) and deletes it.
    void dropNode(int key);
    // Moves node key to the layout's middle across: a dialog's lone button and its caption.
    void centreAcross(int key);
    // A ground of night ink over the whole view, under the layout: a dialog over a menu hides
    // the menu, which would otherwise show around the dialog's face, cut off at its edges.
    void hideScreenBelow();

    // Label builders: each replaces placeholder key by a label at its place (at labelY). A caption
    // is one line; texts are wrapped to the placeholder's x scale. Without a font the placeholder
    // goes and nothing shows.
    void placeCaption(int key, const std::shared_ptr<Font>& font, const std::string& text,
                      bool white = false);
    void placeText(int key, const std::shared_ptr<Font>& font, const std::string& text);
    void placeTextResource(int key, const std::shared_ptr<Font>& font, res::Id text);
    void placeColouredText(int key, const std::shared_ptr<Font>& font, const std::string& text,
                           const CaptionStyle& style);

    // Posts the extras panel at placeholder key's place, then removes the placeholder.
    void attachExtrasPanel(int key);

    // The root's child key, or null with a warning.
    Node* placeholder(int key);

    // The y of a label in place of a placeholder at placeholderY, on this game's display.
    float labelY(float placeholderY) const;

    GameApp& game_;
    Node* root_ = nullptr;

  private:
    void placeLabel(int key, const std::shared_ptr<Font>& font, const UString& text,
                    const CaptionStyle& style, bool wrapped);

    res::Id layout_;
    Kind kind_;
    bool layoutLoaded_ = false;
};

// The y of a label put in place of a placeholder at placeholderY: the same on the normal
// display, 4 units higher on the high-resolution and tablet displays.
float labelY(float placeholderY, int displayType);

// The node's transform from the view's origin: its own placement composed with every parent's.
Transform fullTransform(const Node& node);

// Front-end helpers for handlers.
// The click of every button; the handle is dropped.
void playClick(GameApp& game);
// The menus' theme; the theme already playing goes on.
void playMenuTheme(App& app);
// Pops and deletes views until the stack is empty.
void resetViews(ViewStack& views);
// Pops and deletes the views above screen and then screen itself (a menu's extras panel, then
// the menu); pops nothing when screen is not on the stack. The caller must not use screen
// afterwards.
void popThrough(ViewStack& views, View* screen);
// Pushes a new screen of that kind over the whole canvas, made by the game's screen factory
// for that game.
void pushScreen(GameApp& game, ViewStack& views, ScreenKind kind);
// The same for a screen that needs to know which screen opened it (the upgrade screen).
void pushScreen(GameApp& game, ViewStack& views, ScreenKind kind, View* opener);
// The same with every argument but the game and the rectangle, which is the canvas.
void pushScreen(GameApp& game, ViewStack& views, ScreenKind kind, ScreenArgs args);
// A menu's DOJO button: the click, then the upgrade screen over the menu, working on the saved
// progress and keeping what is bought there.
void openUpgradeFromMenu(GameApp& game, ViewStack& views, View* opener);

}  // namespace vosk
