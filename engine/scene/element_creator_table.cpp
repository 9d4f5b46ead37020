/*
 * Keeps one creator function per element kind in a fixed array and turns element records into
 * values. readElement reads the 8-byte head, looks the kind up in the table and hands the rest of
 * the record to that kind's creator. The table is a function-local static, so a registration made
 * from any static initialiser finds it already built. The eight standard kinds are registered here
 * through one static bool.
 */
#include "engine/scene/element_creator_table.h"

#include "engine/scene/animation_value.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/color_value.h"
#include "engine/scene/composition_value.h"
#include "engine/scene/image_value.h"
#include "engine/scene/polygon_value.h"
#include "engine/scene/scalar_value.h"

namespace vosk {

namespace {

constexpr const char* kUnknownKind = "Unknown element kind";

// Registered here rather than beside each kind: a static library drops object files nothing
// refers to, and their initialisers with them, while this file comes along with readElement.
const bool kStandardKinds =
    registerElementCreator(ELEMENT_IMAGE, &ImageValue::create) &&
    registerElementCreator(ELEMENT_COMPOSITION, &CompositionValue::create) &&
    registerElementCreator(ELEMENT_ANIMATION, &AnimationValue::create) &&
    registerElementCreator(ELEMENT_COLOR, &ColorValue::create) &&
    registerElementCreator(ELEMENT_INT, &IntValue::create) &&
    registerElementCreator(ELEMENT_FLOAT, &FloatValue::create) &&
    registerElementCreator(ELEMENT_STEPPED, &SteppedValue::create) &&
    registerElementCreator(ELEMENT_POLYGON, &PolygonValue::create);

}  // namespace

ElementCreatorTable& ElementCreatorTable::instance() {
    static ElementCreatorTable table;
    return table;
}

ElementCreator ElementCreatorTable::creator(int kind) const {
    // Bounds are checked first: a negative kind, or one equal to ELEMENT_KIND_COUNT or above,
    // gives null without touching the array.
    return kind >= 0 && kind < ELEMENT_KIND_COUNT ? creators_[kind] : nullptr;
}

void ElementCreatorTable::set(int kind, ElementCreator creator) {
    // set does no bounds check of its own; registerElementCreator checks the kind before calling
    // it.
    creators_[kind] = creator;
}

bool registerElementCreator(int kind, ElementCreator creator) {
    if (kind < 0 || kind >= ELEMENT_KIND_COUNT) {
        return false;
    }
    ElementCreatorTable::instance().set(kind, creator);
    return true;
}

std::unique_ptr<KeyValue> readElement(res::ByteReader& data) {
    (void)kStandardKinds;
    const uint16_t kind = data.u16();
    const uint16_t extra = data.u16();
    const uint32_t flags = data.u32();
    // A head cut short has already failed the reader, so it is reported as it is, without the
    // unknown-kind message.
    if (!data.ok()) {
        return nullptr;
    }
    const ElementCreator creator = ElementCreatorTable::instance().creator(kind);
    if (!creator) {
        data.fail(kUnknownKind);
        return nullptr;
    }
    std::unique_ptr<KeyValue> value = creator(data, extra, flags);
    // A creator may fail the reader and still return a value; that value is dropped so the caller
    // gets null whenever the reader failed.
    if (!data.ok()) {
        return nullptr;
    }
    return value;
}

}  // namespace vosk
