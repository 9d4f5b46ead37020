#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vosk::tools::democontent {

// The game's CSV tables: arenas and waves of every mode, challenges, combo ranges and upgrade
// prices. Each is (file name without extension, bytes), lines ending in a line feed.
std::vector<std::pair<std::string, std::string>> gameTables();

// Writes every table as <name>.csv into folder; false (with a message on stderr) on failure.
bool writeGameTables(const std::string& folder);

}  // namespace vosk::tools::democontent
