// The PNG benchmark as the player runs: built for i686 with the player's own compile flags
// (preset bench-win32) and run under Wine. Decodes the photo-like pictures of
// scripts/make_bench_images.sh with our core and with stb_image (one header, built here with
// the same flags, 8 bits per sample out as ours), and inflates their zlib streams with our
// inflater and with zlib's uncompress from zlib1.dll when that DLL can be loaded. Prints
// median times and our time over each peer's.
//
//   wine build/bench-win32/bench/png_bench_player.exe [IMAGE_DIR]   (default build/bench-images)
#include <windows.h>

#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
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

// The performance counter in microseconds. The thread's processor time would leave out the
// moments other processes run, but under Wine it advances in steps of 10 ms, too coarse for a
// run of a third of a millisecond; the median of many single runs leaves out those moments
// instead.
double microseconds() {
    static const double perSecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1e6 / perSecond;
}

// Runs the contenders in turn, 5 rounds; in each round a contender runs again and again for
// 100 ms, each run timed on its own. Returns each contender's median run over the rounds.
// Taking turns spreads a load that comes and goes over all of them alike.
std::vector<double> raceMedians(const std::vector<std::function<void()>>& runs) {
    constexpr int rounds = 5;
    constexpr double roundTime = 100000;
    std::vector<std::vector<double>> times(runs.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < runs.size(); ++i) {
            const double start = microseconds();
            double now = start;
            do {
                const double before = now;
                runs[i]();
                now = microseconds();
                times[i].push_back(now - before);
            } while (now - start < roundTime);
        }
    }
    return medians(times);
}

void stbDecode(const Bytes& file, Bytes& pixels) {
    int w, h, channels;
    stbi_uc* data = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 0);
    if (data) pixels.assign(data, data + 1);
    stbi_image_free(data);
}

// zlib's one-call inflate, from the DLL (no import library is needed).
using UncompressProc = int(__cdecl*)(uint8_t* out, unsigned long* outSize, const uint8_t* in, unsigned long inSize);
UncompressProc zlibUncompress() {
    HMODULE zlib = LoadLibraryA("zlib1.dll");
    return zlib ? reinterpret_cast<UncompressProc>(reinterpret_cast<void*>(GetProcAddress(zlib, "uncompress"))) : nullptr;
}

// Whether our pixels are stb_image's for an 8-bit grey, RGB or RGBA image (ours in rows of a
// multiple of 4 bytes, B before R); other kinds are not compared. A check that the decoders
// timed are doing the same work, and that our i686 build decodes right.
bool samePixels(const Bytes& file) {
    int w, h, channels;
    stbi_uc* theirs = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 0);
    PngImage image;
    pngInit(image);
    bool same = true;
    if (theirs && pngAttachFile(image, file.data(), static_cast<uint32_t>(file.size())) &&
        image.bitDepth == 8 && image.colourType != 3 && channels != 2) {
        Bytes ours;
        oursDecode(file, ours);
        const size_t stride = (size_t(w) * channels + 3) & ~size_t{3};
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < channels; ++k) {
                    const int from = channels >= 3 && k < 3 ? 2 - k : k;
                    if (ours[y * stride + size_t(x) * channels + from] != theirs[(size_t(y) * w + x) * channels + k])
                        same = false;
                }
    }
    stbi_image_free(theirs);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "build/bench-images";
    const std::vector<std::string> names = imageNames(dir);
    if (names.empty()) {
        std::fprintf(stderr, "no images in %s: run scripts/make_bench_images.sh first\n", dir.c_str());
        return 1;
    }
    const UncompressProc uncompress = zlibUncompress();
    // "no BMI2": ours again with the inflater's plain fast loop, as processors without BMI2
    // run it.
    std::printf("%-26s %9s %9s %9s | %7s %7s\n", "i686 decode (us, median)", "ours", "no BMI2", "stb",
                "/stb", "no BMI2");
    std::vector<std::string> inflateLines;
    for (const std::string& name : names) {
        const Bytes file = readFile(dir + "/" + name);
        Bytes pixels;
        const std::vector<double> decode =
            raceMedians({[&] { oursDecode(file, pixels); },
                         [&] {
                             inflateAllowBmi2(false);
                             oursDecode(file, pixels);
                             inflateAllowBmi2(true);
                         },
                         [&] { stbDecode(file, pixels); }});
        std::printf("%-26s %9.0f %9.0f %9.0f | %7.2f %7.2f%s\n", name.c_str(), decode[0], decode[1], decode[2],
                    decode[0] / decode[2], decode[1] / decode[2], samePixels(file) ? "" : "  PIXELS DIFFER");
        std::fflush(stdout);

        Bytes stream;
        uint32_t rawSize = 0;
        if (!uncompress || !zlibStreamOf(file, stream, rawSize)) continue;
        Bytes out(rawSize);
        const std::vector<double> inflate = raceMedians({
            [&] { oursInflate(stream, out); },
            [&] {
                unsigned long size = static_cast<unsigned long>(out.size());
                uncompress(out.data(), &size, stream.data(), static_cast<unsigned long>(stream.size()));
            },
        });
        char line[160];
        std::snprintf(line, sizeof line, "%-26s %9.0f %9.0f | %7.2f", name.c_str(), inflate[0], inflate[1],
                      inflate[0] / inflate[1]);
        inflateLines.push_back(line);
    }
    if (!inflateLines.empty()) {
        std::printf("\n%-26s %9s %9s | %7s\n", "i686 inflate (us, median)", "ours", "zlib", "/zlib");
        for (const std::string& line : inflateLines) std::printf("%s\n", line.c_str());
    }
    return 0;
}
