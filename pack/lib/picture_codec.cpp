/*
 * Wraps the stb decoder, resizer and writers behind small functions that work on a tightly packed
 * Pixels buffer. pictureInfo reads only a file's header. decodePicture checks that header first
 * and then decodes with the same channel count the header declares, copying stb's buffer into the
 * Pixels vector. resizePixels marks the alpha channel by its position. The two encoders collect
 * stb's output chunks in a byte vector through one callback.
 */
#include "pack/lib/picture_codec.h"

// Only the four formats a quiz may carry are compiled in.
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb's SSE2 kernels give the same bytes as its plain C ones (which WebAssembly runs); MinGW
// builds this file with -msse2 and the kernels are turned on for it as for the native tool.
#define STBI_MINGW_ENABLE_SSE2
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

namespace {

// stb's writers call this for each chunk of output, with the vector the caller passed as context;
// chunks are appended in order, so the vector ends up holding the whole file.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool pictureInfo(const uint8_t* file, size_t size, int& width, int& height, int& channels) {
    // stb takes an int length, so a larger size would be cut by the cast here and in
    // decodePicture; such buffers are refused instead.
    if (size > INT32_MAX) return false;
    return stbi_info_from_memory(file, static_cast<int>(size), &width, &height, &channels) != 0;
}

bool decodePicture(const uint8_t* file, size_t size, Pixels& out, std::string& problem) {
    int width = 0, height = 0, channels = 0;
    if (!pictureInfo(file, size, width, height, channels)) {
        // stbi_failure_reason is checked for null, and a fixed phrase is used when stb gives no
        // reason.
        problem = stbi_failure_reason() ? stbi_failure_reason() : "en-tete illisible";
        return false;
    }
    // The last argument asks for the channel count read from the header, so a grey picture with
    // alpha stays at 2 channels rather than being expanded.
    stbi_uc* pixels = stbi_load_from_memory(file, static_cast<int>(size), &width, &height, &channels, channels);
    if (!pixels) {
        problem = stbi_failure_reason() ? stbi_failure_reason() : "decodage impossible";
        return false;
    }
    out.width = width;
    out.height = height;
    out.channels = channels;
    // The product is computed in size_t: 4000 x 3000 x 3 is 36,000,000 bytes. The Pixels object
    // owns its copy once stb's buffer is freed.
    out.data.assign(pixels, pixels + static_cast<size_t>(width) * height * channels);
    stbi_image_free(pixels);
    return true;
}

Pixels resizePixels(const Pixels& in, int width, int height) {
    Pixels out;
    out.width = width;
    out.height = height;
    out.channels = in.channels;
    out.data.assign(static_cast<size_t>(width) * height * in.channels, 0);
    // With 2 channels alpha is at index 1, with 4 it is at index 3, and 1- or 3-channel pictures
    // have none.
    const int alpha = in.channels == 2 ? 1 : in.channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE;
    // "Premultiplied" keeps stb from weighting the colours by alpha: each channel is filtered
    // alone (see the header).
    const int flags = alpha == STBIR_ALPHA_CHANNEL_NONE ? 0 : STBIR_FLAG_ALPHA_PREMULTIPLIED;
    // A stride of 0 tells stb the rows are tightly packed, which matches the Pixels layout for
    // both input and output.
    stbir_resize_uint8_generic(in.data.data(), in.width, in.height, 0, out.data.data(), width, height, 0, in.channels,
                               alpha, flags, STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_SRGB, nullptr);
    return out;
}

std::vector<uint8_t> encodeJpeg(const Pixels& in, int quality) {
    std::vector<uint8_t> out;
    // stb's result is not checked: on failure nothing is appended and the vector comes back empty,
    // which preparePicture tests for.
    stbi_write_jpg_to_func(appendBytes, &out, in.width, in.height, in.channels, in.data.data(), quality);
    return out;
}

std::vector<uint8_t> encodePng(const Pixels& in) {
    std::vector<uint8_t> out;
    // The row stride is width times channels because Pixels rows carry no padding.
    stbi_write_png_to_func(appendBytes, &out, in.width, in.height, in.channels, in.data.data(), in.width * in.channels);
    return out;
}
