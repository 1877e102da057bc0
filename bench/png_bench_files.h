#pragma once
// What both PNG benchmarks share: the image files, our decode, and the zlib stream of an image.
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/media/inflate.h"
#include "core/media/png_image.h"

namespace bench {

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The .png files of a folder, sorted.
inline std::vector<std::string> imageNames(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, ".png")) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Our core from the file bytes to the filled pixels of the default output format.
inline void oursDecode(const Bytes& file, Bytes& pixels) {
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

// The image's zlib stream (the IDAT run) and the size of its scanlines.
inline bool zlibStreamOf(const Bytes& file, Bytes& stream, uint32_t& rawSize) {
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

// Our inflater over a whole zlib stream.
inline void oursInflate(const Bytes& stream, Bytes& out) {
    InflateBuffer buffer{stream.data(), stream.size(), false};
    size_t produced;
    inflateZlib(inflateSourceOf(buffer), out.data(), out.size(), &produced);
}

// The middle value of each contender's times.
inline std::vector<double> medians(std::vector<std::vector<double>>& times) {
    std::vector<double> result;
    for (std::vector<double>& t : times) {
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        result.push_back(t[t.size() / 2]);
    }
    return result;
}

}  // namespace bench
