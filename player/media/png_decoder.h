#pragma once
// The PNG decoder's Win32 operations: the image comes from an RT_RCDATA resource of a module
// and leaves as a bitmap. Use in this order: pngInit, pngLoadResource, pngDecode,
// pngCreateBitmap, pngRelease. Failures return 0 (or null) and leave a code in lastError.
#include <windows.h>

#include "core/media/png_image.h"

// Attaches the RT_RCDATA resource `id` of `instance` and scans its chunks. Besides the scan's
// codes: 0x1002 when the record is not empty, 0x3001 no such resource, 0x3002 unreadable or
// empty.
int pngLoadResource(PngImage& image, HINSTANCE instance, unsigned id);

// Inflates the scanlines into rawImage, taken from the process heap.
int pngDecode(PngImage& image);

// Makes a top-down bitmap in `format` (pngDefaultFormat: the image's own) with the device
// context of `window` (null: the screen): kind 0 a DIB section, any other kind a
// device-dependent bitmap. The bitmap belongs to the caller.
HBITMAP pngCreateBitmap(PngImage& image, HWND window, uint32_t format, uint32_t kind);

// Frees rawImage and clears the record. Returns 1.
int pngRelease(PngImage& image);
