// The fitting rule in extended precision: the side that does not touch the box is truncated
// from the exact product, so 45 x 50 gives 233, not 234.
#include <gtest/gtest.h>

#include <array>

#include "core/media/picture_fit_size.h"

namespace {

// Each case has one side reach the box and the other truncated: 1000 x 333 in 260 x 260 gives 333
// x 260 / 1000 = 86.58, so 86; 40 x 30 in 100 x 50 is bound by height, 40 x 50 / 30 = 66.67, so
// 66; 10000 x 1 still keeps a height of 1.
TEST(FitPictureSize, LargestSizeThatKeepsTheShape) {
    const struct {
        int width, height, boxWidth, boxHeight, fittedWidth, fittedHeight;
    } cases[] = {
        {45, 50, 260, 260, 233, 260},   {520, 390, 260, 260, 260, 195}, {640, 480, 260, 260, 260, 195},
        {100, 50, 260, 260, 260, 130},  {1000, 333, 260, 260, 260, 86}, {333, 1000, 260, 260, 86, 260},
        {300, 200, 260, 260, 260, 173}, {90, 200, 260, 260, 116, 260},  {1, 1, 260, 260, 260, 260},
        {260, 260, 260, 260, 260, 260}, {10000, 1, 260, 260, 260, 1},   {40, 30, 100, 50, 66, 50},
    };
    for (const auto& c : cases) {
        const PictureSize size = fitPictureSize(c.width, c.height, c.boxWidth, c.boxHeight);
        EXPECT_EQ(size.width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.fittedHeight) << c.width << "x" << c.height;
    }
}

TEST(FitPictureSize, EmptyPictureOrBoxGivesNothing) {
    // A zero picture side, a zero box side or a negative box side each give a size of 0 x 0.
    for (const auto& sizes : {std::array<int, 4>{0, 5, 260, 260}, {5, 0, 260, 260}, {5, 5, 0, 260}, {5, 5, 260, -1}}) {
        const PictureSize size = fitPictureSize(sizes[0], sizes[1], sizes[2], sizes[3]);
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
}

}  // namespace
