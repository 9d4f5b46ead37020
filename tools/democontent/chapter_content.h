#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The chapter select and the chapter pictures: their layouts in pack 3 ({3,6} and {3,23} to
// {3,27}), the chapter cards in pack 2 ({2,38} to {2,49}, an unlocked and a locked look per
// place) with their pictures and the pictures' clips after them (from {2,50}) and their texts in
// pack 110. The picture plays {121,1}, the sound the hero panel opens with (dojo_content.h).
constexpr res::Id kChapterSelectLayout(pack::kLayoutFolder, pack::kChapterSelectLayout);
constexpr uint16_t kChapterArtStart = 50;  // the cards' page, pictures and clips
constexpr int kChapterCount = 6;
constexpr int kChapterPictureCount = 5;
// The cards stand this far apart, centre to centre (points of the normal screen).
constexpr float kChapterCardSpacing = 250;

void addChapterLayouts(LayoutPack& pack3);
// Pack 2's entries pack::kFirstChapterCard on, up to (not including) `end`: the cards, then their
// art, then empty layouts. The pack must hold exactly pack::kFirstChapterCard entries.
void addChapterCards(PackWriter& pack2, int scale, uint16_t end);
// The chapter screens' texts of pack 110, by number.
std::map<int, std::string> chapterMessages();

}  // namespace vosk::tools::democontent
