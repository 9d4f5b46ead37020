/*
 * Measures the process's memory and prints it as a report. measureMemory reads /proc/self/smaps
 * through addMappingFigures to get private, anonymous and pack-file page totals. It then takes the
 * heap in use from the allocator and each named owner's byte tally from its own static counter.
 * MemoryFigures derives the part of the heap no owner accounts for, and printMemoryReport writes
 * everything in MiB, with the owners indented under the heap they are carved from.
 */
#include "game/setup/memory_report.h"

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the sanitizer runtime's allocator interface, whose header this compiler does not ship.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
// When set, heapInUse asks the sanitizer's allocator instead of mallinfo2.
#define VOSK_SANITIZER_HEAP 1
#endif

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/shared_buffer.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/texture.h"
#include "engine/sound/pcm.h"
#include "game/enemies/actor_manager.h"
#include "game/maps/effect_pool.h"

namespace vosk {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Requires at least one character before ".mp", so a path that is only ".mp" is not treated as a
// pack.
bool isPackFile(const std::string& path) {
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".mp") == 0;
}

}  // namespace

// Only adds to f and never resets it, so start from fresh figures. The pack flag from a header
// applies to every field line until the next header.
void addMappingFigures(std::istream& in, MemoryFigures& f) {
    std::string line;
    bool pack = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.empty())
            continue;
        if (key.back() != ':') {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            std::string path;
            // A mapping without a path leaves its inode as the last word, which never ends in
            // ".mp".
            for (std::string word; fields >> word;)
                path = word;
            pack = isPackFile(path);
            continue;
        }
        size_t kb = 0;
        fields >> kb;
        // For example, "Private_Dirty: 12 kB" adds 12288 bytes.
        const size_t bytes = kb * 1024;
        if (key == "Private_Clean:" || key == "Private_Dirty:") {
            f.privateBytes += bytes;
            if (pack)
                f.packPrivateBytes += bytes;
        } else if (key == "Anonymous:") {
            f.anonymousBytes += bytes;
        } else if (key == "Rss:" && pack) {
            f.packResidentBytes += bytes;
        }
    }
}

namespace {

size_t heapInUse() {
#ifdef VOSK_SANITIZER_HEAP
    // The sanitizer's allocator stands in for malloc, whose own figures then read zero.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // In-use arena chunks plus chunks malloc mapped on its own.
    return heap.uordblks + heap.hblkhd;
#endif
}

}  // namespace

size_t MemoryFigures::ownersOnHeap() const {
    return textureBytes + soundBytes + inflatedBytes + frameBlockBytes + effectPoolBytes +
           actorPoolBytes;
}

size_t MemoryFigures::heapRest() const {
    const size_t owners = ownersOnHeap();
    // Owners' own tallies can sum past heapBytes; clamping keeps the size_t from wrapping.
    return heapBytes > owners ? heapBytes - owners : 0;
}

MemoryFigures measureMemory() {
    // Returns free heap pages to the system first, so smaps counts only pages still held.
    malloc_trim(0);
    MemoryFigures f;
    std::ifstream smaps("/proc/self/smaps");
    addMappingFigures(smaps, f);
    f.heapBytes = heapInUse();
    f.textureBytes = vre::Texture::liveBytes();
    f.soundBytes = snd::HeldSamples::total();
    f.inflatedBytes = SharedBuffer::ownedBytes();
    const vre::FrameAllocator& frames = vre::FrameAllocator::instance();
    // The App thread runs frames meanwhile: the figures of its last reset.
    f.frameBlockBytes = frames.reservedAtReset();
    f.framePeakBytes = frames.peakAtReset();
    f.effectPoolBytes = EffectPool::liveBytes();
    f.actorPoolBytes = ActorManager::liveBytes();
    return f;
}

void printMemoryReport(std::FILE* out, const char* where, const MemoryFigures& f) {
    std::fprintf(out, "Memory: %s\n", where);
    const auto row = [out](const char* label, size_t bytes) {
        std::fprintf(out, "  %-40s %9.2f MiB\n", label, static_cast<double>(bytes) / kMiB);
    };
    row("private memory", f.privateBytes);
    row("  of it anonymous pages", f.anonymousBytes);
    row("malloc heap in use", f.heapBytes);
    row("  GL texture storage", f.textureBytes);
    row("  decoded sounds and music", f.soundBytes);
    row("  pack entries and files read and held", f.inflatedBytes);
    row("  frame allocator's block", f.frameBlockBytes);
    row("  effect pools", f.effectPoolBytes);
    row("  actor pools", f.actorPoolBytes);
    row("  the rest", f.heapRest());
    row("frame allocator, most a frame used", f.framePeakBytes);
    row("pack mappings, resident", f.packResidentBytes);
    row("pack mappings, private", f.packPrivateBytes);
    std::fflush(out);
}

}  // namespace vosk
