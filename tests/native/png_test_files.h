#pragma once
// Building and reading PNG files for the decoder's tests. zlib is used here only, to compress
// the hand-made image data and to compute chunk CRCs.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/media/png_image.h"

namespace pngtest {

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string suitePath(const std::string& name) {
    return std::string(TAMZO_PNGSUITE_DIR) + "/" + name;
}

inline void putBigEndian32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline Bytes chunk(const std::string& type, const Bytes& data) {
    Bytes out;
    putBigEndian32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    putBigEndian32(out, static_cast<uint32_t>(crc));
    return out;
}

inline Bytes header(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                    uint8_t interlace = 0) {
    Bytes data;
    putBigEndian32(data, width);
    putBigEndian32(data, height);
    data.insert(data.end(), {bitDepth, colourType, 0, 0, interlace});
    return chunk("IHDR", data);
}

inline Bytes compress(const Bytes& raw, int level = 6) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
    out.resize(size);
    return out;
}

inline Bytes signature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

// Signature followed by the given chunks, in order.
inline Bytes file(const std::vector<Bytes>& chunks) {
    Bytes out = signature();
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A complete file: header, image data compressed in one IDAT, IEND.
inline Bytes simpleFile(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                        const Bytes& scanlines, const Bytes& palette = {}) {
    std::vector<Bytes> chunks = {header(width, height, bitDepth, colourType)};
    if (!palette.empty()) chunks.push_back(chunk("PLTE", palette));
    chunks.push_back(chunk("IDAT", compress(scanlines)));
    chunks.push_back(chunk("IEND", {}));
    return file(chunks);
}

// The decoded pixels of one image in one output format, or the code of the failing step.
struct Decoded {
    uint32_t error = 0;
    bool filled = false;
    PngOutput output = {};
    PngColourTable table = {};
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes pixels;
};

// Images whose scanlines would exceed rawLimit are only scanned, which keeps sweeps over
// damaged headers fast; the decoder's own limit is tested on its own.
inline Decoded decode(const Bytes& bytes, uint32_t format = pngDefaultFormat,
                      uint32_t rawLimit = pngMaxRawImageSize) {
    Decoded result;
    PngImage image;
    pngInit(image);
    uint32_t rawSize = 0;
    if (pngAttachFile(image, bytes.data(), static_cast<uint32_t>(bytes.size())) &&
        pngRawImageSize(image, &rawSize) && rawSize <= rawLimit &&
        pngDecodeWith(image, pngStandardHeap) && pngChooseOutput(image, format, result.output)) {
        result.pixels.assign(size_t{result.output.stride} * image.height, 0);
        pngColourTable(image, result.output, result.table);
        result.width = image.width;
        result.height = image.height;
        result.filled = pngFillPixels(image, result.output, result.pixels.data(), pngStandardHeap);
    }
    result.error = image.lastError;
    pngReleaseWith(image, pngStandardHeap);
    return result;
}

}  // namespace pngtest
