// Loads arbitrary bytes as the save file (in a temporary documents folder, with the writes kept
// in memory), saves, and loads what was written once more. Besides the sanitizers' findings it
// stops on a loaded value out of its range and on a written file the next start would not read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/platform_factory.h"
#include "game/app/profile.h"

namespace {

// Documents in a temporary folder; atomic saves recorded by path, in order.
class MemoryFiles : public vosk::FileSystem {
  public:
    MemoryFiles() {
        char pattern[] = "/tmp/vosk-save-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        dir = made;
    }
    ~MemoryFiles() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string bundlePath() override { return dir; }
    std::string documentsDirectory() override { return dir; }
    std::string cachesDirectory() override { return dir; }
    std::string temporaryDirectory() override { return dir; }
    bool resourceExists(const std::string&, const std::string&) override { return false; }
    std::string resourcePath(const std::string&, const std::string&) override { return ""; }
    std::vector<std::string> listDirectory(const std::string&) override { return {}; }
    void copyFile(const std::string&, const std::string&) override {}
    void moveFile(const std::string&, const std::string&) override {}
    void removeFile(const std::string&) override {}
    void saveAtomically(const std::string& path, const std::vector<uint8_t>& bytes) override {
        saved[path] = bytes;
    }

    // Damaged files are moved aside in the folder itself.
    size_t removeAsideFiles() const {
        size_t removed = 0;
        std::error_code ignored;
        const std::string prefix = std::string(vosk::Profile::kFileName) + ".bad";
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                std::filesystem::remove_all(entry.path(), ignored);
                ++removed;
            }
        }
        return removed;
    }

    void putFile(const uint8_t* data, size_t size) const {
        std::ofstream(dir + "/" + vosk::Profile::kFileName, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::string dir;
    std::map<std::string, std::vector<uint8_t>> saved;
};

MemoryFiles* files = nullptr;

bool setUp() {
    // Log lines are the expected outcome of bad files; writing them only slows the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return false;
    static MemoryFiles memory;
    files = &memory;
    vosk::PlatformFactory::fileSystem = [] { return static_cast<vosk::FileSystem*>(files); };
    return true;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkRanges(const vosk::Profile& p) {
    check(p.settings.heroSkin == 0 || p.settings.heroSkin == 1);
    for (int level : {p.savedUpgrades.healthLevel, p.savedUpgrades.staminaLevel,
                      p.upgrades.healthLevel, p.upgrades.staminaLevel})
        check(level >= 0 && level <= 3);
    for (int n = 0; n < vosk::Profile::kPowerSlots; ++n)
        check(p.savedUpgrades.powerLevel[n] >= 0 && p.savedUpgrades.powerLevel[n] <= 3);
    check(p.powers.first >= 0 && p.powers.first < vosk::Profile::kPowerSlots);
    check(p.powers.second >= 0 && p.powers.second < vosk::Profile::kPowerSlots);
    check(p.settings.hudLayout >= 0 && p.settings.hudLayout <= 3);
    check(p.story.activeLevel >= -1 && p.story.activeLevelMax >= -1 &&
          p.story.globalLevelMax >= -1);
    check(p.settings.musicVolume >= 0 && p.settings.musicVolume <= 1 &&
          p.settings.soundVolume >= 0 && p.settings.soundVolume <= 1);
    check(p.challenges.slots >= 0 && p.challenges.slots <= vosk::Profile::kChallengeSlots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    check(ready);
    const std::string path = files->dir + "/" + vosk::Profile::kFileName;
    files->saved.clear();
    files->removeAsideFiles();
    files->putFile(data, size);
    {
        vosk::Profile profile;
        checkRanges(profile);
        profile.save();
    }
    // The load's write and the save's.
    check(files->saved.count(path) == 1);
    const std::vector<uint8_t> written = files->saved[path];
    files->saved.clear();
    files->putFile(written.data(), written.size());
    files->removeAsideFiles();
    { vosk::Profile again; }
    check(files->removeAsideFiles() == 0);
    return 0;
}
