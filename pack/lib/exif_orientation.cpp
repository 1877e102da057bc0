#include "pack/lib/exif_orientation.h"

#include <cstring>

namespace {

// Format notes: a TIFF block starts "II" (little-endian) or "MM" (big-endian), the number 42,
// and the 32-bit offset of the first directory from the block's start. A directory is a
// 16-bit entry count and 12-byte entries: tag (16), type (16), count (32), value (32, or its
// first bytes). Orientation is tag 0x0112, type SHORT (3), count 1, its value in the entry's
// first two value bytes. The EXIF data of a JPEG file is an APP1 segment that starts
// "Exif\0\0" before the TIFF block; a segment is at most 65535 bytes, so the block is too.
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr size_t kTiffHeader = 8;
constexpr size_t kEntrySize = 12;

struct TiffReader {
    const uint8_t* data;
    size_t size;
    bool bigEndian;

    uint32_t read(size_t at, size_t bytes) const {
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const uint8_t b = data[at + (bigEndian ? i : bytes - 1 - i)];
            value = value << 8 | b;
        }
        return value;
    }
};

int validOrientation(uint32_t value) { return value >= 1 && value <= 8 ? static_cast<int>(value) : kOrientationUpright; }

}  // namespace

int tiffOrientation(const uint8_t* tiff, size_t size) {
    if (!tiff || size < kTiffHeader) return kOrientationUpright;
    TiffReader r{tiff, size, false};
    if (std::memcmp(tiff, "MM", 2) == 0)
        r.bigEndian = true;
    else if (std::memcmp(tiff, "II", 2) != 0)
        return kOrientationUpright;
    if (r.read(2, 2) != 42) return kOrientationUpright;
    const uint32_t directory = r.read(4, 4);
    if (directory < kTiffHeader || directory > size || size - directory < 2) return kOrientationUpright;
    const size_t entries = r.read(directory, 2);
    const size_t first = directory + 2;
    const size_t fitting = (size - first) / kEntrySize;
    for (size_t i = 0; i < entries && i < fitting; ++i) {
        const size_t entry = first + i * kEntrySize;
        if (r.read(entry, 2) != kOrientationTag) continue;
        if (r.read(entry + 2, 2) != kTypeShort || r.read(entry + 4, 4) != 1) return kOrientationUpright;
        return validOrientation(r.read(entry + 8, 2));
    }
    return kOrientationUpright;
}

int jpegOrientation(const uint8_t* file, size_t size) {
    // The same segment walk as for the frame header: markers, fill bytes, lengths that count
    // their own two bytes; the walk stops at the first scan.
    if (!file || size < 4 || file[0] != 0xFF || file[1] != 0xD8) return kOrientationUpright;
    size_t at = 2;
    while (at < size && file[at] == 0xFF) {
        while (at < size && file[at] == 0xFF) ++at;
        if (at >= size) break;
        const uint8_t marker = file[at++];
        if (marker == 0xDA || marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (size - at < 2) break;
        const size_t length = static_cast<size_t>(file[at]) << 8 | file[at + 1];
        if (length < 2 || length > size - at) break;
        static const uint8_t kExifName[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && length >= 2 + sizeof kExifName && std::memcmp(file + at + 2, kExifName, sizeof kExifName) == 0)
            return tiffOrientation(file + at + 2 + sizeof kExifName, length - 2 - sizeof kExifName);
        at += length;
    }
    return kOrientationUpright;
}

int pngOrientation(const uint8_t* file, size_t size) {
    // Chunks: 32-bit big-endian length, 4-byte type, data, 32-bit CRC. eXIf holds a TIFF
    // block; it counts only before the image data.
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!file || size < sizeof kSignature || std::memcmp(file, kSignature, sizeof kSignature) != 0) return kOrientationUpright;
    size_t at = sizeof kSignature;
    while (size - at >= 12) {
        const size_t length = static_cast<size_t>(file[at]) << 24 | static_cast<size_t>(file[at + 1]) << 16 |
                              static_cast<size_t>(file[at + 2]) << 8 | file[at + 3];
        const uint8_t* type = file + at + 4;
        if (length > size - at - 12) break;
        if (std::memcmp(type, "eXIf", 4) == 0) return tiffOrientation(file + at + 8, length);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return kOrientationUpright;
}
