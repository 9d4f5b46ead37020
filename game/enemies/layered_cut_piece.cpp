/*
 * Builds a layered family's cut piece for either record type. The constructor reads each layer's
 * outline, frame, offset and presence out of the record through the family's member pointers, then
 * builds the piece. handOver writes one side of a later cut back into a fresh record the same way
 * and hands it to the family's spawn.
 */
#include "game/enemies/layered_cut_piece.h"

#include <utility>

#include "game/enemies/actor_manager.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/parted_cut_record.h"

namespace vosk {

template <typename Record>
LayeredCutPiece<Record>::LayeredCutPiece(ActorManager* manager, ActorPlace* map,
                                         const Record& record, const Family& family)
    : CutPart(manager, map, family.rules), family_(family) {
    std::vector<CutLayer> layers;
    for (const LayerFields& f : family.layers)
        layers.push_back(
            cutLayer(record.*f.points, record.*f.image, record.*f.offset, record.*f.present));
    buildPiece(record, std::move(layers));
}

template <typename Record>
void LayeredCutPiece<Record>::handOver(const CutPartSide& side) {
    Record record;
    // fillRecord sets the shared fields first. The loop then fills each layer in the family's draw
    // order, so layers_[i], side.layerPoints[i] and side.layerPresent[i] must line up with
    // family_.layers[i].
    fillRecord(record, side);
    for (size_t i = 0; i < family_.layers.size(); ++i) {
        const LayerFields& f = family_.layers[i];
        record.*f.offset = layers_[i].paintPosition;
        record.*f.points = side.layerPoints[i];
        record.*f.image = layers_[i].image;
        record.*f.present = side.layerPresent[i];
    }
    family_.spawn(*actorManager_, record);
}

// The two layered families.
template class LayeredCutPiece<CrewCutRecord>;
template class LayeredCutPiece<PartedCutRecord>;

}  // namespace vosk
