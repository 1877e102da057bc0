#pragma once
// Sizes of rows and of the seven Adam7 passes. Internal to the decoder.
#include "core/media/png_image.h"

// Format notes: Adam7 sends the pixels of an 8 x 8 tile in seven passes, each a small image
// of its own: pass p holds the pixels at (x0 + i * dx, y0 + j * dy).
struct PngPass {
    uint32_t x0, y0, dx, dy;
};
constexpr PngPass adam7Passes[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// How many of `size` pixels a pass takes along one side (0 when the image is too small).
inline uint32_t passExtent(uint32_t size, uint32_t first, uint32_t step) {
    return size > first ? (size - first + step - 1) / step : 0;
}

inline uint32_t pngBitsPerPixel(const PngImage& image) {
    static constexpr uint8_t samples[7] = {1, 0, 3, 1, 2, 0, 4};
    return image.colourType < 7 ? samples[image.colourType] * uint32_t{image.bitDepth} : 0;
}

// Bytes of one unfiltered row (without its filter byte); 64 bits so huge widths cannot wrap.
inline uint64_t pngRowBytes(uint32_t width, uint32_t bitsPerPixel) {
    return (uint64_t{width} * bitsPerPixel + 7) / 8;
}
