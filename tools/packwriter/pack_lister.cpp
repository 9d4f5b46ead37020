/*
 * Prints a readable table of a pack's entry table. listPack first asks problemOf whether the bytes
 * can be listed, and problemOf in turn uses countEntries. Only then does listPack print the header
 * words and one row per entry, where describe adds the fields each type carries. Bytes without the
 * writer's magic word are still listed; their entry count is inferred from where the earliest
 * entry data begins. hasData decides for which entries the size, offset and tag words mean a
 * payload.
 */
#include "tools/packwriter/pack_lister.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>

#include "engine/scene/folder.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools {

namespace {

// Image entries use those words for a texture id and a rectangle instead. A USTRING has a payload
// only when it is not inline and its tag is not 0: the writer gives stored text tag 1 and empty
// text tag 0.
bool hasData(const res::PackEntry& e) {
    if (e.type() == res::ENTRY_IMAGE) {
        return false;
    }
    if (e.type() == res::ENTRY_USTRING) {
        return (e.flags() & res::INLINE_TEXT_MASK) == 0 && e.tag() != 0;
    }
    return true;
}

// With the magic word, the header's count is trusted but capped by what the bytes hold. Without
// it, the table is taken to end where the earliest payload starts, and each entry read may lower
// that bound. Example: if the first payload sits at header size + 3 entry sizes, the scan stops
// after 3 entries. Entries with no stored bytes do not move the bound.
size_t countEntries(const res::Folder& folder) {
    if (folder.header(0) == PackWriter::kMagic) {
        return std::min<size_t>(folder.header(2), folder.entryCapacity());
    }
    uint64_t firstData = folder.length();
    size_t n = 0;
    while (n < folder.entryCapacity() &&
           res::kPackHeaderSize + res::kPackEntrySize * (n + 1) <= firstData) {
        const res::PackEntry& e = *folder.entry(static_cast<uint16_t>(n));
        if (hasData(e) && e.storedSize() > 0) {
            firstData = std::min<uint64_t>(firstData, e.dataOffset());
        }
        ++n;
    }
    return n;
}

void describe(const res::PackEntry& e, std::ostream& out) {
    switch (e.type()) {
        case res::ENTRY_FILE: {
            out << " ext ";
            // Prints the bytes of the tag word up to the first zero, so a three-letter extension
            // prints three characters.
            for (int i = 16; i < 20 && e.bytes[i]; ++i) {
                out << static_cast<char>(e.bytes[i]);
            }
            break;
        }
        case res::ENTRY_USTRING: {
            // An inline string keeps its length in the flags and its text from byte 4, which is
            // where addText puts them.
            const size_t n = e.flags() & res::INLINE_TEXT_MASK;
            if (n > 0 && n <= res::kMaxInlineText) {
                out << " inline \"" << std::string(reinterpret_cast<const char*>(e.bytes + 4), n)
                    << "\"";
            } else if (n > res::kMaxInlineText) {
                out << " inline length " << n << " (too long)";
            } else if (e.tag() == 0) {
                out << " empty";
            }
            break;
        }
        // These offsets follow addImage: the texture id as two halves at 8 and 10, x and y at 12
        // and 14, and the size at 4 and 6.
        case res::ENTRY_IMAGE:
            out << " texture " << e.u16(8) << "/" << e.u16(10) << " at " << e.u16(12) << ","
                << e.u16(14) << " size " << e.u16(4) << "x" << e.u16(6);
            break;
        case res::ENTRY_TEXTURE:
            out << " " << e.width() << "x" << e.height() << " format " << int{e.lowFlags()}
                << " needs " << res::textureDataSize(e.width(), e.height(), e.lowFlags());
            break;
        case res::ENTRY_COMPOSITION:
            out << " layout " << e.width() << "x" << e.height();
            break;
        case res::ENTRY_ANIMATION:
            out << " layout " << e.width() << "x" << e.height()
                << ((e.flags() & res::FLAG_LOOP) ? " loop" : "");
            break;
        case res::ENTRY_FONT:
            // For fonts the size word holds the line height and the second metric that addFont
            // stores.
            out << " kind " << int{e.lowFlags()} << " line height " << e.width() << " metric "
                << e.height();
            break;
        default:
            break;
    }
}

// Why the bytes cannot be listed as a pack, or "" when they can.
std::string problemOf(const res::Folder& folder, size_t length) {
    const bool ours = folder.header(0) == PackWriter::kMagic;
    // A header count larger than the bytes can hold means the table itself is cut off.
    if (ours && folder.header(2) > folder.entryCapacity()) {
        return "truncated pack: the header names " + std::to_string(folder.header(2)) +
               " entries, the file holds " + std::to_string(folder.entryCapacity()) + " (" +
               std::to_string(length) + " bytes)";
    }
    const size_t n = countEntries(folder);
    if (!ours && n == 0)
        return "not a pack: no entry table in " + std::to_string(length) + " bytes";
    for (size_t i = 0; i < n; ++i) {
        const res::PackEntry& e = *folder.entry(static_cast<uint16_t>(i));
        if (!res::typeName(e.type())) {
            return "not a pack: entry " + std::to_string(i) + " has no known type (" +
                   std::to_string(e.type()) + ")";
        }
        // Summed in 64 bits so that offset plus size cannot wrap.
        const uint64_t end = uint64_t{e.dataOffset()} + e.storedSize();
        if (hasData(e) && end > length) {
            return "truncated pack: entry " + std::to_string(i) + "'s data ends at byte " +
                   std::to_string(end) + ", past the file's " + std::to_string(length);
        }
    }
    return "";
}

}  // namespace

bool listPack(const uint8_t* data, size_t length, std::ostream& out) {
    if (length < res::kPackHeaderSize) {
        out << "not a pack: " << length << " bytes, shorter than a pack's header\n";
        return false;
    }
    res::Folder folder(0, data, length);
    const std::string problem = problemOf(folder, length);
    if (!problem.empty()) {
        out << problem << "\n";
        return false;
    }
    const bool ours = folder.header(0) == PackWriter::kMagic;
    out << "header words " << std::hex << folder.header(0) << " " << folder.header(1) << " "
        << folder.header(2) << std::dec;
    if (ours) {
        out << " (version " << folder.header(1) << ", " << folder.header(2) << " entries)";
    }
    out << ", " << length << " bytes\n";
    out << "  res  type         flags  unpacked    stored    offset       tag\n";
    const size_t n = countEntries(folder);
    for (size_t i = 0; i < n; ++i) {
        const res::PackEntry& e = *folder.entry(static_cast<uint16_t>(i));
        const char* name = res::typeName(e.type());
        out << std::setw(5) << i << "  " << std::left << std::setw(11) << (name ? name : "?")
            << std::right << "  " << std::hex << std::setw(5) << std::setfill('0') << e.flags()
            << std::setfill(' ') << std::dec;
        if (hasData(e)) {
            out << std::setw(10) << e.unpackedSize() << std::setw(10) << e.storedSize()
                << std::setw(10) << e.dataOffset() << "  " << std::hex << std::setw(8)
                << std::setfill('0') << e.tag() << std::setfill(' ') << std::dec;
        } else {
            // Entries without a payload get a single dash at the right edge of the size, offset
            // and tag columns.
            out << std::setw(42) << "-";
        }
        describe(e, out);
        out << "\n";
    }
    return true;
}

}  // namespace vosk::tools
