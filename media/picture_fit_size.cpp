/*
 * Scales a picture to fit a box while keeping its proportions: the smaller of the two ratios
 * applies, and sides are truncated. For example, 520x200 in 260x260 takes scale 0.5 and gives
 * 260x100.
 */
#include "media/picture_fit_size.h"

namespace {

int truncatedSide(long double side) {
    // A very thin picture would lose its short side altogether.
    return side < 1.0L ? 1 : static_cast<int>(side);
}

}  // namespace

PictureSize fitPictureSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {0, 0};
    const long double across = static_cast<long double>(boxWidth) / width;
    const long double down = static_cast<long double>(boxHeight) / height;
    const long double scale = across < down ? across : down;
    return {truncatedSide(width * scale), truncatedSide(height * scale)};
}
