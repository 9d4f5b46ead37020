#pragma once

// The data folder the build writes (tools/democontent), for the tests that read it back: its
// files, and its packs installed in the resource manager. The including target names the folder
// (INKBLADE_DATA_DIR or VOSK_BUILT_DATA_DIR) and links the scene library.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "tests/support/temp_dir.h"

#if !defined(INKBLADE_DATA_DIR) && defined(VOSK_BUILT_DATA_DIR)
#define INKBLADE_DATA_DIR VOSK_BUILT_DATA_DIR
#endif

namespace vosk::test {

// The bytes of a file of the folder; empty, and a failed expectation, where it is missing.
inline std::vector<uint8_t> builtFile(const std::string& name) {
    const std::string path = std::string(INKBLADE_DATA_DIR) + "/" + name;
    EXPECT_TRUE(std::ifstream(path).good()) << name;
    return readFileBytes(path);
}

// Pack number N, "N.mp".
inline std::vector<uint8_t> builtPack(uint16_t folder) {
    return builtFile(std::to_string(folder) + ".mp");
}

// Installs built packs in the resource manager; the folders read their bytes from here, so
// this outlives them.
class BuiltPacks {
  public:
    void install(std::initializer_list<uint16_t> folders) {
        for (const uint16_t folder : folders) {
            std::vector<uint8_t>& bytes = packs_.emplace_back(builtPack(folder));
            EXPECT_FALSE(bytes.empty()) << folder;
            res::Manager::instance().installFolder(
                std::make_unique<res::Folder>(folder, bytes.data(), bytes.size()));
        }
    }

  private:
    std::vector<std::vector<uint8_t>> packs_;
};

}  // namespace vosk::test
