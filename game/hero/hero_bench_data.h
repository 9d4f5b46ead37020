#pragma once

// The hero benchmarks' packs and tuning: the data folder the build wrote, in place of the
// tests' small packs, so a run loads what the game loads and logs nothing.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "tests/support/pack_test_support.h"

namespace vosk::test {

inline std::vector<uint8_t> builtDataFile(const std::string& name) {
    std::ifstream in(std::string(INKBLADE_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Writes the hero's built packs over the bundle's and loads the built hero tuning; false when
// the data folder lacks one of them.
inline bool useBuiltHeroData(res::packtest::TempBundle& bundle) {
    for (const char* pack : {"33", "78", "79", "119", "121", "134"}) {
        const std::vector<uint8_t> bytes = builtDataFile(std::string(pack) + ".mp");
        if (bytes.empty())
            return false;
        bundle.writeFile(pack, "mp", bytes);
    }
    const std::vector<uint8_t> tuning = builtDataFile("config_hero.xml");
    if (tuning.empty())
        return false;
    std::istringstream xml(std::string(tuning.begin(), tuning.end()));
    ConfigRegistry::instance().load(xml);
    return true;
}

}  // namespace vosk::test
