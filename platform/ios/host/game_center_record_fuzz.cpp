// Reads arbitrary bytes as the game centre stand-in's record. Besides the sanitizers' findings it
// stops on a report the record could not write back, and on one that reads back differently.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ios/host/game_center.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int unreadable = -1;
    const std::vector<vosk::GameCenter::Report> read =
        vosk::GameCenter::readRecord(text, unreadable);
    check(unreadable >= 0);
    check(read.size() + static_cast<size_t>(unreadable) <= vosk::GameCenter::kMaxRecordLines);
    for (const vosk::GameCenter::Report& report : read) {
        check(!report.id.empty() && report.id.size() <= vosk::GameCenter::kMaxRecordId);
        check(report.score || std::isfinite(report.percent));
    }
    // Written and read again, the record is the same, one line per id.
    const std::string written = vosk::GameCenter::recordText(read);
    int again = -1;
    const std::vector<vosk::GameCenter::Report> back = vosk::GameCenter::readRecord(written, again);
    check(again == 0);
    check(vosk::GameCenter::recordText(back) == written);
    check(back.size() <= read.size());
    return 0;
}
