// The model's own operation: the stroke's box from its points.
#include "library/GisMapTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelTest, UpdateStrokeBounds)
{
    TGisSymbols lib;
    lib.Items.resize(1);
    lib.Items[0].Strokes.resize(1);
    TGisStroke& k = lib.Items[0].Strokes[0];
    // With no points there is nothing to measure, so this hand-set box must come back untouched
    // rather than zeroed.
    k.MinX = 1, k.MinY = 2, k.MaxX = 3, k.MaxY = 4;
    UpdateStrokeBounds(lib, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{k.MinX, k.MinY, k.MaxX, k.MaxY}), (std::vector<int32_t>{1, 2, 3, 4}))
        << "no points: the old box stays";
    // One point gives a box without extent. The old box must not be merged in: MinX rises from 1
    // to 7.
    k.Points = {{7, -8}};
    UpdateStrokeBounds(lib, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{k.MinX, k.MinY, k.MaxX, k.MaxY}), (std::vector<int32_t>{7, -8, 7, -8}));
    // The extremes come from different points: 5 from the first, -2 and 9 from the second, -4 from
    // the third.
    k.Points = {{5, 5}, {-2, 9}, {3, -4}};
    UpdateStrokeBounds(lib, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{k.MinX, k.MinY, k.MaxX, k.MaxY}), (std::vector<int32_t>{-2, -4, 5, 9}));
}

}  // namespace
