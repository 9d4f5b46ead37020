/*
 * Makes the in-game views for the screen factory. Each case passes *args.game and the origin and
 * size of args.rect to its view's constructor, then the arguments of its own kind. Both game
 * screens take the level number and the level maker. The overlays find their hero, and the story
 * event its level, by casting args.opener to GameView, so they receive null when the opener is not
 * a game screen.
 */
#include "game/ingame/in_game_screens.h"

#include "game/hero/hero.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/power_gesture_view.h"
#include "game/ingame/story_event_view.h"
#include "game/ingame/tutorial_game_view.h"

namespace vosk {

namespace {

// The first player's hero of the game screen an overlay opens over, or null when view is none.
Hero* gameScreenHero(View* view) {
    // dynamic_cast gives null for a null view and for a view that is not a GameView.
    auto* game = dynamic_cast<GameView*>(view);
    return game ? game->firstPlayerHero() : nullptr;
}

// The level of the game screen an overlay opens over, or null.
GameLevel* gameScreenLevel(View* view) {
    auto* game = dynamic_cast<GameView*>(view);
    return game ? game->level() : nullptr;
}

}  // namespace

std::unique_ptr<View> makeInGameScreen(ScreenKind kind, const ScreenArgs& args,
                                       const LevelMaker& levelMaker) {
    const Rect<float>& r = args.rect;
    // Every case dereferences args.game, so it must be set for each of these kinds.
    switch (kind) {
        case ScreenKind::Game:
            return std::make_unique<GameView>(*args.game, r.origin.x, r.origin.y, r.size.x,
                                              r.size.y, args.level, levelMaker);
        case ScreenKind::TutorialGame:
            return std::make_unique<TutorialGameView>(*args.game, r.origin.x, r.origin.y, r.size.x,
                                                      r.size.y, args.level, levelMaker);
        case ScreenKind::PowerGesture:
            return std::make_unique<PowerGestureView>(*args.game, r.origin.x, r.origin.y, r.size.x,
                                                      r.size.y, gameScreenHero(args.opener));
        case ScreenKind::Cutscene:
            // The cutscene takes the folder and part to show, then the next folder, part and
            // screen, passed on unchanged.
            return std::make_unique<CutsceneView>(*args.game, r.origin.x, r.origin.y, r.size.x,
                                                  r.size.y, args.folder, args.part, args.nextFolder,
                                                  args.nextPart, args.next);
        case ScreenKind::StoryEvent:
            return std::make_unique<StoryEventView>(
                *args.game, r.origin.x, r.origin.y, r.size.x, r.size.y, gameScreenHero(args.opener),
                args.event, args.value, gameScreenLevel(args.opener));
        default:
            // Null tells the caller that this function makes no screen of this kind.
            return nullptr;
    }
}

}  // namespace vosk
