// Property lists from any bytes: the bundle's lists are read at start-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ios/property_list.h"

namespace {

// Recurses into every nested dictionary, adding each level's string count and its keys' lengths.
size_t entries(const vosk::PropertyDictionary& dict) {
    size_t n = dict.strings.size();
    for (const auto& [name, inner] : dict.dictionaries)
        n += name.size() + entries(inner);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vosk::PropertyDictionary dict;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Any status but Read must leave the dictionary without entries; otherwise the run stops.
    if (vosk::parsePropertyList(text, dict) != vosk::PropertyListStatus::Read && entries(dict) != 0)
        __builtin_trap();
    // A lookup on whatever was read, whether the key is present or not.
    entries(dict.dictionary("Leaderboards"));
    return 0;
}
