// Fuzzes the PNG decoder's core from the file bytes to the filled pixel memory, in the default
// output format and in the alpha-dropping ones. Any outcome is fine but a fault.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/media/png_image.h"

namespace {

// Larger images only repeat the same row work and slow the search down.
constexpr uint32_t largestRawImage = 1u << 22;

void fill(PngImage& image, uint32_t format) {
    PngOutput output;
    if (!pngChooseOutput(image, format, output)) return;
    std::vector<uint8_t> pixels(size_t{output.stride} * image.height);
    PngColourTable table;
    pngColourTable(image, output, table);
    if (table.entries > 256) abort();
    pngFillPixels(image, output, pixels.data(), pngStandardHeap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    PngImage image;
    pngInit(image);
    uint32_t rawSize = 0;
    if (pngAttachFile(image, data, static_cast<uint32_t>(size)) &&
        pngRawImageSize(image, &rawSize) && rawSize <= largestRawImage &&
        pngDecodeWith(image, pngStandardHeap)) {
        if (image.rawImageSize != rawSize) abort();
        fill(image, pngDefaultFormat);
        fill(image, 0x0608010D);
        fill(image, 0x06100108);
    }
    pngReleaseWith(image, pngStandardHeap);
    return 0;
}
