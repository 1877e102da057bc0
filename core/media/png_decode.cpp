// Inflating the image data of a loaded PNG file into its scanlines.
#include <cstdlib>
#include <cstring>

#include "core/media/inflate.h"
#include "core/media/png_chunks.h"
#include "core/media/png_layout.h"

namespace {

int fail(PngImage& image, uint32_t code) {
    image.lastError = code;
    return 0;
}

// The compressed stream is the data of the first IDAT chunk and of every IDAT chunk directly
// after it; the first chunk of another type ends it.
struct ImageDataRun {
    const PngImage* image;
    const uint8_t* position;
};

bool nextImageData(void* context, const uint8_t** data, size_t* size) {
    ImageDataRun& run = *static_cast<ImageDataRun*>(context);
    PngChunk chunk;
    if (!run.position || !pngReadChunk(*run.image, run.position, chunk) ||
        !pngChunkIs(chunk, "IDAT"))
        return false;
    *data = chunk.data;
    *size = chunk.length;
    run.position = chunk.start + 12 + chunk.length;
    return true;
}

// Adds the scanlines of a (pass) image of width x height pixels to *total, or returns false
// when they would take the total past pngMaxRawImageSize. The row is checked before it is
// multiplied: height x (1 + row bytes) can pass 2^64 for sides below 2^31 at 64 bits per
// pixel, and the wrapped product may look small.
bool addScanlines(uint64_t* total, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    if (width == 0 || height == 0) return true;
    const uint64_t row = 1 + pngRowBytes(width, bitsPerPixel);
    const uint64_t room = pngMaxRawImageSize - *total;
    if (height > room / row) return false;
    *total += height * row;
    return true;
}

void* standardAllocate(size_t size) { return std::malloc(size); }
void standardRelease(void* block) { std::free(block); }

}  // namespace

const PngHeap pngStandardHeap = {standardAllocate, standardRelease};

bool pngRawImageSize(const PngImage& image, uint32_t* size) {
    const uint32_t bitsPerPixel = pngBitsPerPixel(image);
    uint64_t total = 0;
    if (image.interlaceMethod == 0) {
        if (!addScanlines(&total, image.width, image.height, bitsPerPixel)) return false;
    } else {
        for (const PngPass& pass : adam7Passes)
            if (!addScanlines(&total, passExtent(image.width, pass.x0, pass.dx),
                              passExtent(image.height, pass.y0, pass.dy), bitsPerPixel))
                return false;
    }
    *size = static_cast<uint32_t>(total);
    return true;
}

int pngDecodeWith(PngImage& image, const PngHeap& heap) {
    if (image.stage != pngLoaded) return fail(image, pngWrongStage);
    uint32_t size = 0;
    if (!pngRawImageSize(image, &size)) return fail(image, pngNoMemory);
    image.rawImage = static_cast<uint8_t*>(heap.allocate(size));
    if (!image.rawImage) return fail(image, pngNoMemory);
    image.rawImageSize = size;

    image.lastError = pngBroken;
    ImageDataRun run = {&image, image.firstImageChunk};
    size_t produced = 0;
    const InflateResult result =
        inflateZlib(InflateSource{nextImageData, &run}, image.rawImage, size, &produced);
    // Common viewers show a picture whose stream holds more than the scanlines, or is damaged
    // only after their last byte: once every scanline byte is in, the rest of the stream is
    // not looked at.
    if (result != inflateDone && produced < size) {
        heap.release(image.rawImage);
        image.rawImage = nullptr;
        image.rawImageSize = 0;
        return 0;
    }
    std::memset(image.rawImage + produced, 0, size - produced);
    image.lastError = pngOk;
    image.stage = pngDecoded;
    return 1;
}

int pngReleaseWith(PngImage& image, const PngHeap& heap) {
    if (image.stage == pngDecoded && image.rawImage) heap.release(image.rawImage);
    return pngInit(image);
}
