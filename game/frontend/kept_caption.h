#pragma once

#include <memory>
#include <string>

#include "game/frontend/front_end_view.h"

namespace vosk {

class Label;
class Node;

// Puts label, with the style's three colours and text on one line, in a new node at the place
// of parent's child key (the placeholder), which it deletes; the new node is parent's last
// child. Anchor 4 starts the text at the placeholder's left edge, anchor 12 ends it at its right
// edge, any other anchor puts it at the placeholder's centre; on the high-resolution and tablet
// displays (displayType) it sits 4 units higher. Returns the placeholder's x scale (its width),
// which a caller may wrap later texts to. Without that child nothing is placed, label stays the
// caller's and the result is 0; otherwise label is moved into the node (the caller keeps a plain
// pointer to set its text later).
float addKeptCaption(std::unique_ptr<Label>& label, Node& parent, int key, const std::string& text,
                     unsigned anchor, const CaptionStyle& style, int displayType);

}  // namespace vosk
