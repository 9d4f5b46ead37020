/*
 * Forwards the mask-free apply to the masked one with an empty mask.
 */
#include "engine/scene/parted_content.h"

namespace vosk {

void PartedContent::apply(Node& node, const Placement& placement) const {
    apply(node, std::vector<bool>(), placement);
}

}  // namespace vosk
