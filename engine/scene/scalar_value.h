#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/key_value.h"

namespace vosk {

// A bare number: makes neither nodes nor tracks. Nested layouts override these in their
// private copy of a layout.
class ScalarValue : public KeyValue {
  public:
    // Reads the 4-byte value.
    virtual void readValue(res::ByteReader& data) = 0;
};

// The 4-byte value as its type reads it.
void readScalar(res::ByteReader& data, int32_t& value);
void readScalar(res::ByteReader& data, float& value);
void readScalar(res::ByteReader& data, uint32_t& value);

// What the three scalar kinds share: one value of type T, zero when neutral.
template <typename Self, typename T, int Kind>
class ScalarOf : public ScalarValue {
  public:
    // The record's extra field and flags mean nothing to a number.
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t, uint32_t) {
        auto v = std::make_unique<Self>();
        v->readValue(data);
        return v;
    }

    std::unique_ptr<KeyValue> neutral() const override { return std::make_unique<Self>(); }
    std::unique_ptr<KeyValue> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    int kind() const override { return Kind; }
    void readValue(res::ByteReader& data) override { readScalar(data, value); }

    T value = 0;
};

// Kind 4. Smooth: the value moves by the whole part (towards zero) of fraction × the
// difference.
class IntValue : public ScalarOf<IntValue, int32_t, ELEMENT_INT> {
  public:
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
};

// Kind 5.
class FloatValue : public ScalarOf<FloatValue, float, ELEMENT_FLOAT> {
  public:
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
};

// Kind 6: a value that never blends; it switches when the fraction is exactly 1.
class SteppedValue : public ScalarOf<SteppedValue, uint32_t, ELEMENT_STEPPED> {
  public:
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
};

// Whether a value of this kind is a ScalarValue (kinds 4, 5, 6).
constexpr bool isScalarKind(int kind) {
    return kind == ELEMENT_INT || kind == ELEMENT_FLOAT || kind == ELEMENT_STEPPED;
}

}  // namespace vosk
