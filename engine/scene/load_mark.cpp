/*
 * Tracks in one process-wide set the layout and animation ids being read, and that set gives both
 * the self-reference check and the nesting depth. A LoadMark adds its id when made and removes it
 * when destroyed. When the set empties, the outermost read has ended and the too-deep flag is
 * cleared. checkNesting raises that flag, so leaveOutNested in every enclosing read then fails
 * instead of logging and leaving the part out.
 */
#include "engine/scene/load_mark.h"

#include <set>
#include <string>

#include "engine/scene/animation.h"
#include "engine/scene/animation_value.h"
#include "engine/scene/composition.h"
#include "engine/scene/composition_value.h"
#include "engine/scene/manager.h"

namespace vosk {

namespace {

// A function-local static, built on first use, so a mark made at any time finds it.
std::set<res::Id>& loadingIds() {
    static std::set<res::Id> ids;
    return ids;
}

// Set when a read stopped at the nesting limit; cleared when the outermost read ends.
bool stoppedTooDeep = false;

}  // namespace

const char LoadMark::kTooDeep[] = "Layouts and animations nested deeper than 64 levels";

LoadMark::LoadMark(res::Id id) : id_(id) {
    loadingIds().insert(id);
}

LoadMark::~LoadMark() {
    loadingIds().erase(id_);
    if (loadingIds().empty()) {
        stoppedTooDeep = false;
    }
}

int LoadMark::depth() {
    return static_cast<int>(loadingIds().size());
}

bool checkNesting(res::ByteReader& data, int levels) {
    // Three reads open and levels 4 give 7, which fits; 63 open and levels 2 give 65, which fails.
    if (LoadMark::depth() + levels <= kMaxNesting) {
        return true;
    }
    stoppedTooDeep = true;
    data.fail(LoadMark::kTooDeep);
    return false;
}

bool leaveOutNested(res::ByteReader& data, res::Id id, const char* reason) {
    if (stoppedTooDeep) {
        data.fail(LoadMark::kTooDeep);
        return false;
    }
    res::Manager::instance().logEntryError(std::string(reason) + "; its part is left out", id);
    return true;
}

int nestingOf(const KeyValue& value) {
    if (value.kind() == ELEMENT_COMPOSITION) {
        const auto& v = static_cast<const CompositionValue&>(value);
        return v.composition ? v.composition->nesting : 0;
    }
    if (value.kind() == ELEMENT_ANIMATION) {
        const auto& v = static_cast<const AnimationValue&>(value);
        return v.animation ? v.animation->nesting : 0;
    }
    return 0;
}

bool LoadMark::isLoading(res::Id id) {
    return loadingIds().count(id) != 0;
}

}  // namespace vosk
