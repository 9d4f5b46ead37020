#pragma once

#include <memory>
#include <vector>

#include "engine/app/image_button.h"
#include "engine/app/scroll_view.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The scrolling list of the challenge select: one row per challenge with its number, its title
// or "LOCKED", and a star for each rank reached. Rows are its scene nodes, in content
// coordinates, row 0 on top; their entry buttons are its child views. A tap on an open row puts
// the game into challenge mode and opens that challenge's intro; a tap on a locked one only
// raises the platform's alert.
class ChallengeListWidget : public ScrollView {
  public:
    static constexpr res::Id kRowLayout{pack::kLayoutFolder, pack::kChallengeRowLayout};
    // The alert's text for a locked challenge.
    static constexpr res::Id kLockedText{pack::kMessageFolder, pack::kChallengeLockedText};
    static constexpr const char* kAlertTitle = "Inkblade: The Quest";

    ChallengeListWidget(View* parent, GameApp& game, const Rect<float>& rect);
    ~ChallengeListWidget() override;

    // Builds row i below the rows before it.
    void addRow(int i);
    void onEntry(ViewStack& views, int i);

    // The row height: the row layout's declared height.
    float rowHeight() const { return rowHeight_; }
    const std::vector<std::unique_ptr<ImageButton>>& rowButtons() const { return rowButtons_; }

  private:
    GameApp& game_;
    std::vector<std::unique_ptr<ImageButton>> rowButtons_;
    float rowHeight_ = 0;
};

// The lower of the challenge select's two views: the layout's backdrop and the list, which
// fills the outline of the layout's node 1 (the whole view when the layout has none).
class ChallengeListView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kChallengeSelectLayout};

    ChallengeListView(GameApp& game, const Rect<float>& rect);
    ~ChallengeListView() override;

    ChallengeListWidget* list() const { return list_.get(); }

  private:
    std::unique_ptr<ChallengeListWidget> list_;
};

}  // namespace vosk
