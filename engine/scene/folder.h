#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/shared_buffer.h"
#include "engine/scene/once_log.h"
#include "engine/scene/pack_entry.h"

namespace vosk::res {

// One opened pack file: pack number n holds the resources of folder n. The whole file is mapped
// read-only once; plain entries are handed out as views into the mapping, which is never
// unmapped, so every view stays valid for the rest of the process.
class Folder {
  public:
    // Finds pack "<number>.mp" through the file-system hook ("<number>@2x.mp" first when
    // displayType is not 0) and maps it. Never fails outward: problems are logged and leave
    // the folder empty. A file whose header lacks the pack magic, or counts more entries than
    // the file holds, gets one WARNING naming it and is treated as a missing pack; entries past
    // the count are missing.
    Folder(uint16_t number, int displayType);
    // A folder over pack bytes already in memory (tools, fuzzing); data must outlive it and
    // every buffer it hands out.
    Folder(uint16_t number, const uint8_t* data, size_t length);

    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    uint16_t number() const { return number_; }
    const std::string& path() const { return path_; }
    // The file the folder reads, as log lines name it: the mapped file ("@2x" included), the
    // file a pack not found would be, or "<number>.mp" for a folder over bytes in memory.
    std::string fileName() const;
    const uint8_t* base() const { return base_; }
    size_t length() const { return length_; }
    uint32_t header(int i) const { return header_[i]; }
    bool empty() const { return base_ == nullptr; }
    // Why a pack file that is there could not be opened or mapped (no descriptors left, no
    // permission), as the system says it; empty when it was, when it is missing, or when its
    // contents were refused. A pack that stays empty for such a reason is not damaged.
    const std::string& openFailure() const { return openFailure_; }

    // How many whole entries fit between the header and the end of the file. The table has no
    // count of its own; this only bounds look-ups.
    size_t entryCapacity() const { return entryCapacity_; }
    // Entry res, or null when it lies past the end of the file.
    const PackEntry* entry(uint16_t res) const;

    // The unpacked bytes of entry res. Plain entries are views into the mapping; compressed
    // ones are inflated into an owned buffer of the unpacked size. A missing entry, a data
    // range outside the file or an impossible unpacked size gives an empty buffer and an
    // ERROR line (and *ok false when asked for). A failed inflate is logged and its buffer
    // still has the unpacked size, zero where zlib wrote nothing, but *ok is false.
    SharedBuffer read(uint16_t res) const;
    SharedBuffer read(uint16_t res, const PackEntry& e, bool* ok = nullptr) const;

    // An ERROR line about entry res: the message, then " id.folder: <pack> id.res: <res> in "
    // and the file's name, so a damaged install can be told by its file.
    // A line already written for this pack is not written again.
    void logEntryError(const std::string& message, uint16_t res) const;
    // "Missing pack entry" for an id past the end of the pack.
    void logMissingEntry(uint16_t res) const { logEntryError("Missing pack entry", res); }

  private:
    void attach(const uint8_t* data, size_t length);
    void noteFailure(int error);

    uint16_t number_;
    std::string path_;
    std::string mappedPath_;
    const uint8_t* base_ = nullptr;
    size_t length_ = 0;
    uint32_t header_[3] = {0, 0, 0};
    size_t entryCapacity_ = 0;
    std::string openFailure_;
    mutable OnceLog log_;
};

}  // namespace vosk::res
