#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vosk::tools::democontent {

// The story overlays' data: the cutscene and story event animations of the story folders
// (pack::kStoryFolders, each also as "@2x", drawn alike: the larger displays draw the story
// offscreen in points), and the cue sounds they play that no other pack holds (the story's
// track folders and pack::kStoryCutFolder; the hero's, the enemies' and the interface's packs
// hold the others).
// The entry of the runner cutscene's nested animation.
constexpr uint16_t kRunnerClip = 4;

std::vector<uint8_t> storyPack(uint16_t folder, int scale);
// The sound folders written here and the pack of one of them.
std::vector<uint16_t> storySoundFolders();
std::vector<uint8_t> storySoundPack(uint16_t folder);

// Writes every pack above into folder; false on failure.
bool writeStoryPacks(const std::string& folder);

}  // namespace vosk::tools::democontent
