/*
 * sizeOf reads the bitmap's dimensions with GetObjectA, and pixelsOf uses them to copy every pixel
 * out through GetDIBits against the screen's device context.
 */
#pragma once
// A bitmap's size and its pixels as 32-bit 0x00RRGGBB values, rows top to bottom.
#include <windows.h>

#include <cstdint>
#include <vector>

inline SIZE sizeOf(HBITMAP bitmap) {
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

inline std::vector<uint32_t> pixelsOf(HBITMAP bitmap) {
    const SIZE size = sizeOf(bitmap);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks GetDIBits for the rows top down instead of the bottom-up order of a
    // positive height.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // At 32 bits per pixel no row needs padding, so exactly width × height values are filled.
    std::vector<uint32_t> pixels(size_t(size.cx) * size.cy);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}
