#include "engine/scene/scalar_value.h"

#include <algorithm>
#include <limits>

#include "engine/scene/byte_reader.h"

namespace vosk {

namespace {

// value + the whole part (towards zero) of step, in 64 bits and clamped to 32: the step of two
// far-apart values does not fit an int, and odd fractions (NaN, huge) must not reach an
// undefined float-to-integer conversion.
int32_t addWholePart(int32_t value, float step) {
    constexpr float kLimit = 8589934592.0f;  // 2^33: past any difference of two ints
    if (!(step == step)) {
        return value;
    }
    step = std::min(std::max(step, -kLimit), kLimit);
    const int64_t sum = static_cast<int64_t>(value) + static_cast<int64_t>(step);
    return static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()),
                          std::numeric_limits<int32_t>::max()));
}

}  // namespace

void readScalar(res::ByteReader& data, int32_t& value) {
    value = data.i32();
}

void readScalar(res::ByteReader& data, float& value) {
    value = data.f32();
}

void readScalar(res::ByteReader& data, uint32_t& value) {
    value = data.u32();
}

void IntValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    if (to.kind() != kind()) {
        return;
    }
    const int32_t target = static_cast<const IntValue&>(to).value;
    if (smooth == 0) {
        value = fraction < 1 ? value : target;
        return;
    }
    value =
        addWholePart(value, fraction * (static_cast<float>(target) - static_cast<float>(value)));
}

void FloatValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    if (to.kind() == kind()) {
        value = blendNumber(value, static_cast<const FloatValue&>(to).value, smooth, fraction);
    }
}

void SteppedValue::interpolate(const KeyValue& to, int, float fraction) {
    if (to.kind() == kind() && fraction == 1) {
        value = static_cast<const SteppedValue&>(to).value;
    }
}

}  // namespace vosk
