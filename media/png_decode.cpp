// Inflating the image data of a loaded PNG file into its scanlines.
#include <cstdlib>
#include <cstring>

#include "media/inflate.h"
#include "media/png_chunks.h"
#include "media/png_layout.h"

namespace {

// Records the error and returns 0, the failure result of the decode functions.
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

// Gives the inflater one IDAT chunk per call, and returns false at a null position, at an
// unreadable chunk or at the first chunk of another type.
bool nextImageData(void* context, const uint8_t** data, size_t* size) {
    ImageDataRun& run = *static_cast<ImageDataRun*>(context);
    PngChunk chunk;
    if (!run.position || !pngReadChunk(*run.image, run.position, chunk) ||
        !pngChunkIs(chunk, "IDAT"))
        return false;
    *data = chunk.data;
    *size = chunk.length;
    // The data sits between 4 bytes of length and 4 of type before it and a 4-byte CRC after it,
    // so the next chunk starts 12 bytes past the data's length.
    run.position = chunk.start + 12 + chunk.length;
    return true;
}

void* standardAllocate(size_t size) { return std::malloc(size); }
void standardRelease(void* block) { std::free(block); }

}  // namespace

const PngHeap pngStandardHeap = {standardAllocate, standardRelease};

bool pngRawImageSize(const PngImage& image, uint32_t* size) {
    const uint32_t bitsPerPixel = pngBitsPerPixel(image);
    uint64_t total = 0;
    // Each scanline carries one filter byte before its pixels; an interlaced image adds up the
    // Adam7 sub-images, skipping passes that are empty in either direction.
    if (image.interlaceMethod == 0) {
        total = uint64_t{image.height} * (1 + pngRowBytes(image.width, bitsPerPixel));
    } else {
        for (const PngPass& pass : adam7Passes) {
            const uint32_t width = passExtent(image.width, pass.x0, pass.dx);
            const uint32_t height = passExtent(image.height, pass.y0, pass.dy);
            if (width && height) total += uint64_t{height} * (1 + pngRowBytes(width, bitsPerPixel));
        }
    }
    // Summing in 64 bits keeps a huge header from wrapping around before this limit is checked.
    if (total > pngMaxRawImageSize) return false;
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

    // Set before inflating, so that any failure of the stream leaves pngBroken as the error.
    image.lastError = pngBroken;
    ImageDataRun run = {&image, image.firstImageChunk};
    size_t produced = 0;
    if (inflateZlib(InflateSource{nextImageData, &run}, image.rawImage, size, &produced) !=
        inflateDone) {
        heap.release(image.rawImage);
        image.rawImage = nullptr;
        image.rawImageSize = 0;
        return 0;
    }
    // A stream shorter than the computed size leaves the rest of the buffer zeroed.
    std::memset(image.rawImage + produced, 0, size - produced);
    image.lastError = pngOk;
    image.stage = pngDecoded;
    return 1;
}

int pngReleaseWith(PngImage& image, const PngHeap& heap) {
    // Frees the buffer only after a successful decode, then resets the image through pngInit and
    // returns its result.
    if (image.stage == pngDecoded && image.rawImage) heap.release(image.rawImage);
    return pngInit(image);
}
