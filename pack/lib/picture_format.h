#pragma once
// What a picture file is, read from its headers without decoding it: the format, the JPEG
// coding process, and whether the player's picture loading shows it.
#include <cstddef>
#include <cstdint>

enum class PictureFormat { jpeg, png, gif, bmp, unknown };

PictureFormat pictureFormatOf(const uint8_t* file, size_t size);

// The frame header of a JPEG file and the facts around it that decide who can decode it.
struct JpegFacts {
    uint8_t frameMarker = 0;  // C0 baseline, C1 extended, C2 progressive, C3 lossless, C9.. arithmetic
    int precision = 0;        // bits per sample: 8, or 12 (16 in lossless files)
    int components = 0;       // 1 grey, 3 colour, 4 CMYK or YCCK
    bool ended = false;       // the file ends with EOI (FF D9), as a whole file does
};

// False when the bytes are not a JPEG file or end before the frame header.
bool readJpegFacts(const uint8_t* file, size_t size, JpegFacts& facts);

// Arithmetic coding (sequential or progressive): the player shows such a file under Wine, the
// tool's decoder does not read it.
bool isArithmeticJpeg(const JpegFacts& facts);

// Why the player's picture loading would not show the picture, as a French phrase naming the
// kind ("JPEG 12 bits", ...), or null when it shows it. Measured under Wine with the player's
// own loader (tests/win32/player_jpeg_variants_test.cpp).
const char* playerRefusal(const uint8_t* file, size_t size);
