// How the scripted players meet the hangman: the blade goes for his figure, which hangs below
// his rope's end (his position), never for his mines, which lie on the floor to be kept away
// from; and while he waits beyond the screen's edge the hero is sent after him at his height.
// Points are the level as the view shows it (y up).
#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace vosk::test {

// The hangman's figure hangs this far below its rope's end, which is its position.
constexpr float kHangmanFigureDrop = 110;
// How far beyond the screen's edge his wide figure still shows.
constexpr float kHangmanShowsBeyondEdge = 30;

// Where the figure of a hangman whose rope ends at `ropeEnd` hangs.
inline Vec2<float> hangmanFigure(const Vec2<float>& ropeEnd) {
    return ropeEnd - Vec2<float>(0, kHangmanFigureDrop);
}

// Whether a figure at `x` shows on a screen `screenWidth` wide.
inline bool hangmanShows(float x, float screenWidth) {
    return x >= -kHangmanShowsBeyondEdge && x <= screenWidth + kHangmanShowsBeyondEdge;
}

// With nothing to cut while he waits beyond the screen's edge on `side` (1 right, -1 left): a
// stroke toward that edge across his figure's height `figureY`, which the hero dashes after.
inline std::vector<Vec2<float>> strokeTowardHangman(int side, float figureY, float screenWidth) {
    const float edge = side > 0 ? screenWidth - 10 : 10;
    const float from = edge - static_cast<float>(side) * 150;
    return {Vec2<float>(from, figureY + 40), Vec2<float>(edge, figureY + 50)};
}

}  // namespace vosk::test
