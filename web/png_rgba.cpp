/*
 * Decodes a PNG with the player's own decoder into a packed bitmap, then spreads each row into
 * four bytes per pixel, red first. width, height and rgba are written only on success.
 */
#include "web/png_rgba.h"

#include "core/media/png_image.h"

namespace {

// One pixel of an output row: an index into the colour table for 1 to 8 bits, else B, G, R
// (and alpha at 32 bits), as in a Windows device-independent bitmap.
void spreadRow(const uint8_t* row, const PngOutput& output, const PngColourTable& table, uint32_t width,
               uint8_t* out) {
    for (uint32_t x = 0; x < width; ++x, out += 4) {
        if (output.bitCount <= 8) {
            uint32_t bits = output.bitCount;
            uint32_t perByte = 8 / bits;
            // Pixels are packed from the high bits. At 2 bits, pixel 5 is byte 1 shifted right by
            // 4 and masked with 3.
            uint32_t shift = 8 - bits * (x % perByte + 1);
            uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
            // An index past the table falls back to entry 0.
            const uint8_t* quad = index < table.entries ? table.quads[index] : table.quads[0];
            // Table entries hold blue first, so bytes 2 and 0 trade places.
            out[0] = quad[2], out[1] = quad[1], out[2] = quad[0], out[3] = 255;
        } else {
            const uint8_t* p = row + x * (output.bitCount / 8);
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
            // Alpha comes from the file only at 32 bits, and every other pixel is opaque.
            out[3] = output.bitCount == 32 ? p[3] : 255;
        }
    }
}

}  // namespace

bool decodePngToRgba(const uint8_t* data, uint32_t size, std::vector<uint8_t>& rgba, uint32_t& width,
                     uint32_t& height) {
    PngImage image;
    pngInit(image);
    PngOutput output;
    bool ok = pngAttachFile(image, data, size) && pngDecodeWith(image, pngStandardHeap) &&
              pngChooseOutput(image, pngDefaultFormat, output);
    std::vector<uint8_t> pixels;
    if (ok) {
        pixels.assign(size_t{output.stride} * image.height, 0);
        ok = pngFillPixels(image, output, pixels.data(), pngStandardHeap);
    }
    if (ok) {
        PngColourTable table;
        pngColourTable(image, output, table);
        width = image.width;
        height = image.height;
        rgba.assign(size_t{width} * height * 4, 0);
        for (uint32_t y = 0; y < height; ++y)
            spreadRow(pixels.data() + size_t{y} * output.stride, output, table, width, rgba.data() + size_t{y} * width * 4);
    }
    // The image is released on every path, failure included.
    pngReleaseWith(image, pngStandardHeap);
    return ok;
}
