#pragma once

#include "game/enemies/layered_cut_piece.h"
#include "game/enemies/parted_cut_record.h"

namespace vosk {

// Built once, in the layered piece's own file.
extern template class LayeredCutPiece<PartedCutRecord>;

// The cut part of the parted kinds: its share of the three layers' pictures, drawn C, B, A.
// It enters for 0.5 s (a piece of a piece 0.1 s, slow motion or not), can be slashed only
// once it flies, moves velocity first, rolls a little less far than a crew piece and fades in
// 2 s. A right-facing piece takes the slash mirrored, as it is drawn.
class CutPiece : public LayeredCutPiece<PartedCutRecord> {
  public:
    // The layers in draw order.
    static constexpr int kLayerC = 0;
    static constexpr int kLayerB = 1;
    static constexpr int kLayerA = 2;

    CutPiece(ActorManager* manager, ActorPlace* map, const PartedCutRecord& record);

    bool hasLayerC() const { return layers_[kLayerC].present; }
    bool hasLayerB() const { return layers_[kLayerB].present; }
    bool hasLayerA() const { return layers_[kLayerA].present; }
};

}  // namespace vosk
