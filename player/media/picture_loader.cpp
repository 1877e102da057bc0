// Loading pictures from resources: OLE for the "IMG" pictures, the PNG decoder for RT_RCDATA.
#include "player/media/picture_loader.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <memory>
#include <new>

#include "core/media/picture_fit_size.h"
#include "player/media/png_decoder.h"

namespace {

// Answer pictures (ids above 10000) are stored with the halves of every byte exchanged.
constexpr unsigned firstExchangedId = 10001;


// Returns a new buffer with the high and low 4-bit halves of each byte swapped, so 0xA5 becomes
// 0x5A; the resource itself is never written.
std::unique_ptr<uint8_t[]> exchangedHalves(const void* bytes, DWORD length) {
    // At least one byte is allocated, so an empty resource still gives a non-null buffer and null
    // means only that the allocation failed.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[length ? length : 1]);
    if (!copy) return copy;
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    for (DWORD i = 0; i < length; ++i) copy[i] = static_cast<uint8_t>(from[i] << 4 | from[i] >> 4);
    return copy;
}

// The picture's own bitmap lives as long as the picture object: keep an independent copy.
HBITMAP copyPictureBitmap(IPicture* picture, PictureMessages& messages) {
    OLE_HANDLE handle = 0;
    if (FAILED(picture->get_Handle(&handle))) return nullptr;
    // CopyImage with zero sizes and no flags copies the bitmap at its own size; the handle read
    // from the picture goes away when the picture is released after this returns.
    HBITMAP copy = static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    if (!copy) {
        char text[64];
        wsprintfA(text, "CopyImageplante avec l'erreur : %lu", GetLastError());
        messages.add(text, MB_ICONINFORMATION);
    }
    return copy;
}

// Makes a stream over a copy of the bytes; the stream owns and frees the memory block.
IStream* streamOver(const void* bytes, unsigned length) {
    // With GMEM_FIXED the handle is the memory's address, which is why it is copied into directly;
    // once the stream exists it frees the block on its last Release, and before that it is freed
    // here.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, length);
    if (!block) return nullptr;
    std::memcpy(reinterpret_cast<void*>(block), bytes, length);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
}

// Memory device contexts with one object selected, restored and deleted on every path.
class MemoryDc {
public:
    // If the DC cannot be made, nothing is selected and the destructor does nothing; callers check
    // get() before drawing.
    MemoryDc(HDC screen, HGDIOBJ object) : dc_(CreateCompatibleDC(screen)) {
        previous_ = dc_ ? SelectObject(dc_, object) : nullptr;
    }
    ~MemoryDc() {
        if (!dc_) return;
        // The previous object goes back in before DeleteDC, so the caller's bitmap is no longer
        // selected into any DC and can be deleted or selected again.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Draws the whole source, stretched, over the whole target; the two memory DCs are released in
// reverse order when this returns.
void stretchInto(HDC screen, HBITMAP from, SIZE fromSize, HBITMAP to, SIZE toSize) {
    MemoryDc source(screen, from);
    MemoryDc target(screen, to);
    if (!source.get() || !target.get()) return;
    SetStretchBltMode(target.get(), HALFTONE);
    SetBrushOrgEx(target.get(), 0, 0, nullptr);  // HALFTONE wants the brush origin reset
    StretchBlt(target.get(), 0, 0, toSize.cx, toSize.cy, source.get(), 0, 0, fromSize.cx, fromSize.cy, SRCCOPY);
}

}  // namespace

// Internal helpers shared by the public loaders below; their results feed the quiet and the
// showing variants alike.
static HBITMAP decodePictureQuietly(const void* bytes, unsigned length, PictureMessages& messages);
static HBITMAP loadPngPictureQuietly(HINSTANCE instance, unsigned id, int boxWidth, int boxHeight,
                                      PictureMessages& messages);

void PictureMessages::add(const char* text, UINT icon) {
    // A third message and any later ones are dropped; each text is cut to fit the 64-character
    // buffer.
    if (count >= 2) return;
    lstrcpynA(kept[count].text, text, sizeof kept[count].text);
    kept[count].icon = icon;
    ++count;
}

void PictureMessages::show() const {
    for (int i = 0; i < count; ++i) MessageBoxA(nullptr, kept[i].text, "Information", MB_OK | kept[i].icon);
}

HBITMAP loadPictureResource(HINSTANCE instance, unsigned id, const char* type, int boxWidth, int boxHeight) {
    PictureMessages messages;
    HBITMAP picture = loadPictureResourceQuietly(instance, id, type, boxWidth, boxHeight, messages);
    messages.show();
    return picture;
}

// A resource that cannot be found, loaded or locked under `type` goes to the PNG path with the
// same id; otherwise id 10403, for example, is decoded from a swapped copy, while id 403 is
// decoded as stored.
HBITMAP loadPictureResourceQuietly(HINSTANCE instance, unsigned id, const char* type, int boxWidth, int boxHeight,
                                   PictureMessages& messages) {
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return loadPngPictureQuietly(instance, id, boxWidth, boxHeight, messages);

    const DWORD length = SizeofResource(instance, resource);
    // The swapped copy must outlive the decode below; it is freed when this function returns.
    std::unique_ptr<uint8_t[]> copy;
    if (id >= firstExchangedId) {
        copy = exchangedHalves(bytes, length);
        if (!copy) {
            FreeResource(loaded);
            return nullptr;
        }
        bytes = copy.get();
    }
    HBITMAP picture = decodePictureQuietly(bytes, length, messages);
    // The decode worked from its own stream copy, so the resource can be let go before fitting.
    FreeResource(loaded);
    return fitBitmapToBox(picture, boxWidth, boxHeight);
}

HBITMAP decodePictureBytes(const void* bytes, unsigned length) {
    PictureMessages messages;
    HBITMAP picture = decodePictureQuietly(bytes, length, messages);
    messages.show();
    return picture;
}

HBITMAP decodePictureQuietly(const void* bytes, unsigned length, PictureMessages& messages) {
    // Called per decode, so it can run on worker threads; S_OK and S_FALSE both count as success
    // and are both balanced below, while a failed call is not.
    const HRESULT initialised = CoInitialize(nullptr);
    HBITMAP copy = nullptr;
    if (IStream* stream = streamOver(bytes, length)) {
        IPicture* picture = nullptr;
        if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(length), FALSE, IID_IPicture,
                                     reinterpret_cast<void**>(&picture))) && picture) {
            // The copy is taken before the picture is released, as the picture's own bitmap goes
            // with it.
            copy = copyPictureBitmap(picture, messages);
            picture->Release();
        }
        stream->Release();
    }
    if (SUCCEEDED(initialised)) CoUninitialize();
    return copy;
}

HBITMAP loadPngPictureResource(HINSTANCE instance, unsigned id, int boxWidth, int boxHeight) {
    PictureMessages messages;
    HBITMAP picture = loadPngPictureQuietly(instance, id, boxWidth, boxHeight, messages);
    messages.show();
    return picture;
}

HBITMAP loadPngPictureQuietly(HINSTANCE instance, unsigned id, int boxWidth, int boxHeight, PictureMessages& messages) {
    PngImage image;
    pngInit(image);
    // A missing PNG resource gives null with no message.
    if (!pngLoadResource(image, instance, id)) return nullptr;
    HBITMAP bitmap = nullptr;
    if (!pngDecode(image))
        messages.add("Error: couldn't decode PNG resource", MB_ICONERROR);
    else if (!(bitmap = pngCreateBitmap(image, nullptr, pngDefaultFormat, 0)))
        messages.add("Error: couldn't create bitmap", MB_ICONERROR);
    pngRelease(image);
    return fitBitmapToBox(bitmap, boxWidth, boxHeight);
}

HBITMAP fitBitmapToBox(HBITMAP bitmap, int boxWidth, int boxHeight) {
    if (!bitmap) return nullptr;
    BITMAP source = {};
    // If the bitmap's size cannot be read, the fitted size is zero and no new bitmap is made.
    const PictureSize fitted = GetObjectA(bitmap, sizeof source, &source)
                                   ? fitPictureSize(source.bmWidth, source.bmHeight, boxWidth, boxHeight)
                                   : PictureSize{0, 0};
    HBITMAP result = nullptr;
    if (fitted.width > 0) {
        // The new bitmap takes the screen's format; the screen DC is released before returning.
        HDC screen = GetDC(nullptr);
        result = CreateCompatibleBitmap(screen, fitted.width, fitted.height);
        if (result)
            stretchInto(screen, bitmap, SIZE{source.bmWidth, source.bmHeight}, result,
                        SIZE{fitted.width, fitted.height});
        ReleaseDC(nullptr, screen);
    }
    // The bitmap passed in is deleted on every path, including when no fitted bitmap was made, so
    // callers must not use it afterwards.
    DeleteObject(bitmap);
    return result;
}
