#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/resource_id.h"

namespace vosk::snd {
class Buffer;
}

namespace vosk::res {

// Makes the object of a FILE entry; the caller owns the result (null: nothing made).
using FileCreator = snd::Buffer* (*)(Id id);

// Sets the maker for an extension tag (makeTag3 / makeTag4), replacing an earlier one. Safe
// from static initialisers in any order: the table is made on first use. Always true.
bool registerFileCreator(unsigned tag, FileCreator creator);

// The table, sorted by tag (diagnostics and tests).
const std::vector<std::pair<unsigned, FileCreator>>& fileCreators();

// Whether the tag of the id's entry has a maker. An unknown tag is entered without one.
bool hasFileCreator(Id id);

// A new object from the maker of the id's entry tag, or null when it has none.
snd::Buffer* createFileObject(Id id);

// The FILE resource through the manager, loaded when not in memory.
std::shared_ptr<snd::Buffer> getFile(Id id);

}  // namespace vosk::res
