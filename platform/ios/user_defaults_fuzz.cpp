// The user defaults file from any bytes: it is read back at start-up.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/ios/user_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> values;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!vosk::UserDefaults::parse(text, values) && !values.empty())
        __builtin_trap();
    // What was read can be written and read again.
    std::map<std::string, std::string> again;
    if (!values.empty() && !vosk::UserDefaults::parse(vosk::UserDefaults::format(values), again))
        __builtin_trap();
    return 0;
}
