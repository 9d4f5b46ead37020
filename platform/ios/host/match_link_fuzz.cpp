// Takes arbitrary bytes as what a match peer sends on its connection: cut into frames in chunks
// whose size the first byte picks, the first frame read as a hello and every frame read as a
// hello too. Besides the sanitizers' findings it stops on a frame above the cap, a hello that
// breaks its caps, or one that does not encode back to the bytes it came from.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/ios/host/match_link.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool printable(const std::string& text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

void checkHello(const uint8_t* bytes, size_t size) {
    const std::optional<vosk::MatchHello> hello = vosk::decodeHello(bytes, size);
    if (!hello)
        return;
    check(!hello->playerId.empty() && hello->playerId.size() <= vosk::kMaxHelloField);
    check(hello->alias.size() <= vosk::kMaxHelloField);
    check(printable(hello->playerId) && printable(hello->alias));
    check(vosk::encodeHello(*hello) == std::vector<uint8_t>(bytes, bytes + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] % 64;
    ++data;
    --size;
    vosk::FrameReader reader;
    size_t frames = 0;
    for (size_t at = 0; at < size && !reader.failed(); at += chunk) {
        const size_t n = size - at < chunk ? size - at : chunk;
        reader.feed(data + at, n, [&](const uint8_t* bytes, size_t length) {
            check(length <= vosk::kMaxMatchMessage);
            checkHello(bytes, length);
            ++frames;
        });
    }
    check(!reader.failed() || reader.refusedLength() > vosk::kMaxMatchMessage);
    checkHello(data, size);
    return 0;
}
