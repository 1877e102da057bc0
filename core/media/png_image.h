#pragma once
// The PNG decoder's record and its portable core: the chunk scan, inflating the image data,
// unfiltering and converting rows into a caller's pixel memory. No platform calls; the Win32
// operations (player/media/png_decoder.h) find the resource and make the bitmap around this.
#include <cstddef>
#include <cstdint>

// One image being decoded, owned by the caller; every field zero means empty.
struct PngImage {
    uint32_t width;
    uint32_t height;
    uint32_t lastError;
    uint32_t paletteCount;
    uint8_t colourType;      // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGB and alpha
    uint8_t bitDepth;        // 1, 2, 4, 8 or 16
    uint8_t interlaceMethod; // 0 none, 1 Adam7
    const uint8_t* fileData; // not owned, never written
    uint32_t fileSize;
    const uint8_t* scanPosition;
    uint8_t* rawImage;  // inflated scanlines, each after its filter byte
    uint32_t rawImageSize;
    const uint8_t* paletteData;
    uint32_t dataSource;
    const uint8_t* headerData;
    const uint8_t* firstImageChunk;  // the length field of the first IDAT chunk
    uint32_t stage;
};

enum PngError : uint32_t {
    pngOk = 0,
    pngNoMemory = 0x1001,
    pngAlreadyLoaded = 0x1002,
    pngBroken = 0x2000,       // not a PNG file, a broken one, or data that cannot be inflated
    pngUnsupported = 0x2001,  // an unknown critical chunk or header values outside the format
    pngFormatMismatch = 0x2002,
    pngWrongStage = 0x2003,
    pngBitmapFailed = 0x2006,
    pngNoResource = 0x3001,
    pngResourceUnreadable = 0x3002,
};

enum PngStage : uint32_t { pngEmpty = 0, pngLoaded = 1, pngDecoded = 2 };
constexpr uint32_t pngResourceAttached = 2;  // dataSource of a record holding a resource
constexpr uint32_t pngDefaultFormat = 0xFFFFFFFF;

// The inflated scanlines of one image may not exceed this: in a 32-bit process a larger
// buffer is unlikely to be found, and a quiz picture is far smaller. A 4000 x 4000 picture of
// 16-bit RGBA samples still fits.
constexpr uint32_t pngMaxRawImageSize = 128u << 20;

// Where rawImage and the row buffers come from; the player uses the process heap.
struct PngHeap {
    void* (*allocate)(size_t size);
    void (*release)(void* block);
};

// Sets every byte of the record to 0. Returns 1.
int pngInit(PngImage& image);

// Attaches a PNG file held in memory (the bytes must outlive the record) and scans its
// chunks. 1 when the image is accepted; 0 with lastError otherwise: 0x1002 if the record is
// not empty, else the scan's code, the record then left empty.
int pngAttachFile(PngImage& image, const uint8_t* data, uint32_t size);

// The size of the inflated scanlines; false when it exceeds pngMaxRawImageSize.
bool pngRawImageSize(const PngImage& image, uint32_t* size);

// Inflates the scanlines into a new rawImage. 1 or 0: 0x2003 unless loaded, 0x1001 when the
// buffer is too large or cannot be had, 0x2000 when the data cannot be inflated up to the
// last scanline byte (surplus data, and damage after that byte, are ignored). Data that ends
// early leaves the rest of rawImage zero (rows of filter 0 and value 0).
int pngDecodeWith(PngImage& image, const PngHeap& heap);

// Frees rawImage if decoded and clears the record. Returns 1.
int pngReleaseWith(PngImage& image, const PngHeap& heap);

// How the pixels of an output format are laid out: rows top-down, each `stride` bytes.
struct PngOutput {
    uint32_t format;    // the format code, with the default resolved
    uint32_t bitCount;  // 1, 4, 8, 24 or 32
    uint32_t stride;    // bytes of one output row, a multiple of 4
    uint32_t converter; // byte 0 of the format code
};

// Checks the stage (0x2003) and that `format` (or pngDefaultFormat) suits the image (0x2002).
int pngChooseOutput(PngImage& image, uint32_t format, PngOutput& output);

// The colour table that goes with an output: `entries` B, G, R, 0 quadruples to store after
// the bitmap header, and the header's colours-used count.
struct PngColourTable {
    uint32_t entries;
    uint32_t coloursUsed;
    uint8_t quads[256][4];
};
void pngColourTable(const PngImage& image, const PngOutput& output, PngColourTable& table);

// Unfilters every row of rawImage and converts it into `pixels` (output.stride x height
// bytes). 1, or 0 for a filter type above 4 (lastError left as it was) or row buffers that
// cannot be had (0x1001).
int pngFillPixels(PngImage& image, const PngOutput& output, uint8_t* pixels, const PngHeap& heap);

// The process-independent heap of the core (malloc), for tools, tests and fuzzing.
extern const PngHeap pngStandardHeap;
