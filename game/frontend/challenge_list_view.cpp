#include "game/frontend/challenge_list_view.h"

#include "engine/core/log_message.h"
#include "engine/render/transform.h"
#include "engine/scene/composition.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/frontend/challenge_records.h"

namespace vosk {

namespace {
// Keys of the challenge select layout as the list uses it.
constexpr int kListFrame = 1;
// The skin toggle (9) is the select view's above: drawn here too, it would show a tile that
// takes no touch, even while the toggle is locked.
constexpr int kDroppedKeys[] = {2, 3, 4, 5, 6, 7, 8, 9};
// Keys of the row layout.
constexpr int kRowDecor[] = {0, 1, 2};
constexpr int kNumberKey = 3;
constexpr int kStarKeys[] = {4, 5, 6};
constexpr int kEntryKey = 7;
constexpr int kTitleKey = 8;
// Touches go to the row under them until a drag starts; short content is centred both ways.
constexpr int kListFlags = ScrollView::kPassTouches;
constexpr int kListAlignment = ScrollView::kAlignCentreX | ScrollView::kAlignCentreY;
// A challenge entered from the list is played at medium difficulty.
constexpr int kChallengeDifficulty = 1;
constexpr int kLabelFilter = 1;

// The rectangle the outline of node's drawable covers under the node's own placement.
Rect<float> outlineBounds(const Node& node) {
    if (!node.drawable)
        return Rect<float>(node.x, node.y, 0, 0);
    const Transform t = node.transformAt(Transform{}, Vec2<float>(0, 0));
    return node.drawable->outline(t).boundingRect();
}

// A one-line label over the placeholder key of a row, which it replaces.
void placeRowText(Node& row, int key, const std::string& text, bool white, int displayType) {
    const std::unique_ptr<Node> spot = row.removeChild(key);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    if (!spot || !font) {
        LogMessage(LOG_WARNING) << "Challenge row: no place or font for node " << key;
        return;
    }
    const CaptionStyle& style = white ? kWhiteCaption : kRedCaption;
    auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
    label->bottomColor = style.colour;
    label->color = style.top;
    label->secondPageColor = style.outline;
    label->setText(UString(text), FrontEndView::kCentred, FrontEndView::kLinesCentred, false);
    auto node = std::make_unique<Node>(std::move(label));
    node->key = key;
    node->x = spot->x;
    node->y = labelY(spot->y, displayType);
    row.addChild(std::move(node));
}

void dropRowNode(Node& row, int key) {
    row.removeChild(key);
}
}  // namespace

ChallengeListWidget::ChallengeListWidget(View* parent, GameApp& game, const Rect<float>& rect)
    : ScrollView(rect, rect, kListFlags, kListAlignment, parent), game_(game) {
    if (std::shared_ptr<Composition> rows = getComposition(kRowLayout))
        rowHeight_ = rows->height;
    const int n = challengeCount(game_.tables());
    const float w = rect.size.x, h = rect.size.y;
    // One spare row under the last: the list ends on paper, not on its last row's edge.
    const float contentHeight = static_cast<float>(static_cast<double>(n + 1) * rowHeight_);
    setContentRect(Rect<float>(0, 0, w, contentHeight));
    for (int i = 0; i < n; ++i)
        addRow(i);
    // Opened after a challenge, the list shows that challenge's row hanging from its middle;
    // the clamp keeps the content over the whole list. The offset is the content's from the
    // list's own origin, so the list opens alike wherever it stands on the screen: on whole
    // rows when it is an even number of rows high.
    const int current = game_.profile().play.challengeIndex;
    const double offset =
        -static_cast<double>(contentHeight) + static_cast<double>(current) * rowHeight_ + h * 0.5;
    setContentRect(Rect<float>(0, static_cast<float>(offset), w, contentHeight));
}

ChallengeListWidget::~ChallengeListWidget() = default;

void ChallengeListWidget::addRow(int i) {
    const Profile& profile = game_.profile();
    const bool locked = profile.challenges.results[i].locked;
    const ChallengeRecord* record = challengeRecord(game_.tables(), i, "ChallengeListWidget");
    std::shared_ptr<Composition> layout = getComposition(kRowLayout);
    if (!layout || !record)
        return;
    Placement placement;
    placement.x = rect().size.x / 2;
    placement.y = rect().size.y / 2;
    std::unique_ptr<Node> row = createNode(*layout, placement);
    if (!row)
        return;
    const std::string number = std::to_string(i + 1) + ".";
    placeRowText(*row, kNumberKey, number, locked, game_.displayType_);
    placeRowText(*row, kTitleKey, locked ? "LOCKED" : record->title, locked, game_.displayType_);
    // In content coordinates, which start at the content's bottom: row 0 at the top.
    row->y = (0 + contentRect().size.y) - static_cast<float>(i + 1) * rowHeight_;
    if (locked) {
        for (int key : kStarKeys)
            dropRowNode(*row, key);
        for (int key : kRowDecor)
            dropRowNode(*row, key);
    } else {
        // A star for each rank reached: rank 0 keeps the first, rank 2 all three.
        for (int star = 2; star >= 0; --star) {
            if (record->bestRank < star)
                dropRowNode(*row, kStarKeys[star]);
        }
    }
    if (Node* entry = row->findChild(kEntryKey)) {
        const Function<void()> post = makeFunction<void()>([this, i] {
            game_.post(App::Call(makeFunction<void(ViewStack&)>(
                [this, i](ViewStack& views) { onEntry(views, i); })));
        });
        rowButtons_.push_back(std::make_unique<ImageButton>(
            this, entry, std::make_unique<PushButtonController>(post)));
    } else {
        LogMessage(LOG_WARNING) << "Layout {" << kRowLayout.folder << ", " << kRowLayout.res
                                << "} has no node " << kEntryKey << "; row " << i
                                << " takes no tap";
    }
    addNode(std::move(row));
}

void ChallengeListWidget::onEntry(ViewStack& views, int i) {
    playClick(game_);
    Profile& profile = game_.profile();
    if (i < 0 || i >= Profile::kChallengeSlots)
        return;
    if (profile.challenges.results[i].locked) {
        // The alert is the only answer to a locked challenge; what the player answers changes
        // nothing here.
        const std::string text = res::getText(kLockedText).bytes();
        if (GameBridge::startPopUp) {
            GameBridge::startPopUp(0, kAlertTitle, text.c_str(), false, "", true, "OK", false,
                                   "OK2");
        } else {
            LogMessage(LOG_WARNING) << "No alerts here to say challenge " << i << " is locked";
        }
        return;
    }
    profile.play.difficulty = kChallengeDifficulty;
    profile.play.gameMode = GameMode::Challenge;
    profile.play.challengeIndex = i;
    ScreenArgs args;
    args.challenge = i;
    pushScreen(game_, views, ScreenKind::ChallengeIntro, args);
}

ChallengeListView::ChallengeListView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    for (int key : kDroppedKeys)
        dropNode(key);
    Rect<float> area(0, 0, rect.size.x, rect.size.y);
    if (std::unique_ptr<Node> frame = root_->removeChild(kListFrame)) {
        area = outlineBounds(*frame);
        area.origin.x += rect.size.x / 2;
        area.origin.y += rect.size.y / 2;
    } else {
        LogMessage(LOG_WARNING) << "Layout {" << kLayout.folder << ", " << kLayout.res
                                << "} has no node " << kListFrame
                                << "; the list takes the whole screen";
    }
    list_ = std::make_unique<ChallengeListWidget>(this, game_, area);
}

ChallengeListView::~ChallengeListView() {
    list_.reset();
}

}  // namespace vosk
