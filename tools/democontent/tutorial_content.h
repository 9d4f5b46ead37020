#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/forest_content.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// The tutorial's data: its three arena pictures {10, 11} to {10, 13} (spawn areas as in the
// bamboo forest), the step clips of pack 109 (each a panel with the step's instruction in
// words that slides in once and stays; the orb pointer's an arrow with a word or two), the
// skip panel {109, 43} (child 0 the caption's place, child 1 a button with its pressed picture,
// made of the button composition {109, 42}; both high above the panel's centre, so the
// button sits in the HUD's top row and leaves the field to the strokes). The instructions' words
// are a page of pack 109 after its last clip, {109, 57}, and one picture per step clip after it, in
// clip order.
constexpr float kStepClipLength = 1.0f;
// The skip button's size and its centre's distance left of the panel's, in units of the
// pack's scale; the caption ("SKIP TUTORIAL") fits inside. It stands in the HUD's top row,
// between the status bars and the XP counter: clear of the counter's messages and the pause
// sign on the right, and of the instructions and the orb pointer's tag below.
constexpr float kSkipButtonWidth = 140, kSkipButtonHeight = 26, kSkipButtonLeft = 10;
// How far the button's centre sits above the panel's. The larger displays put the panel lower
// (at 0.3 of the screen's height), so their button sits further above it, at the same height
// in the level.
constexpr float kSkipButtonUp = 138, kLargeSkipButtonUp = 202;
// The width of a step clip's panel, in level units; its words are narrower.
constexpr float kStepPanelWidth = 420;

// The arena pictures, in resource order after the forest's.
const std::vector<ForestArena>& tutorialArenas();
// The clip numbers of pack 109 the tutorial steps play.
const std::vector<uint16_t>& tutorialStepClips();
bool isTutorialStepClip(uint16_t res);
// Adds entry res of pack 109 when it is the tutorial's (a step clip, the skip button or its
// panel); false when res is not the tutorial's.
bool addTutorialEntry(PackWriter& pack, uint16_t res, int scale);
// The instruction a step clip shows, in words; empty for other numbers.
std::string stepClipWords(uint16_t res);
// The power-gesture overlay's instruction in the tutorial, in words: the picture after the
// step clips' on the words page.
std::string gestureInstruction();
res::Id gestureInstructionWords();
// Adds the words page and the step clips' pictures, then the overlay's instruction's and the
// hint tips' lines; pack must hold exactly the entries below pack::kStepWordsPage. False with a
// reason when the words cannot be drawn.
bool addTutorialWords(PackWriter& pack, int scale, std::string& error);

}  // namespace vosk::tools::democontent
