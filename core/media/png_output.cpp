// Output formats: which pixel layouts an image can be turned into, and their colour tables.
#include <cstring>

#include "core/media/png_image.h"

namespace {

int fail(PngImage& image, uint32_t code) {
    image.lastError = code;
    return 0;
}

// A format code is colour type << 24 | bit depth << 16 | 1 << 8 | converter.
struct OutputFormat {
    uint32_t code;
    uint32_t bitCount;
    bool isDefault;
};

constexpr OutputFormat outputFormats[] = {
    {0x00010100, 1, true},   {0x0002010B, 4, true},   {0x00040100, 4, true},
    {0x00080100, 8, true},   {0x00100106, 8, true},   {0x0208010C, 24, true},
    {0x02100107, 24, true},  {0x03010100, 1, true},   {0x0302010B, 4, true},
    {0x03040100, 4, true},   {0x03080100, 8, true},   {0x04080106, 8, true},
    {0x0410010A, 8, true},   {0x0608010E, 32, true},  {0x0608010D, 24, false},
    {0x06100109, 32, true},  {0x06100108, 24, false},
};

uint32_t imageKind(const PngImage& image) {
    return uint32_t{image.colourType} << 24 | uint32_t{image.bitDepth} << 16 | 0x100;
}

const OutputFormat* findFormat(const PngImage& image, uint32_t code) {
    for (const OutputFormat& format : outputFormats) {
        if (code == pngDefaultFormat ? format.isDefault && (format.code & ~0xFFu) == imageKind(image)
                                     : format.code == code)
            return &format;
    }
    return nullptr;
}

// Largest pixel memory handed out: the output of the largest accepted image is at most twice
// its scanlines (2-bit samples become 4-bit ones).
constexpr uint64_t largestPixelMemory = 2 * uint64_t{pngMaxRawImageSize};

}  // namespace

// Codes that pass the colour type and bit depth check but name no converter of the table are
// refused like any other mismatch: the layout of their pixels would be undefined.
int pngChooseOutput(PngImage& image, uint32_t format, PngOutput& output) {
    if (image.stage != pngDecoded) return fail(image, pngWrongStage);
    if (format != pngDefaultFormat && (format & ~0xFFu) != imageKind(image))
        return fail(image, pngFormatMismatch);
    const OutputFormat* chosen = findFormat(image, format);
    if (!chosen) return fail(image, pngFormatMismatch);
    const uint64_t stride = ((uint64_t{image.width} * chosen->bitCount + 7) / 8 + 3) & ~uint64_t{3};
    if (stride * image.height > largestPixelMemory) return fail(image, pngNoMemory);
    output.format = chosen->code;
    output.bitCount = chosen->bitCount;
    output.stride = static_cast<uint32_t>(stride);
    output.converter = chosen->code & 0xFF;
    return 1;
}

// Grey levels spread evenly from black to white (4 entries: 0, 85, 170, 255). A palette fills
// the whole table that the bit count implies, zero after the PLTE entries, because a header
// whose colours-used count is 0 makes the reader take that many; PLTE entries beyond it are
// never indexed and are left out.
void pngColourTable(const PngImage& image, const PngOutput& output, PngColourTable& table) {
    std::memset(&table, 0, sizeof table);
    if (image.colourType == 0 || image.colourType == 4) {
        const uint32_t levels = output.bitCount >= 8 ? 256 : 1u << image.bitDepth;
        for (uint32_t i = 0; i < levels; ++i)
            std::memset(table.quads[i], static_cast<int>(i * 255 / (levels - 1)), 3);
        table.entries = table.coloursUsed = levels;
    } else if (image.colourType == 3) {
        table.entries = 1u << output.bitCount;
        const uint32_t count = image.paletteCount < table.entries ? image.paletteCount : table.entries;
        for (uint32_t i = 0; i < count && image.paletteData; ++i) {
            const uint8_t* rgb = image.paletteData + 3 * i;
            table.quads[i][0] = rgb[2];
            table.quads[i][1] = rgb[1];
            table.quads[i][2] = rgb[0];
        }
    }
}
