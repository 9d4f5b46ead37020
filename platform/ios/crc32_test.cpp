/*
 * Checks each CRC-32 entry point against known values for "123456789", covering seeds, the
 * Castagnoli polynomial and empty input. It then shows that seeding with the inverted CRC of a
 * head block carries the computation over the tail, giving the whole block's CRC.
 */
#include "platform/ios/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace vosk {
namespace {

// The reflected Castagnoli polynomial gives a second table, so a polynomial argument that was
// ignored would fail.
constexpr uint32_t kCastagnoli = 0x82F63B78u;

uint32_t crcOf(const std::string& s) {
    return crc32(s.data(), s.size());
}

TEST(Crc32, KnownValuesOfEveryForm) {
    const std::string check = "123456789";
    const void* b = check.data();
    const size_t n = check.size();
    struct Case {
        const char* form;
        uint32_t got;
        uint32_t want;
    };
    // With no bytes the register is only inverted, so the result is ~seed: 0 for the default seed.
    // A null pointer with size zero must be accepted.
    const Case cases[] = {
        {"default", crc32(b, n), 0xCBF43926u},
        {"default seed given", crc32WithSeed(b, n, 0xFFFFFFFFu), 0xCBF43926u},
        {"default polynomial given", crc32UsingPolynomial(b, n, 0xEDB88320u), 0xCBF43926u},
        {"zero seed", crc32WithSeed(b, n, 0u), 0xD202D277u},
        {"Castagnoli polynomial", crc32UsingPolynomial(b, n, kCastagnoli), 0xE3069283u},
        {"Castagnoli, default seed", crc32WithSeed(b, n, 0xFFFFFFFFu, kCastagnoli), 0xE3069283u},
        {"no bytes", crc32(b, 0), 0u},
        {"no bytes, null", crc32(nullptr, 0), 0u},
        {"no bytes, seed", crc32WithSeed(b, 0, 0x12345678u), ~0x12345678u},
        {"no bytes, seed, polynomial", crc32WithSeed(nullptr, 0, 0x12345678u, kCastagnoli),
         ~0x12345678u},
        {"all zero bytes", crcOf(std::string(32, '\0')), 0x190A55ADu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.form << std::hex << ": got 0x" << c.got;
}

// The seed is the register of an earlier run, inverted back: a block's CRC goes on from
// where the previous block's left off, with zlib's polynomial and with a table of our own.
TEST(Crc32, ASeedContinuesAnEarlierBlock) {
    std::string all;
    // 7 is odd, so every 256 consecutive bytes cover all byte values.
    for (int i = 0; i < 1000; ++i)
        all += static_cast<char>(i * 7 % 256);
    // Cut 0 leaves the head empty, so first is 0 and the seed ~0 is the default seed.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{500}, all.size()}) {
        const std::string head = all.substr(0, cut), tail = all.substr(cut);
        for (uint32_t poly : {kCrc32Polynomial, kCastagnoli}) {
            const uint32_t first = crc32UsingPolynomial(head.data(), head.size(), poly);
            EXPECT_EQ(crc32WithSeed(tail.data(), tail.size(), ~first, poly),
                      crc32UsingPolynomial(all.data(), all.size(), poly))
                << "cut " << cut << std::hex << " polynomial 0x" << poly;
        }
    }
}

}  // namespace
}  // namespace vosk
