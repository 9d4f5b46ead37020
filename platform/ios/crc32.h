#pragma once

#include <cstddef>
#include <cstdint>

namespace vosk {

// The standard reflected CRC-32 of a block of bytes: the register starts at the seed, each
// byte goes through the table of the (reflected) polynomial, and the result is the register
// inverted. With the defaults, "123456789" gives 0xCBF43926.
constexpr uint32_t kCrc32Polynomial = 0xEDB88320u;
constexpr uint32_t kCrc32Seed = 0xFFFFFFFFu;

uint32_t crc32(const void* bytes, size_t size);
uint32_t crc32WithSeed(const void* bytes, size_t size, uint32_t seed);
uint32_t crc32UsingPolynomial(const void* bytes, size_t size, uint32_t polynomial);
uint32_t crc32WithSeed(const void* bytes, size_t size, uint32_t seed, uint32_t polynomial);

}  // namespace vosk
