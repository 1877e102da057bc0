// The Win32 side of the PNG decoder: resources in, bitmaps out, memory from the process heap.
#include "player/media/png_decoder.h"

#include <cstring>

namespace {

void* processHeapAllocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void processHeapRelease(void* block) { HeapFree(GetProcessHeap(), 0, block); }
// The allocate and release pair handed to the core decoder, so every block it takes for the raw
// image or the pixel rows comes from and returns to the process heap.
const PngHeap processHeap = {processHeapAllocate, processHeapRelease};

// Stores the code in lastError and returns 0, so a failing operation can end in one return
// statement.
int fail(PngImage& image, uint32_t code) {
    image.lastError = code;
    return 0;
}

// The header and the largest colour table, as the bitmap calls read them.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

void describeBitmap(const PngImage& image, const PngOutput& output, BitmapInfo256& info) {
    // Zeroing the whole record leaves every field not set below, and every colour slot past the
    // table's entries, at zero.
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = static_cast<LONG>(image.width);
    info.header.biHeight = -static_cast<LONG>(image.height);  // top-down: first row on top
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(output.bitCount);
    info.header.biCompression = BI_RGB;
    PngColourTable table;
    // The table gives both biClrUsed and the number of quads copied into colours.
    pngColourTable(image, output, table);
    info.header.biClrUsed = table.coloursUsed;
    std::memcpy(info.colours, table.quads, size_t{table.entries} * sizeof(RGBQUAD));
}

// A DIB section supplies its own pixel memory; it is deleted again if the rows cannot be
// filled, so that a failure leaks nothing.
HBITMAP makeSection(PngImage& image, const PngOutput& output, HDC dc, const BitmapInfo256& info) {
    void* bits = nullptr;
    // The cast holds because the header is followed directly by the colour table, as in
    // BITMAPINFO.
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        fail(image, pngBitmapFailed);
        return nullptr;
    }
    if (!pngFillPixels(image, output, static_cast<uint8_t*>(bits), processHeap)) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HBITMAP makeDeviceBitmap(PngImage& image, const PngOutput& output, HDC dc, const BitmapInfo256& info) {
    // One buffer of stride bytes per row: a stride of 300 and a height of 50 take 15000 bytes.
    uint8_t* pixels = static_cast<uint8_t*>(processHeapAllocate(size_t{output.stride} * image.height));
    if (!pixels) {
        fail(image, pngNoMemory);
        return nullptr;
    }
    HBITMAP bitmap = nullptr;
    if (pngFillPixels(image, output, pixels, processHeap)) {
        // CBM_INIT copies the pixels into the new bitmap, which is why the buffer can be freed
        // right after.
        bitmap = CreateDIBitmap(dc, &info.header, CBM_INIT, pixels,
                                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
        if (!bitmap) fail(image, pngBitmapFailed);
    }
    // Released on every path, whether the fill or the bitmap failed or not.
    processHeapRelease(pixels);
    return bitmap;
}

}  // namespace

int pngLoadResource(PngImage& image, HINSTANCE instance, unsigned id) {
    // A record still holding a stage or a data source is refused; pngRelease must clear it first.
    if (image.stage != pngEmpty || image.dataSource != 0) return fail(image, pngAlreadyLoaded);
    // Reset first, so that lastError describes this call only.
    image.lastError = pngOk;
    // 10 is the numeric id of RT_RCDATA.
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!resource) return fail(image, pngNoResource);
    HGLOBAL loaded = LoadResource(instance, resource);
    const DWORD size = SizeofResource(instance, resource);
    // The locked bytes belong to the loaded module; nothing here frees them.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0) return fail(image, pngResourceUnreadable);
    return pngAttachFile(image, static_cast<const uint8_t*>(bytes), size);
}

int pngDecode(PngImage& image) { return pngDecodeWith(image, processHeap); }

HBITMAP pngCreateBitmap(PngImage& image, HWND window, uint32_t format, uint32_t kind) {
    PngOutput output;
    // No bitmap is made when no output layout is chosen for the format.
    if (!pngChooseOutput(image, format, output)) return nullptr;
    BitmapInfo256 info;
    describeBitmap(image, output, info);
    // A null window gives the screen's device context; it is released below whichever kind was
    // made and whether or not it succeeded.
    HDC dc = GetDC(window);
    HBITMAP bitmap = kind == 0 ? makeSection(image, output, dc, info)
                               : makeDeviceBitmap(image, output, dc, info);
    ReleaseDC(window, dc);
    return bitmap;
}

// Frees through the same heap that pngDecode allocated from.
int pngRelease(PngImage& image) { return pngReleaseWith(image, processHeap); }
