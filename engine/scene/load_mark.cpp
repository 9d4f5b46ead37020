#include "engine/scene/load_mark.h"

#include <set>

namespace vosk {

namespace {

std::set<res::Id>& loadingIds() {
    static std::set<res::Id> ids;
    return ids;
}

}  // namespace

LoadMark::LoadMark(res::Id id) : id_(id) {
    loadingIds().insert(id);
}

LoadMark::~LoadMark() {
    loadingIds().erase(id_);
}

bool LoadMark::isLoading(res::Id id) {
    return loadingIds().count(id) != 0;
}

}  // namespace vosk
