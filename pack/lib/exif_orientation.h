#pragma once
// The EXIF orientation of a picture: how a viewer turns the stored pixels to show them upright.
// Only this one tag is read, from JPEG APP1 "Exif" segments and PNG eXIf chunks; every offset
// comes from the file and is checked against the bytes that remain before it is followed.
#include <cstddef>
#include <cstdint>

// 1 upright, 2 mirrored left-right, 3 turned 180, 4 mirrored top-bottom, 5 transposed, 6 to be
// turned 90 degrees clockwise, 7 transversed, 8 to be turned 90 degrees anticlockwise.
constexpr int kOrientationUpright = 1;

// The orientation a TIFF-structured EXIF block gives in its first directory, or 1 when the
// block holds none, is damaged or gives a value outside 1 to 8.
int tiffOrientation(const uint8_t* tiff, size_t size);

// The orientation of the first APP1 "Exif" segment before the first scan of a JPEG file.
int jpegOrientation(const uint8_t* file, size_t size);

// The orientation of the eXIf chunk of a PNG file.
int pngOrientation(const uint8_t* file, size_t size);

// Whether an orientation swaps width and height (5 to 8).
inline bool orientationTurnsSideways(int orientation) { return orientation >= 5 && orientation <= 8; }
