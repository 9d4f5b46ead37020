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
// made of the button composition {109, 42}; both far below the panel's centre, so the
// button sits at the foot of the screen, clear of the HUD and of the lesson's words, and leaves
// the field to the strokes). The instructions' words
// are a page of pack 109 after its last clip, {109, 57}, and one picture per step clip after it, in
// clip order.
constexpr float kStepClipLength = 1.0f;
// The skip button's size, in units of the pack's scale; the caption ("SKIP TUTORIAL") fits
// inside. It stands at the foot of the screen, near its middle: the HUD's top row has no room for
// it beside the status bars at their longest and the XP counter, and the rows below are the
// instructions', the orb pointer's and the strokes'.
constexpr float kSkipButtonWidth = 140, kSkipButtonHeight = 26;
// How far its centre sits left of the panel's, in units of the pack's scale: on the phone that
// keeps the button between the ground the first lesson asks a tap on (right of x 300) and the
// ground it then asks a run toward (left of x 160), so neither lands on SKIP.
constexpr float kSkipButtonLeft = 10;
// How far the button's centre sits below the panel's, in points: 23 above the screen's foot on
// the phones. The larger displays put the panel lower (at 0.3 of the screen's height), so their
// button sits less far below it; the tablet's panel is 19.2 points higher than the high
// display's, which puts its button on the black bar below the playfield.
constexpr float kSkipButtonDown = 137, kLargeSkipButtonDown = 73;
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
