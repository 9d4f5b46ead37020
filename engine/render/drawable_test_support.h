#pragma once

#include <vector>

#include "engine/render/batch.h"
#include "engine/render/context.h"
#include "engine/render/engine.h"

namespace vosk::vre::test {

// The elements added to the engine since the last flush, in order.
inline std::vector<DrawElement*> pendingElements(const Engine& engine) {
    std::vector<DrawElement*> out;
    for (const Batch& b : engine.batches()) {
        for (const DrawElement& e : b.elements())
            out.push_back(const_cast<DrawElement*>(&e));
    }
    return out;
}

// Writes an element's vertices into its context's buffer, as a flush would.
inline void fillElement(DrawElement* e) {
    e->fill(e->context()->buffer());
}

}  // namespace vosk::vre::test
