// Feeds arbitrary bytes, as one configuration file, to the registry's XML loader, with
// configurations of every field kind registered (one field hidden).
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/config.h"

namespace {

struct FpsCfg : vosk::Config {
    FpsCfg() : Config("fps", "Fps") {}
    vosk::ConfigField<float> limit{"limit", *this, "Limit", false, 30.0f};
};

struct SampleCfg : vosk::Config {
    SampleCfg() : Config("sample", "Sample") {}
    vosk::ConfigField<float> speed{"speed_run_max", *this, "speedRunMax", false, 1.5f};
    vosk::ConfigField<int> count{"count", *this, "Count", false, 7};
    vosk::ConfigField<std::string> label{"label", *this, "Label", false, "none"};
    vosk::ConfigField<int> secret{"secret", *this, "Secret", true, 42};
};

bool setUp() {
    // Log lines are the expected outcome of bad files; writing them only slows the run.
    return std::freopen("/dev/null", "w", stdout) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    static FpsCfg fps;
    static SampleCfg sample;
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    vosk::ConfigRegistry::instance().load(in, "fuzz.xml");
    return 0;
}
