#pragma once
// A quiz picture made ready for the player at build: turned upright, scaled down to the size
// the player shows it at, and encoded again; or kept as it is when it already fits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decoded pictures are held whole (the largest decoders need about 10 bytes a pixel for a
// progressive JPEG): beyond this count a 32-bit tamzo-pack.exe, preparing two pictures at
// once, would run out of address space. A 48-megapixel camera's photo passes.
constexpr long long kMaxPicturePixels = 50'000'000;

// JPEG quality of prepared photographs: at 260 pixels no block or ringing shows.
constexpr int kPreparedJpegQuality = 88;

// A BMP picture with at most this many colours is a drawing, stored as PNG.
constexpr size_t kFewColours = 256;

// What a summary and the check say of an arithmetic-coded JPEG file.
constexpr char kArithmeticKept[] = "JPEG a codage arithmetique, que tamzo-pack ne lit pas: garde tel quel, ni reduit ni redresse";

struct PreparedPicture {
    std::vector<uint8_t> bytes;  // what the quiz stores
    int widthBefore = 0, heightBefore = 0;  // as the file stores it
    int width = 0, height = 0;              // of what is stored now
    int orientation = 1;                    // the source's EXIF orientation
    bool changed = false;                   // false: bytes are the source's
    std::string what;                       // "reduite", "redressee", "convertie (...)", joined
};

// Prepares the picture for a box of boxWidth x boxHeight. False when it cannot be decoded
// (damaged, a kind no decoder here reads) or is too large; problem then says why, in French.
// Files that are no picture at all are kept as they are (the check warns about them).
bool preparePicture(const std::vector<uint8_t>& file, int boxWidth, int boxHeight, PreparedPicture& out,
                    std::string& problem);

// The picture turned upright: pixels as a viewer shows a file of this EXIF orientation.
struct Pixels;
Pixels orientPixels(const Pixels& in, int orientation);
