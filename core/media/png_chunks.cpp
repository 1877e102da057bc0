// The chunk scan: checks the signature and the header, and finds the palette and the image data
// without copying anything.
#include <cstring>

#include "core/media/png_chunks.h"

namespace {

constexpr uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t headerLength = 13;
constexpr uint32_t largestDimension = 0x7FFFFFFF;  // PNG widths and heights fit in 31 bits

int fail(PngImage& image, uint32_t code) {
    image.lastError = code;
    return 0;
}

// The fifteen colour type and bit depth pairs of the format: grey 1-16 bits, RGB 8 or 16,
// palette 1-8, grey and alpha 8 or 16, RGB and alpha 8 or 16.
bool allowedDepth(uint8_t colourType, uint8_t bitDepth) {
    const bool upTo8 = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    const bool eightOr16 = bitDepth == 8 || bitDepth == 16;
    switch (colourType) {
    case 0: return upTo8 || bitDepth == 16;
    case 3: return upTo8;
    case 2:
    case 4:
    case 6: return eightOr16;
    default: return false;
    }
}

// Format notes: IHDR holds width (4 bytes, big-endian), height (4), bit depth, colour type,
// compression method, filter method and interlace method, 13 bytes in all.
int readHeader(PngImage& image) {
    const uint8_t* header = image.headerData;
    image.width = pngBigEndian32(header);
    image.height = pngBigEndian32(header + 4);
    if (image.width == 0 || image.height == 0) return fail(image, pngBroken);
    if (image.width > largestDimension || image.height > largestDimension)
        return fail(image, pngBroken);
    return 1;
}

int checkHeaderValues(PngImage& image) {
    const uint8_t* header = image.headerData;
    image.bitDepth = header[8];
    image.colourType = header[9];
    image.interlaceMethod = header[12];
    if (!allowedDepth(image.colourType, image.bitDepth) || header[10] != 0 || header[11] != 0 ||
        image.interlaceMethod > 1)
        return fail(image, pngUnsupported);
    return 1;
}

// Format notes: chunks after IHDR come in any order here; only the first PLTE and the first
// IDAT matter, IEND is optional and does not stop the scan, and a chunk whose type starts with
// a lower-case letter is ancillary and may be skipped. Any other critical chunk is unknown.
int scanChunks(PngImage& image, PngChunk chunk) {
    for (;;) {
        image.scanPosition = chunk.start + 12 + chunk.length;
        if (!pngReadChunk(image, image.scanPosition, chunk)) return 1;
        if (pngChunkIs(chunk, "PLTE")) {
            if (!image.paletteData) {
                image.paletteData = chunk.data;
                image.paletteCount = chunk.length / 3;
            }
        } else if (pngChunkIs(chunk, "IDAT")) {
            if (!image.firstImageChunk) image.firstImageChunk = chunk.start;
        } else if (pngChunkIs(chunk, "IHDR") || pngChunkIs(chunk, "IEND")) {
        } else if (!(chunk.type[0] & 0x20)) {
            return fail(image, pngUnsupported);
        }
    }
}

int scan(PngImage& image) {
    image.headerData = nullptr;
    image.firstImageChunk = nullptr;
    image.paletteData = nullptr;
    image.lastError = pngOk;
    if (image.fileSize <= 15 || std::memcmp(image.fileData, signature, 8) != 0)
        return fail(image, pngBroken);
    image.scanPosition = image.fileData + 8;
    PngChunk chunk;
    if (!pngReadChunk(image, image.scanPosition, chunk) || !pngChunkIs(chunk, "IHDR") ||
        chunk.length < headerLength)
        return fail(image, pngBroken);
    image.headerData = chunk.data;
    if (!readHeader(image) || !scanChunks(image, chunk) || !checkHeaderValues(image)) return 0;
    // An indexed image has no colours without its palette.
    if (image.colourType == 3 && !image.paletteData) return fail(image, pngBroken);
    return 1;
}

}  // namespace

uint32_t pngBigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// Format notes: a chunk is a 4-byte length, a 4-byte type, `length` bytes of data and a
// 4-byte CRC. The CRC is not verified, but it must lie within the file.
bool pngReadChunk(const PngImage& image, const uint8_t* position, PngChunk& chunk) {
    const uint8_t* fileEnd = image.fileData + image.fileSize;
    if (position < image.fileData || position > fileEnd) return false;
    const size_t remaining = static_cast<size_t>(fileEnd - position);
    if (remaining < 12) return false;
    const uint32_t length = pngBigEndian32(position);
    if (length > remaining - 12) return false;
    chunk.start = position;
    chunk.length = length;
    chunk.type = position + 4;
    chunk.data = position + 8;
    return true;
}

// A type that differs from a known one only in the case of its first letter counts as it.
bool pngChunkIs(const PngChunk& chunk, const char* type) {
    return (chunk.type[0] & ~0x20) == static_cast<uint8_t>(type[0]) &&
           std::memcmp(chunk.type + 1, type + 1, 3) == 0;
}

int pngInit(PngImage& image) {
    std::memset(&image, 0, sizeof image);
    return 1;
}

int pngAttachFile(PngImage& image, const uint8_t* data, uint32_t size) {
    if (image.stage != pngEmpty || image.dataSource != 0) return fail(image, pngAlreadyLoaded);
    image.fileData = data;
    image.fileSize = size;
    image.scanPosition = data;
    image.dataSource = pngResourceAttached;
    if (!scan(image)) {
        image.dataSource = 0;
        return 0;
    }
    image.stage = pngLoaded;
    return 1;
}
