/*
 * Maps extension tags to file-object makers in a vector of pairs kept sorted by tag and searched
 * by binary search. slot finds a tag's entry or inserts an empty one, so even the look-ups in
 * hasFileCreator and createFileObject add an entry for a tag they have not seen.
 */
#include "engine/scene/file_creator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/manager.h"

namespace vosk::res {

namespace {

using Table = std::vector<std::pair<unsigned, FileCreator>>;

Table& table() {
    static Table pairs;
    return pairs;
}

// The pair of tag, entered without a maker when the tag is new.
FileCreator& slot(unsigned tag) {
    Table& t = table();
    // lower_bound finds the first pair whose tag is not less than tag. With tags 3 and 7 present,
    // tag 5 lands on 7, and a new pair inserted there keeps the order.
    auto it =
        std::lower_bound(t.begin(), t.end(), tag,
                         [](const Table::value_type& p, unsigned key) { return p.first < key; });
    if (it == t.end() || it->first != tag) {
        it = t.insert(it, {tag, nullptr});
    }
    // The reference points into the vector and stays valid only until the next insert.
    return it->second;
}

}  // namespace

bool registerFileCreator(unsigned tag, FileCreator creator) {
    slot(tag) = creator;
    return true;
}

const std::vector<std::pair<unsigned, FileCreator>>& fileCreators() {
    return table();
}

bool hasFileCreator(Id id) {
    return slot(Manager::instance().entry(id).tag()) != nullptr;
}

snd::Buffer* createFileObject(Id id) {
    FileCreator creator = slot(Manager::instance().entry(id).tag());
    // An entry whose tag has no maker gives null instead of calling through a null pointer.
    return creator ? creator(id) : nullptr;
}

std::shared_ptr<snd::Buffer> getFile(Id id) {
    return Manager::instance().loadFile(id, true);
}

}  // namespace vosk::res
