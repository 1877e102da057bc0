// Decodes photo-like PNG files (scripts/make_bench_images.sh) with our core and with libspng,
// libpng and stb_image, each into the image's own layout, and inflates the same zlib streams
// with our inflater, zlib and libdeflate. Prints median times and our time over each peer's.
//
//   build/bench/bench/png_bench [IMAGE_DIR]        (default build/bench-images)
#include <dirent.h>
#include <libdeflate.h>
#include <png.h>
#include <spng.h>
#include <zlib.h>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "media/inflate.h"
#include "media/png_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Median of enough runs to fill about a quarter of a second (at least 5, at most 200).
double medianMicroseconds(const std::function<void()>& run) {
    std::vector<double> times;
    double total = 0;
    while (times.size() < 5 || (total < 250000 && times.size() < 200)) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        times.push_back(us);
        total += us;
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

void oursDecode(const Bytes& file, Bytes& pixels) {
    PngImage image;
    pngInit(image);
    PngOutput output;
    if (pngAttachFile(image, file.data(), static_cast<uint32_t>(file.size())) &&
        pngDecodeWith(image, pngStandardHeap) && pngChooseOutput(image, pngDefaultFormat, output)) {
        pixels.resize(size_t{output.stride} * image.height);
        pngFillPixels(image, output, pixels.data(), pngStandardHeap);
    }
    pngReleaseWith(image, pngStandardHeap);
}

void spngDecode(const Bytes& file, Bytes& pixels) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, file.data(), file.size());
    size_t size = 0;
    if (spng_decoded_image_size(ctx, SPNG_FMT_PNG, &size) == 0) {
        pixels.resize(size);
        spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_PNG, 0);
    }
    spng_ctx_free(ctx);
}

void libpngDecode(const Bytes& file, Bytes& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Reader {
        const Bytes* file;
        size_t at;
    } reader{&file, 0};
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
            Reader& r = *static_cast<Reader*>(png_get_io_ptr(p));
            std::memcpy(out, r.file->data() + r.at, n);
            r.at += n;
        });
        png_read_info(png, info);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const size_t rowBytes = png_get_rowbytes(png, info);
        const uint32_t height = png_get_image_height(png, info);
        pixels.resize(rowBytes * height);
        std::vector<png_bytep> rows(height);
        for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

void stbDecode(const Bytes& file, Bytes& pixels) {
    int w, h, channels;
    const bool deep = stbi_is_16_bit_from_memory(file.data(), static_cast<int>(file.size()));
    void* data = deep ? static_cast<void*>(stbi_load_16_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 0))
                      : static_cast<void*>(stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 0));
    if (data) pixels.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 1);
    stbi_image_free(data);
}

// The image's zlib stream (the IDAT run) and the size of its scanlines.
bool zlibStreamOf(const Bytes& file, Bytes& stream, uint32_t& rawSize) {
    PngImage image;
    pngInit(image);
    if (!pngAttachFile(image, file.data(), static_cast<uint32_t>(file.size())) ||
        !pngRawImageSize(image, &rawSize))
        return false;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = uint32_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) stream.insert(stream.end(), &file[at + 8], &file[at + 8] + length);
        at += 12 + size_t{length};
    }
    return true;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "build/bench-images";
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, ".png")) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "no images in %s: run scripts/make_bench_images.sh first\n", dir.c_str());
        return 1;
    }
    libdeflate_decompressor* deflater = libdeflate_alloc_decompressor();
    std::printf("%-26s %9s %9s %9s %9s | %7s %7s %7s\n", "decode (us, median)", "ours", "spng",
                "libpng", "stb", "/spng", "/libpng", "/stb");
    std::vector<std::string> inflateLines;
    for (const std::string& name : names) {
        const Bytes file = readFile(dir + "/" + name);
        Bytes pixels;
        const double ours = medianMicroseconds([&] { oursDecode(file, pixels); });
        const double spng = medianMicroseconds([&] { spngDecode(file, pixels); });
        const double libpng = medianMicroseconds([&] { libpngDecode(file, pixels); });
        const double stb = medianMicroseconds([&] { stbDecode(file, pixels); });
        std::printf("%-26s %9.0f %9.0f %9.0f %9.0f | %7.2f %7.2f %7.2f\n", name.c_str(), ours, spng,
                    libpng, stb, ours / spng, ours / libpng, ours / stb);

        Bytes stream;
        uint32_t rawSize = 0;
        if (!zlibStreamOf(file, stream, rawSize)) continue;
        Bytes out(rawSize);
        const double mine = medianMicroseconds([&] {
            InflateBuffer buffer{stream.data(), stream.size(), false};
            size_t produced;
            inflateZlib(inflateSourceOf(buffer), out.data(), out.size(), &produced);
        });
        const double zlib = medianMicroseconds([&] {
            uLongf size = static_cast<uLongf>(out.size());
            uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
        });
        const double fast = medianMicroseconds([&] {
            libdeflate_zlib_decompress(deflater, stream.data(), stream.size(), out.data(), out.size(), nullptr);
        });
        char line[160];
        std::snprintf(line, sizeof line, "%-26s %9.0f %9.0f %9.0f | %7.2f %7.2f", name.c_str(), mine, zlib,
                      fast, mine / zlib, mine / fast);
        inflateLines.push_back(line);
    }
    std::printf("\n%-26s %9s %9s %9s | %7s %7s\n", "inflate (us, median)", "ours", "zlib", "libdeflate", "/zlib", "/libdefl");
    for (const std::string& line : inflateLines) std::printf("%s\n", line.c_str());
    libdeflate_free_decompressor(deflater);
    return 0;
}
