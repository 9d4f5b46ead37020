// A page's shown text from any bytes: pages come from the network.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ios/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const vosk::PageText::Read read =
        vosk::PageText::read(page, "https://news.example:8443/news/latest?id=12");
    const std::string& text = read.text;
    if (read.links.size() > vosk::PageText::kMaxLinks)
        __builtin_trap();
    // Every link lies inside the text, in order, and leads to an http or https address.
    size_t after = 0;
    for (const vosk::PageLink& link : read.links) {
        if (link.begin < after || link.begin >= link.end || link.end > text.size())
            __builtin_trap();
        if (link.url.size() > vosk::PageText::kMaxUrl ||
            (link.url.rfind("https://", 0) != 0 && link.url.rfind("http://", 0) != 0))
            __builtin_trap();
        after = link.end;
    }
    if (text.size() > vosk::PageText::kMaxText)
        __builtin_trap();
    // Every byte out is part of a whole UTF-8 character.
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && lead < 0xC2)
            __builtin_trap();
        if (i + n > text.size())
            __builtin_trap();
        i += n;
    }
    return 0;
}
