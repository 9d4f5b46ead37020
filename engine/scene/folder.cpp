#include "engine/scene/folder.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "engine/core/display_type.h"
#include "engine/core/log_message.h"
#include "engine/core/platform_factory.h"
#include "engine/scene/byte_reader.h"

namespace vosk::res {

namespace {

std::string resourcePath(FileSystem* fs, const std::string& name) {
    return fs ? fs->resourcePath(name, "mp") : std::string();
}

// Deflate never packs better than about 1032 to 1; anything claiming more is corrupt and is
// refused before a buffer of that size is allocated.
bool plausibleUnpackedSize(uint64_t unpacked, uint64_t stored) {
    return unpacked <= stored * 1032 + 1024;
}

// The first header word of every pack the game ships: "VPAK" read little-endian. The second
// word is the format's version, the third the entry count.
constexpr uint32_t kPackMagic = 0x4B415056;

// Whether the header words of an opened pack file hold the magic and an entry count the file
// has room for; one WARNING naming the file when not.
bool headerIsSound(const uint32_t (&header)[3], size_t entryRoom, const std::string& path) {
    std::ostringstream problem;
    if (header[0] != kPackMagic) {
        problem << "magic 0x" << std::hex << std::setw(8) << std::setfill('0') << header[0]
                << ", not 0x" << kPackMagic;
    } else if (header[2] > entryRoom) {
        problem << header[2] << " entries, where the file has room for " << entryRoom;
    } else {
        return true;
    }
    LogMessage(LOG_WARNING) << "Pack file has a bad header (" << problem.str()
                            << "), left unread as if missing: " << path;
    return false;
}

}  // namespace

std::string Folder::fileName() const {
    if (!mappedPath_.empty())
        return mappedPath_;
    return !path_.empty() ? path_ : std::to_string(number_) + ".mp";
}

void Folder::logEntryError(const std::string& message, uint16_t res) const {
    log_.error(message + " id.folder: " + std::to_string(number_) +
               " id.res: " + std::to_string(res) + " in " + fileName());
}

Folder::Folder(uint16_t number, int displayType) : number_(number) {
    FileSystem* fs = PlatformFactory::fileSystem ? PlatformFactory::fileSystem() : nullptr;
    const std::string name = std::to_string(number);
    path_ = resourcePath(fs, name);

    int fd = -1;
    if (displayType != kNormalDisplay) {
        mappedPath_ = resourcePath(fs, name + "@2x");
        fd = ::open(mappedPath_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        mappedPath_ = path_;
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        noteFailure(errno);
        // A pack found nowhere has no path; name the file in the bundle it would be, here and
        // in the lines about its entries.
        mappedPath_ = !path_.empty()
                          ? path_
                          : (fs ? fs->bundlePath() : std::string(".")) + "/" + name + ".mp";
        LogMessage(LOG_ERROR) << "Could not open file: " << mappedPath_;
        return;
    }

    struct stat st;
    off_t size = 0;
    if (::fstat(fd, &st) != 0) {
        noteFailure(errno);
        LogMessage(LOG_ERROR) << "Could not get stat for file: " << path_;
    } else {
        size = st.st_size;
    }

    if (size > 0) {
        void* map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED)
            noteFailure(errno);
        if (map != MAP_FAILED) {
            attach(static_cast<const uint8_t*>(map), static_cast<size_t>(size));
            // A damaged or foreign file is refused as a whole, as if it were missing.
            if (base_ && !headerIsSound(header_, entryCapacity_, mappedPath_)) {
                base_ = nullptr;
                length_ = 0;
                entryCapacity_ = 0;
            }
            // Entries past the count are data bytes, not entries.
            entryCapacity_ = std::min<size_t>(entryCapacity_, header_[2]);
            if (!base_) {
                ::munmap(map, static_cast<size_t>(size));
            }
        }
    }

    if (::close(fd) != 0) {
        LogMessage(LOG_ERROR) << "Could not close file: " << path_;
    }
}

void Folder::noteFailure(int error) {
    // A missing pack is a damaged install; any other reason is the system's, not the data's.
    if (error != ENOENT)
        openFailure_ = std::strerror(error);
}

Folder::Folder(uint16_t number, const uint8_t* data, size_t length) : number_(number) {
    if (data && length > 0) {
        attach(data, length);
    }
}

void Folder::attach(const uint8_t* data, size_t length) {
    if (length < kPackHeaderSize) {
        LogMessage(LOG_ERROR) << "Pack file too short: " << path_;
        return;
    }
    base_ = data;
    length_ = length;
    ByteReader header(data, data + kPackHeaderSize);
    for (uint32_t& word : header_) {
        word = header.u32();
    }
    entryCapacity_ = (length - kPackHeaderSize) / kPackEntrySize;
}

const PackEntry* Folder::entry(uint16_t res) const {
    if (res >= entryCapacity_) {
        return nullptr;
    }
    return reinterpret_cast<const PackEntry*>(base_ + kPackHeaderSize + kPackEntrySize * res);
}

SharedBuffer Folder::read(uint16_t res) const {
    const PackEntry* e = entry(res);
    if (!e) {
        logMissingEntry(res);
        return SharedBuffer();
    }
    return read(res, *e);
}

SharedBuffer Folder::read(uint16_t res, const PackEntry& e, bool* ok) const {
    if (ok) {
        *ok = false;
    }
    const uint64_t offset = e.dataOffset();
    const uint64_t stored = e.storedSize();
    if (offset + stored > length_) {
        logEntryError("Pack entry data lies outside its pack", res);
        return SharedBuffer();
    }
    const uint8_t* data = base_ + offset;
    if (!e.compressed()) {
        if (ok) {
            *ok = true;
        }
        return SharedBuffer::wrap(data, stored);
    }

    const uint32_t unpacked = e.unpackedSize();
    if (!plausibleUnpackedSize(unpacked, stored)) {
        logEntryError("Unpacked size cannot be right", res);
        return SharedBuffer();
    }
    SharedBuffer out(unpacked);
    uLongf length = unpacked;
    const int result = ::uncompress(out.data(), &length, data, static_cast<uLong>(stored));
    // A failed inflate leaves the rest unwritten (zlib counts what it wrote): zeroed, and only
    // that, as a picture's whole page written twice costs the start time.
    if (length < unpacked)
        std::memset(out.data() + length, 0, unpacked - length);
    switch (result) {
        case Z_MEM_ERROR:
            logEntryError("Z_MEM_ERROR", res);
            break;
        case Z_BUF_ERROR:
            logEntryError("Z_BUF_ERROR", res);
            break;
        case Z_DATA_ERROR:
            logEntryError("Z_DATA_ERROR", res);
            break;
        default:
            break;
    }
    if (length != unpacked) {
        logEntryError("Size after decompression is incorrect", res);
    }
    // Bytes zlib could not restore are not the entry's: an object made of them would show
    // garbage, so the loaders that ask make nothing.
    if (ok) {
        *ok = result == Z_OK && length == unpacked;
    }
    return out;
}

}  // namespace vosk::res
