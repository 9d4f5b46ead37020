#pragma once

#include <vector>

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"
#include "engine/scene/image.h"
#include "game/enemies/cut_part.h"

namespace vosk {

class ActorManager;

// The cut part of a layered family. Its cut record, a LayeredCutRecord, holds each layer's
// offset, outline, frame and presence under the family's own names; the family tells where
// they lie, in draw order, with its rules and the pool's spawn for its pieces. The piece builds
// its layers from the record and hands each side of a second cut back as one.
template <typename Record>
class LayeredCutPiece : public CutPart {
  public:
    // Where one layer lies in Record.
    struct LayerFields {
        Vec2<float> Record::*offset;
        Polygon Record::*points;
        Image Record::*image;
        bool Record::*present;
    };
    struct Family {
        Rules rules;
        // In draw order.
        std::vector<LayerFields> layers;
        // The pool's spawn of a piece from a record; a full pool leaves the piece out.
        bool (*spawn)(ActorManager& pool, const Record& record);
    };

    // Rules by default but for the roll: up to (base + a draw below spread) / 1000 of angle
    // radians.
    static Rules rolling(int base, int spread, double angle) {
        Rules r;
        r.rollBase = base;
        r.rollSpread = spread;
        r.rollAngle = angle;
        return r;
    }

  protected:
    // family outlives every piece (the families keep theirs for the program's life).
    LayeredCutPiece(ActorManager* manager, ActorPlace* map, const Record& record,
                    const Family& family);
    void handOver(const CutPartSide& side) override;

  private:
    const Family& family_;
};

}  // namespace vosk
