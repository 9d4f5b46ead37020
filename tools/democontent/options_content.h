#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The options screen's layout, the extras panel's layout with its icons, the credits texts and
// the stand-in music library's tracks.
constexpr res::Id kOptionsLayout(pack::kLayoutFolder, pack::kOptionsLayout);
constexpr res::Id kExtrasPanelLayout(pack::kInterfaceFolder, pack::kExtrasPanelLayout);
constexpr res::Id kCreditsTitle(pack::kMessageFolder, pack::kCreditsTitle);
constexpr res::Id kCreditsText(pack::kMessageFolder, pack::kCreditsText);
// The names of the credits screen, also shown on the story's end card.
struct CreditsLine {
    const char* role;
    const char* names;
};
constexpr CreditsLine kCreditsLines[] = {
    {"GAME DESIGN", "The Inkblade crew"},
    {"PROGRAMMING", "The vosk engine team"},
    {"PICTURES", "Brushed stroke by stroke by the build itself"},
    {"MUSIC AND SOUND", "Plucked strings made from sine waves"},
    {"TESTING", "Every ninja who slashed a bug"},
};
constexpr const char* kCreditsThanks = "THANK YOU FOR PLAYING!";
// The credits screen's text: the title, each role over its names, and the thanks.
std::string creditsText();
// The music library's folder in the data folder, and its tracks.
constexpr const char* kMusicFolder = "music";
extern const char* const kMusicTracks[2];

void addOptionsLayout(LayoutPack& pack3);
// Pads pack 2 with empty layouts up to the panel's number, then adds the panel, its icon page
// and pictures and its buttons' layouts.
void addExtrasPanel(PackWriter& pack2, int scale);
std::map<int, std::string> creditsMessages();
// The tracks as 16-bit PCM WAVE files that loop without a click.
std::vector<uint8_t> musicTrack(int index);
bool writeMusicFolder(const std::string& dataFolder);

}  // namespace vosk::tools::democontent
