#include "engine/core/zeroed_array.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vosk {
namespace {

struct Row {
    int count = 0;
    float values[300] = {};
};

// Starts as the values' empty state, indexes and iterates like the array it stands for, and a
// copy holds values of its own.
TEST(ZeroedArray, StartsEmptyAndCopiesDeep) {
    ZeroedArray<Row, 64> rows;
    EXPECT_EQ(rows.end() - rows.begin(), 64);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const Row& r) {
        return r.count == 0 && std::all_of(std::begin(r.values), std::end(r.values),
                                           [](float v) { return v == 0.0f; });
    }));
    rows[63].values[299] = 2.5f;
    Row* first = rows;
    first->count = 7;

    ZeroedArray<Row, 64> copy = rows;
    copy[0].count = 8;
    EXPECT_EQ(rows[0].count, 7);
    EXPECT_EQ(copy[63].values[299], 2.5f);
    rows = copy;
    EXPECT_EQ(rows[0].count, 8);

    using Grid = float[4][5];
    ZeroedArray<Grid, 3> grids;
    grids[2][3][4] = 1.0f;
    const Grid* all = grids;
    EXPECT_EQ(all[2][3][4], 1.0f);
    EXPECT_EQ(all[1][3][4], 0.0f);
}

}  // namespace
}  // namespace vosk
