#pragma once

#include <vector>

#include "engine/scene/node_content.h"

namespace vosk {

// Content made of numbered parts (layout elements, animation tracks). The part mask has one
// entry per part index; a true entry makes that part bare (its node carries the transform but
// no drawable). Indexes past the mask's end count as false.
class PartedContent : public NodeContent {
  public:
    // With an empty mask.
    void apply(Node& node, const Placement& placement) const override;
    virtual void apply(Node& node, const std::vector<bool>& bare,
                       const Placement& placement) const = 0;

  protected:
    PartedContent() = default;
    PartedContent(const PartedContent&) = default;
    PartedContent& operator=(const PartedContent&) = default;
};

// Whether part i is bare under the mask.
inline bool isBarePart(const std::vector<bool>& bare, size_t i) {
    return i < bare.size() && bare[i];
}

}  // namespace vosk
