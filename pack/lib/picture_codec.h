#pragma once
// Decoding, resampling and encoding of pictures through Debian's stb headers (stb_image,
// stb_image_resize, stb_image_write), compiled in this one file. Every floating-point step
// runs on IEEE single and double precision (SSE2 on x86, WebAssembly's own), so the native
// tool, tamzo-pack.exe and the WebAssembly build write the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Pixels {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha
    std::vector<uint8_t> data;  // rows top to bottom, no padding
};

// The size and channel count a file declares, read from its header only.
bool pictureInfo(const uint8_t* file, size_t size, int& width, int& height, int& channels);

// The whole picture (the first frame of an animated GIF), 8 bits per channel. On failure
// problem holds the decoder's reason.
bool decodePicture(const uint8_t* file, size_t size, Pixels& out, std::string& problem);

// A resampled copy, in linear light with a Mitchell filter. Alpha is filtered as a channel of
// its own and the colours beside it as if opaque: the player shows a PNG's colours without
// its alpha, the browser with it.
Pixels resizePixels(const Pixels& in, int width, int height);

std::vector<uint8_t> encodeJpeg(const Pixels& in, int quality);
std::vector<uint8_t> encodePng(const Pixels& in);
