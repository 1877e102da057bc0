#pragma once
// Reading the chunks of a PNG file in place. Internal to the decoder.
#include "core/media/png_image.h"

struct PngChunk {
    const uint8_t* start;  // the length field
    uint32_t length;
    const uint8_t* type;
    const uint8_t* data;
};

uint32_t pngBigEndian32(const uint8_t* bytes);

// Reads the chunk at `position`; false when it does not lie wholly within the file.
bool pngReadChunk(const PngImage& image, const uint8_t* position, PngChunk& chunk);

// Compares the chunk's type with one of IHDR, PLTE, IDAT, IEND.
bool pngChunkIs(const PngChunk& chunk, const char* type);
