// A news page's title and its number from any bytes: pages come from the network.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ios/page_title.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string title = vosk::PageTitle::extract(page);
    if (title.size() > page.size())
        __builtin_trap();
    vosk::PageTitle::controlSum(title);
    vosk::PageTitle::controlSum(page);
    return 0;
}
