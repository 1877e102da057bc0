// Every image of the PNG suite decodes to the pixels that libpng gives for it, once those are
// put into our output layout by the plain per-pixel rules below.
#include <gtest/gtest.h>
#include <png.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/native/png_test_files.h"

namespace {

using pngtest::Bytes;

struct Reference {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, channels = 0;
    std::vector<Bytes> rows;  // as stored in the file: packed samples, 16 bits big-endian
    Bytes palette;            // R, G, B triples
};

// libpng without transformations, interlacing undone.
bool readReference(const std::string& path, Reference& ref) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    ref.width = png_get_image_width(png, info);
    ref.height = png_get_image_height(png, info);
    ref.bitDepth = png_get_bit_depth(png, info);
    ref.colourType = png_get_color_type(png, info);
    ref.channels = png_get_channels(png, info);
    ref.rows.assign(ref.height, Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (Bytes& row : ref.rows) pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count))
        for (int i = 0; i < count; ++i)
            ref.palette.insert(ref.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return true;
}

// Sample `channel` of pixel x: the value itself below 8 bits, the high byte at 16 bits.
unsigned sampleOf(const Reference& ref, const Bytes& row, uint32_t x, int channel) {
    const size_t index = size_t{x} * ref.channels + channel;
    if (ref.bitDepth < 8) {
        const size_t bit = index * ref.bitDepth;
        return (row[bit / 8] >> (8 - ref.bitDepth - bit % 8)) & ((1u << ref.bitDepth) - 1);
    }
    return ref.bitDepth == 8 ? row[index] : row[2 * index];
}

void putSample(Bytes& out, size_t rowStart, uint32_t x, unsigned bits, unsigned value) {
    const size_t bit = size_t{x} * bits;
    out[rowStart + bit / 8] |= static_cast<uint8_t>(value << (8 - bits - bit % 8));
}

// Our layout: grey and palette samples kept (2 bits widened to 4, 16 bits cut to the high
// byte), alpha of grey dropped, colour as B, G, R (and A when asked), rows padded to 4 bytes.
Bytes expectedPixels(const Reference& ref, bool keepAlpha, uint32_t& stride) {
    const bool colour = ref.colourType & PNG_COLOR_MASK_COLOR && ref.colourType != PNG_COLOR_TYPE_PALETTE;
    unsigned bits = ref.bitDepth == 2 ? 4 : std::min(ref.bitDepth, 8);
    if (colour) bits = keepAlpha && ref.colourType == PNG_COLOR_TYPE_RGBA ? 32 : 24;
    stride = ((ref.width * bits + 7) / 8 + 3) & ~3u;
    Bytes out(size_t{stride} * ref.height, 0);
    for (uint32_t y = 0; y < ref.height; ++y) {
        const size_t start = size_t{y} * stride;
        for (uint32_t x = 0; x < ref.width; ++x) {
            if (!colour) {
                putSample(out, start, x, bits, sampleOf(ref, ref.rows[y], x, 0));
                continue;
            }
            uint8_t* pixel = &out[start + size_t{x} * bits / 8];
            for (int c = 0; c < 3; ++c) pixel[2 - c] = static_cast<uint8_t>(sampleOf(ref, ref.rows[y], x, c));
            if (bits == 32) pixel[3] = static_cast<uint8_t>(sampleOf(ref, ref.rows[y], x, 3));
        }
    }
    return out;
}

std::vector<std::string> suiteImages() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(TAMZO_PNGSUITE_DIR)) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".png" && name[0] != 'x')
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void expectSameAsReference(const std::string& name, uint32_t format, bool keepAlpha) {
    Reference ref;
    ASSERT_TRUE(readReference(pngtest::suitePath(name), ref)) << name;
    const pngtest::Decoded ours = pngtest::decode(pngtest::readFile(pngtest::suitePath(name)), format);
    ASSERT_EQ(ours.error, 0u) << name;
    ASSERT_TRUE(ours.filled) << name;
    uint32_t stride = 0;
    const Bytes expected = expectedPixels(ref, keepAlpha, stride);
    EXPECT_EQ(ours.output.stride, stride) << name;
    EXPECT_TRUE(ours.pixels == expected) << name;
    if (ref.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (uint32_t i = 0; i < std::min<size_t>(ours.table.entries, ref.palette.size() / 3); ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(ours.table.quads[i][2 - c], ref.palette[3 * i + c]) << name << " entry " << i;
    }
}

TEST(PngSuite, TheSuiteIsThere) { EXPECT_GE(suiteImages().size(), 50u); }

TEST(PngSuite, EveryImageMatchesTheReferenceInItsDefaultFormat) {
    for (const std::string& name : suiteImages()) expectSameAsReference(name, pngDefaultFormat, true);
}

TEST(PngSuite, AlphaDroppingFormatsMatchTheReference) {
    const struct {
        const char* name;
        uint32_t format;
    } cases[] = {{"basn6a08.png", 0x0608010D}, {"basn6a16.png", 0x06100108},
                 {"ibasn6a08.png", 0x0608010D}, {"ibasn6a16.png", 0x06100108}};
    for (const auto& c : cases) expectSameAsReference(c.name, c.format, false);
}

// The colour of every pixel, through the colour table where there is one: an interlaced twin
// may carry its palette in another order.
Bytes coloursOf(const pngtest::Decoded& image) {
    const uint32_t bits = image.output.bitCount;
    if (image.table.entries == 0) return image.pixels;
    Bytes colours;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            const size_t bit = size_t{x} * bits;
            const uint8_t byte = image.pixels[size_t{y} * image.output.stride + bit / 8];
            const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            colours.insert(colours.end(), image.table.quads[index], image.table.quads[index] + 3);
        }
    return colours;
}

TEST(PngSuite, InterlacedImagesEqualTheirPlainTwins) {
    int pairs = 0;
    for (const std::string& name : suiteImages()) {
        if (name[0] != 'i') continue;
        const std::string twin = name.substr(1);
        const auto interlaced = pngtest::decode(pngtest::readFile(pngtest::suitePath(name)));
        const auto plain = pngtest::decode(pngtest::readFile(pngtest::suitePath(twin)));
        ASSERT_TRUE(plain.filled && interlaced.filled) << name;
        EXPECT_TRUE(coloursOf(interlaced) == coloursOf(plain)) << name;
        ++pairs;
    }
    EXPECT_GE(pairs, 20);
}

// Filters rows the way an encoder would, so that each filter type meets the decoder at every
// pixel size: grey 1, 2, 4 and 8 bits, grey and alpha 8, RGB 8, RGBA 8, RGB 16, RGBA 16 (the
// pictures of 1-byte pixels or less go through rows unfiltered two at a time, height 9 leaving
// one row on its own).
uint8_t predictor(int filter, int a, int b, int c) {
    switch (filter) {
    case 1: return static_cast<uint8_t>(a);
    case 2: return static_cast<uint8_t>(b);
    case 3: return static_cast<uint8_t>((a + b) / 2);
    case 4: {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
    }
    default: return 0;
    }
}

Bytes filteredScanlines(const std::vector<Bytes>& rows, size_t pixelBytes, int filterChoice) {
    Bytes out;
    const Bytes zeros(rows[0].size(), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        const Bytes& row = rows[y];
        const Bytes& above = y ? rows[y - 1] : zeros;
        const int filter = filterChoice < 5 ? filterChoice : static_cast<int>(y % 5);
        out.push_back(static_cast<uint8_t>(filter));
        for (size_t i = 0; i < row.size(); ++i) {
            const int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
            const int c = i >= pixelBytes ? above[i - pixelBytes] : 0;
            out.push_back(static_cast<uint8_t>(row[i] - predictor(filter, a, above[i], c)));
        }
    }
    return out;
}

TEST(PngFilters, EveryFilterAtEveryPixelSizeMatchesTheReference) {
    const struct {
        uint8_t depth, colour, channels;
    } kinds[] = {{1, 0, 1}, {2, 0, 1}, {4, 0, 1}, {8, 0, 1}, {8, 4, 2}, {8, 2, 3}, {8, 6, 4}, {16, 2, 3}, {16, 6, 4}};
    std::mt19937 random(5);
    // Its own file: the build for 32-bit processors runs this test at the same time.
    const std::string path = testing::TempDir() + "tamzo_filter_test_" + std::to_string(getpid()) + ".png";
    // One pixel wide and four wide too: rows handled two at a time, or four pixels a step, meet
    // their ends at once.
    const struct {
        uint32_t width, height;
    } sizes[] = {{13, 9}, {1, 4}, {4, 3}};
    for (const auto& size : sizes) {
        for (const auto& kind : kinds) {
            const uint32_t width = size.width, height = size.height;
            const size_t bits = size_t{kind.depth} * kind.channels;
            std::vector<Bytes> rows(height, Bytes((width * bits + 7) / 8));
            for (Bytes& row : rows) {
                for (uint8_t& b : row) b = static_cast<uint8_t>(random() % 4 ? random() : 0);
                if ((width * bits) % 8) row.back() &= static_cast<uint8_t>(0xFF << (8 - width * bits % 8));
            }
            for (int filter = 0; filter <= 5; ++filter) {
                const Bytes scanlines = filteredScanlines(rows, std::max<size_t>(1, bits / 8), filter);
                const Bytes png = pngtest::simpleFile(width, height, kind.depth, kind.colour, scanlines);
                std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
                Reference ref;
                ASSERT_TRUE(readReference(path, ref));
                uint32_t stride = 0;
                const pngtest::Decoded ours = pngtest::decode(png);
                ASSERT_TRUE(ours.filled);
                EXPECT_TRUE(ours.pixels == expectedPixels(ref, true, stride))
                    << int(kind.depth) << "-bit colour type " << int(kind.colour) << ", filter " << filter << ", "
                    << width << " x " << height;
            }
        }
    }
    std::remove(path.c_str());
}

}  // namespace
