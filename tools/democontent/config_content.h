#pragma once

#include <string>
#include <vector>

namespace vosk::tools::democontent {

// One tuning file of the data folder: its resource name (the file is name + ".xml") and text.
struct ConfigFile {
    std::string name;
    std::string xml;
};

// The fifteen tuning files, "config_hero" to "config_maps", in the order the game loads them:
// every field of every record of the hero, the enemies, the samurai and the places.
std::vector<ConfigFile> configFiles();

// Writes them into folder; false (with a message on stderr) on failure.
bool writeConfigFiles(const std::string& folder);

}  // namespace vosk::tools::democontent
