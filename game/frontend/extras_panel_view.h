#pragma once

#include <memory>

#include "engine/app/image_button.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The small panel of buttons beside a menu or a result screen: the player's own music, the
// game centre's achievements and leaderboard, the social-gaming service's dashboard, and a
// toggle that slides the panel aside. It lies above its screen on the stack, but takes only
// the touches on its buttons: the rest reach the screen below. Without the game centre it
// offers music and dashboard only and does not slide.
class ExtrasPanelView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kInterfaceFolder, pack::kExtrasPanelLayout};
    static constexpr int kDashboard = 1, kAchievements = 2, kToggle = 3, kLeaderboard = 4,
                         kMusic = 5;
    // The tablet's panel sits this much right of its placeholder.
    static constexpr float kTabletShift = 32;
    // The tablet enlarges its screens' panels around the centre, so the row sits lower there
    // to stay clear of their lower edges.
    static constexpr float kTabletDrop = 44;

    // rect: the view's rectangle (the canvas); (anchorX, anchorY): the placeholder's point in it.
    ExtrasPanelView(GameApp& game, const Rect<float>& rect, float anchorX, float anchorY);
    ~ExtrasPanelView() override;

    // Slides the view toward its target; the scene animates and the view takes no focus of
    // its own.
    void update(float dt, bool focused) override;
    // Only the buttons take touches; the panel itself lets them through.
    View* hitTest(float x, float y) override;

    void onMusic(ViewStack& views);
    void onToggle(ViewStack& views);
    void onAchievements(ViewStack& views);
    void onLeaderboard(ViewStack& views);
    void onDashboard(ViewStack& views);

    const Vec2<float>& restPosition() const { return restPosition_; }
    const Vec2<float>& shiftedPosition() const { return shiftedPosition_; }
    const Vec2<float>& position() const { return position_; }
    const Vec2<float>& target() const { return target_; }
    const Vec2<float>& speed() const { return speed_; }
    ImageButton* button(int key) const;

  private:
    Vec2<float> restPosition_;
    Vec2<float> shiftedPosition_;
    Vec2<float> position_;
    Vec2<float> target_;
    Vec2<float> speed_;
    std::unique_ptr<ImageButton> musicButton_;
    std::unique_ptr<ImageButton> toggleButton_;
    std::unique_ptr<ImageButton> achievementsButton_;
    std::unique_ptr<ImageButton> leaderboardButton_;
    std::unique_ptr<ImageButton> dashboardButton_;
};

}  // namespace vosk
