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

// Kind 4.
class IntValue : public ScalarValue {
  public:
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_INT; }
    // Smooth: value moves by the whole part (towards zero) of fraction × the difference.
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    void readValue(res::ByteReader& data) override;

    int32_t value = 0;
};

// Kind 5.
class FloatValue : public ScalarValue {
  public:
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_FLOAT; }
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    void readValue(res::ByteReader& data) override;

    float value = 0;
};

// Kind 6: a value that never blends; it switches when the fraction is exactly 1.
class SteppedValue : public ScalarValue {
  public:
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_STEPPED; }
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    void readValue(res::ByteReader& data) override;

    uint32_t value = 0;
};

// Whether a value of this kind is a ScalarValue (kinds 4, 5, 6).
constexpr bool isScalarKind(int kind) {
    return kind == ELEMENT_INT || kind == ELEMENT_FLOAT || kind == ELEMENT_STEPPED;
}

}  // namespace vosk
