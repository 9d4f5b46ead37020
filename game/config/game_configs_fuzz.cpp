// Feeds arbitrary bytes, as one configuration file, to the registry's XML loader with the
// game's 69 tuning records registered, as the data loading does; then every number the records
// hold must be one the game can use, within its field's range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/config/game_configs.h"
#include "game/config/value_limits.h"

namespace {

bool setUp() {
    // Log lines are the expected outcome of bad files; writing them only slows the run.
    return std::freopen("/dev/null", "w", stdout) != nullptr;
}

template <typename T>
bool usable(const vosk::ConfigFieldBase& field) {
    const auto* typed = dynamic_cast<const vosk::ConfigField<T>*>(&field);
    if (typed == nullptr) {
        return true;
    }
    const double v = static_cast<double>(typed->value());
    return std::isfinite(v) && v >= 0 && v <= vosk::kMaxTuningValue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    // Records keep what earlier inputs set, as they keep what earlier files set.
    static vosk::GameConfigs* configs = new vosk::GameConfigs();
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    vosk::ConfigRegistry::instance().load(in, "fuzz.xml");
    for (const vosk::Config* record : configs->records()) {
        for (vosk::ConfigFieldBase& field : const_cast<vosk::Config*>(record)->fields()) {
            if (!usable<float>(field) || !usable<int>(field)) {
                std::abort();
            }
            // Nothing outside a field's own playable range gets in: the value it holds is one
            // it would take again.
            if (dynamic_cast<vosk::ConfigField<std::string>*>(&field) == nullptr) {
                std::ostringstream text;
                field.write(text);
                std::istringstream again(text.str());
                if (!field.read(again).empty()) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
