// Decodes photo-like PNG files (scripts/make_bench_images.sh) with our core and with libspng,
// libpng and stb_image, each into the image's own layout, and inflates the same zlib streams
// with our inflater, zlib and libdeflate. Prints median times and our time over each peer's.
//
//   build/bench/bench/png_bench [IMAGE_DIR] [--inflate]   (default build/bench-images)
#include <libdeflate.h>
#include <png.h>
#include <spng.h>
#include <zlib.h>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/png_bench_files.h"
#include "core/media/inflate.h"
#include "core/media/png_image.h"

namespace {

using namespace bench;

// The processor time of this thread: time spent waiting while other processes run on a
// shared machine does not count.
double cpuMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Runs the contenders in turn, round after round, until about half a second has passed (at
// least 7 rounds, at most 300), and gives each one's median. Taking turns spreads a load that
// comes and goes (other processes on a shared machine) over all of them alike.
std::vector<double> raceMedians(const std::vector<std::function<void()>>& runs) {
    std::vector<std::vector<double>> times(runs.size());
    double total = 0;
    for (size_t round = 0; round < 7 || (total < 500000 && round < 300); ++round) {
        for (size_t i = 0; i < runs.size(); ++i) {
            const double start = cpuMicroseconds();
            runs[i]();
            const double us = cpuMicroseconds() - start;
            times[i].push_back(us);
            total += us;
        }
    }
    return medians(times);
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

}  // namespace

int main(int argc, char** argv) {
    // --inflate: the inflate table only.
    const bool inflateOnly = argc > 1 && std::strcmp(argv[argc - 1], "--inflate") == 0;
    const std::string dir = argc > 1 + int(inflateOnly) ? argv[1] : "build/bench-images";
    const std::vector<std::string> names = imageNames(dir);
    if (names.empty()) {
        std::fprintf(stderr, "no images in %s: run scripts/make_bench_images.sh first\n", dir.c_str());
        return 1;
    }
    libdeflate_decompressor* deflater = libdeflate_alloc_decompressor();
    if (!inflateOnly)
        std::printf("%-26s %9s %9s %9s %9s | %7s %7s %7s\n", "decode (us, median)", "ours", "spng",
                "libpng", "stb", "/spng", "/libpng", "/stb");
    std::vector<std::string> inflateLines;
    for (const std::string& name : names) {
        const Bytes file = readFile(dir + "/" + name);
        Bytes pixels;
        std::vector<double> decode = {0, 0, 0, 0};
        if (!inflateOnly)
            decode = raceMedians({[&] { oursDecode(file, pixels); }, [&] { spngDecode(file, pixels); },
                                  [&] { libpngDecode(file, pixels); }, [&] { stbDecode(file, pixels); }});
        const double ours = decode[0], spng = decode[1], libpng = decode[2], stb = decode[3];
        if (!inflateOnly)
            std::printf("%-26s %9.0f %9.0f %9.0f %9.0f | %7.2f %7.2f %7.2f\n", name.c_str(), ours, spng,
                        libpng, stb, ours / spng, ours / libpng, ours / stb);

        Bytes stream;
        uint32_t rawSize = 0;
        if (!zlibStreamOf(file, stream, rawSize)) continue;
        Bytes out(rawSize);
        const std::vector<double> inflate = raceMedians({
            [&] { oursInflate(stream, out); },
            [&] {
                uLongf size = static_cast<uLongf>(out.size());
                uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
            },
            [&] { libdeflate_zlib_decompress(deflater, stream.data(), stream.size(), out.data(), out.size(), nullptr); },
            [&] {
                inflateAllowBmi2(false);
                oursInflate(stream, out);
                inflateAllowBmi2(true);
            },
        });
        const double mine = inflate[0], zlib = inflate[1], fast = inflate[2], plain = inflate[3];
        char line[160];
        std::snprintf(line, sizeof line, "%-26s %9.0f %9.0f %9.0f | %7.2f %7.2f | %7.2f", name.c_str(), mine,
                      zlib, fast, mine / zlib, mine / fast, plain / fast);
        inflateLines.push_back(line);
    }
    // The last column: ours with the inflater's plain fast loop (no BMI2) over libdeflate.
    std::printf("\n%-26s %9s %9s %9s | %7s %7s | %7s\n", "inflate (us, median)", "ours", "zlib", "libdeflate",
                "/zlib", "/libdefl", "no BMI2");
    for (const std::string& line : inflateLines) std::printf("%s\n", line.c_str());
    libdeflate_free_decompressor(deflater);
    return 0;
}
