/*
 * Gives every front-end screen its layout-backed scene and the stack helpers its handlers share.
 * The constructor builds the layout's node tree with its root at the view's centre. The protected
 * builders find placeholder nodes by key through placeholder(), which logs any key the layout
 * lacks. Each builder then wraps the node in a button or swaps it for a label placed at the node's
 * spot. The free functions clear the stack, pop through a screen, or push a screen made by the
 * game's factory, falling back to the main menu when a build fails and leaves the stack empty.
 */
#include "game/frontend/front_end_view.h"

#include <vector>

#include "engine/core/log_message.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/composition.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node_content.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {
// The tablet shows the layout's node 0 this much larger.
constexpr int kEnlargedKey = 0;
constexpr float kTabletEnlargement = 1.2f;
// Labels sit this much higher on the high-resolution and tablet displays.
constexpr float kLargeDisplayLift = 4;
// Every front-end label filters its glyphs by nearest texel.
constexpr int kLabelFilter = 1;
// The ground a dialog over a menu lays over it.
const Rgba kNightInk(34, 32, 40, 255);
}  // namespace

const CaptionStyle kRedCaption{Rgba(92, 15, 0, 255), Rgba(234, 1, 0, 255),
                               Rgba(255, 255, 255, 255)};
const CaptionStyle kWhiteCaption{Rgba(255, 255, 255, 255), Rgba(255, 255, 255, 255),
                                 Rgba(0, 0, 0, 255)};

FrontEndView::FrontEndView(GameApp& game, const Rect<float>& rect, res::Id layout, Kind kind,
                           Tablet tablet)
    : View(rect, nullptr, true, true), game_(game), layout_(layout), kind_(kind) {
    // Centring the root makes every layout coordinate an offset from the view's middle; for a 480
    // by 320 view the root sits at (240, 160).
    Placement placement;
    placement.x = rect.size.x / 2;
    placement.y = rect.size.y / 2;
    std::unique_ptr<Node> root;
    if (std::shared_ptr<Composition> composition = getComposition(layout))
        root = createNode(*composition, placement);
    layoutLoaded_ = root != nullptr;
    // The fallback root has no children, so every later key lookup fails, is logged, and the
    // helper that asked makes nothing; root_ is therefore never null after construction.
    if (!root) {
        // The loader has said why; every key then reports itself missing.
        root = std::make_unique<Node>(-1);
        root->x = placement.x;
        root->y = placement.y;
    }
    root_ = root.get();
    addNode(std::move(root));
    // The enlargement multiplies node 0's own scale once, here, so a phone layout's scale of 1
    // shows as 1.2 on the tablet.
    if (displayType() == kTabletDisplay && tablet == Tablet::Enlarged) {
        if (Node* enlarged = placeholder(kEnlargedKey)) {
            enlarged->scaleX *= kTabletEnlargement;
            enlarged->scaleY *= kTabletEnlargement;
        }
    }
}

void FrontEndView::update(float dt, bool focused) {
    // A menu always updates as focused, so its scene animates under dialogs; sound pruning still
    // follows the real focus flag.
    View::update(dt, kind_ == Kind::Menu ? true : focused);
    if (focused)
        game_.pruneSounds();
}

Node* FrontEndView::placeholder(int key) {
    Node* node = root_ ? root_->findChild(key) : nullptr;
    if (!node) {
        LogMessage(LOG_WARNING) << "Layout {" << layout_.folder << ", " << layout_.res
                                << "} has no node " << key;
    }
    return node;
}

std::unique_ptr<ImageButton> FrontEndView::addButton(int key, const Function<void()>& callback) {
    Node* node = placeholder(key);
    if (!node)
        return nullptr;
    // Ownership of the button goes to the caller, which gets null for a missing key and must test
    // before use.
    return std::make_unique<ImageButton>(this, node,
                                         std::make_unique<PushButtonController>(callback));
}

std::unique_ptr<ImageButton> FrontEndView::addToggle(int key,
                                                     const Function<void(bool)>& callback) {
    Node* node = placeholder(key);
    if (!node)
        return nullptr;
    return std::make_unique<ImageButton>(this, node,
                                         std::make_unique<ToggleButtonController>(callback));
}

void FrontEndView::dropNode(int key) {
    // Going through placeholder() means a missing key is logged rather than silently ignored.
    if (placeholder(key))
        root_->removeChild(key);
}

void FrontEndView::centreAcross(int key) {
    if (Node* node = placeholder(key))
        node->x = 0;
}

void FrontEndView::hideScreenBelow() {
    if (!root_)
        return;
    auto ground = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, kNightInk));
    // The root sits at the view's centre; a unit more each way leaves no seam at the edges.
    ground->scaleX = rect().size.x + 2;
    ground->scaleY = rect().size.y + 2;
    // Putting the ground first among the root's children draws it beneath every layout node.
    root_->addChildFront(std::move(ground));
}

void FrontEndView::placeCaption(int key, const std::shared_ptr<Font>& font, const std::string& text,
                                bool white) {
    placeLabel(key, font, UString(text), white ? kWhiteCaption : kRedCaption, false);
}

void FrontEndView::placeText(int key, const std::shared_ptr<Font>& font, const std::string& text) {
    placeLabel(key, font, UString(text), kRedCaption, true);
}

void FrontEndView::placeTextResource(int key, const std::shared_ptr<Font>& font, res::Id text) {
    placeLabel(key, font, res::getText(text), kRedCaption, true);
}

void FrontEndView::placeColouredText(int key, const std::shared_ptr<Font>& font,
                                     const std::string& text, const CaptionStyle& style) {
    placeLabel(key, font, UString(text), style, true);
}

void FrontEndView::placeLabel(int key, const std::shared_ptr<Font>& font, const UString& text,
                              const CaptionStyle& style, bool wrapped) {
    if (!placeholder(key))
        return;
    // The placeholder is removed before the font check, so it disappears even when no label
    // replaces it. The removed node stays alive in spot until return, which keeps its x, y and x
    // scale readable.
    const std::unique_ptr<Node> spot = root_->removeChild(key);
    if (!font)
        return;
    auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
    label->bottomColor = style.colour;
    label->color = style.top;
    label->secondPageColor = style.outline;
    // The placeholder's x scale serves as the wrap width.
    if (wrapped)
        label->setWrappedText(text, spot->scaleX, kCentred, kLinesCentred, false);
    else
        label->setText(text, kCentred, kLinesCentred, false);
    auto node = std::make_unique<Node>(std::move(label));
    node->x = spot->x;
    // For a placeholder at y 50, the label lands at 54 on the high-resolution and tablet displays
    // and stays at 50 on the normal one.
    node->y = labelY(spot->y);
    root_->addChild(std::move(node));
}

void FrontEndView::attachExtrasPanel(int key) {
    Node* spot = placeholder(key);
    if (!spot)
        return;
    // The root sits at the view's centre: this is the placeholder's place in the view.
    game_.postExtrasPanel(spot->x + rect().size.x / 2, spot->y + rect().size.y / 2);
    // The panel's position is read from spot before this removal deletes the node.
    root_->removeChild(key);
}

int FrontEndView::displayType() const {
    return game_.displayType_;
}

float FrontEndView::labelY(float placeholderY) const {
    return vosk::labelY(placeholderY, displayType());
}

float labelY(float placeholderY, int displayType) {
    // y grows upward: the lift raises the label on screen.
    return placeholderY + (displayType != kNormalDisplay ? kLargeDisplayLift : 0);
}

Transform fullTransform(const Node& node) {
    // The chain runs from the node up to the top parent, so the reversed loop composes outermost
    // first and each child's placement applies inside its parent's.
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->parent())
        chain.push_back(n);
    Transform t;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        t = (*it)->transformAt(t, Vec2<float>(0, 0));
    return t;
}

void playClick(GameApp& game) {
    game.playClickSound();
}

void playMenuTheme(App& app) {
    app.themePlayer().setTheme(kMenuTheme);
}

void resetViews(ViewStack& views) {
    while (!views.empty())
        views.pop();
}

void popThrough(ViewStack& views, View* screen) {
    // This scan runs first because, without it, the loop below would empty the whole stack when
    // screen is absent.
    bool onStack = false;
    for (View& view : views.views())
        onStack = onStack || &view == screen;
    while (onStack && !views.empty()) {
        const std::unique_ptr<View> popped = views.pop();
        // The loop stops right after screen itself is popped; each popped view, screen included,
        // is deleted when popped goes out of scope.
        onStack = popped.get() != screen;
    }
}

void pushScreen(GameApp& game, ViewStack& views, ScreenKind kind) {
    pushScreen(game, views, kind, nullptr);
}

void pushScreen(GameApp& game, ViewStack& views, ScreenKind kind, View* opener) {
    ScreenArgs args;
    args.opener = opener;
    pushScreen(game, views, kind, args);
}

void pushScreen(GameApp& game, ViewStack& views, ScreenKind kind, ScreenArgs args) {
    if (std::unique_ptr<View> view = game.makeScreen(kind, args)) {
        views.push(std::move(view));
        return;
    }
    // The screen could not be built (damaged data, said by the maker). Where the screens were
    // cleared for it, nothing would be left to show or leave by: the main menu comes back.
    if (views.empty() && kind != ScreenKind::MainMenu)
        game.postMainMenu();
}

void openUpgradeFromMenu(GameApp& game, ViewStack& views, View* opener) {
    playClick(game);
    ScreenArgs args;
    args.opener = opener;
    // The Menu opener tells the upgrade screen it was opened from a menu.
    args.upgradeOpener = UpgradeOpener::Menu;
    pushScreen(game, views, ScreenKind::Upgrade, args);
}

}  // namespace vosk
