// The decoder's core: stage rules, what the chunk scan accepts, and the output layouts.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/native/png_test_files.h"
#include "tests/native/zlib_streams.h"

namespace {

using namespace pngtest;

// A 2 x 2 RGB image: red, green / blue, white.
const Bytes rgbRows = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};

// Two rows, each a filter byte of 0 and two RGB triples: 2 x (1 + 6) = 14 scanline bytes for an
// 8-bit image of colour type 2.
Bytes rgbFile() { return simpleFile(2, 2, 8, 2, rgbRows); }

// Releases the image in its destructor, so a test left early by an ASSERT still frees it. The
// image points into the attached bytes, so the vector given to attach must outlive the record's
// use.
struct Record {
    PngImage image;
    Record() { pngInit(image); }
    ~Record() { pngReleaseWith(image, pngStandardHeap); }
    int attach(const Bytes& bytes) {
        return pngAttachFile(image, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
};

// Walks empty, loaded, decoded and back to empty by release; each call made in the wrong stage
// returns 0 and sets lastError.
TEST(PngStages, OperationsOutOfOrderFailWithWrongStage) {
    Record r;
    PngOutput output;
    EXPECT_EQ(pngDecodeWith(r.image, pngStandardHeap), 0);
    EXPECT_EQ(r.image.lastError, pngWrongStage);
    const Bytes file = rgbFile();
    ASSERT_EQ(r.attach(file), 1);
    EXPECT_EQ(r.image.stage, pngLoaded);
    // Choosing an output needs a decoded image, so a record that is only loaded refuses it.
    EXPECT_EQ(pngChooseOutput(r.image, pngDefaultFormat, output), 0);
    EXPECT_EQ(r.image.lastError, pngWrongStage);
    // A second attach has its own error rather than pngWrongStage.
    EXPECT_EQ(r.attach(file), 0);
    EXPECT_EQ(r.image.lastError, pngAlreadyLoaded);
    ASSERT_EQ(pngDecodeWith(r.image, pngStandardHeap), 1);
    EXPECT_EQ(pngDecodeWith(r.image, pngStandardHeap), 0);
    EXPECT_EQ(r.image.lastError, pngWrongStage);
    EXPECT_EQ(pngReleaseWith(r.image, pngStandardHeap), 1);
    EXPECT_EQ(r.image.stage, pngEmpty);
    EXPECT_EQ(r.attach(file), 1) << "a released record can be loaded again";
}

TEST(PngStages, FailedLoadLeavesTheRecordEmptyAndFailedDecodeLeavesItLoaded) {
    Record r;
    Bytes broken = rgbFile();
    broken[0] = 0;
    EXPECT_EQ(r.attach(broken), 0);
    EXPECT_EQ(r.image.lastError, pngBroken);
    EXPECT_EQ(r.image.stage, pngEmpty);
    EXPECT_EQ(r.image.dataSource, 0u);

    // 0x78 0x01 is a valid zlib header and 0x07 opens a final deflate block of reserved type 3, so
    // the load succeeds but inflation fails.
    const Bytes badData = file({header(2, 2, 8, 2), chunk("IDAT", {0x78, 0x01, 0x07}), chunk("IEND", {})});
    ASSERT_EQ(r.attach(badData), 1);
    EXPECT_EQ(r.image.dataSource, pngResourceAttached);
    EXPECT_EQ(pngDecodeWith(r.image, pngStandardHeap), 0);
    EXPECT_EQ(r.image.lastError, pngBroken);
    // A failed decode keeps the attached file and the stage, and allocates no raw image.
    EXPECT_EQ(r.image.stage, pngLoaded);
    EXPECT_EQ(r.image.rawImage, nullptr);
}

TEST(PngScan, HeaderFieldsAndPointersIntoTheFile) {
    const Bytes palette = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Bytes bytes = simpleFile(3, 1, 4, 3, {0, 0x01, 0x20}, palette);
    Record r;
    ASSERT_EQ(r.attach(bytes), 1);
    EXPECT_EQ(r.image.width, 3u);
    EXPECT_EQ(r.image.height, 1u);
    EXPECT_EQ(r.image.bitDepth, 4);
    EXPECT_EQ(r.image.colourType, 3);
    EXPECT_EQ(r.image.interlaceMethod, 0);
    // The 8-byte signature and the IHDR length and type come first: 8 + 4 + 4 = 16.
    EXPECT_EQ(r.image.headerData, bytes.data() + 16);
    // IHDR takes 4 + 4 + 13 + 4 = 25 bytes, and PLTE's data follows its own 8-byte length and
    // type.
    EXPECT_EQ(r.image.paletteData, bytes.data() + 8 + 25 + 8);
    EXPECT_EQ(r.image.paletteCount, 3u) << "10 bytes hold 3 entries";
    // PLTE takes 8 + 10 + 4 = 22 bytes; the pointer is to the start of the IDAT chunk, not to its
    // data.
    EXPECT_EQ(r.image.firstImageChunk, bytes.data() + 8 + 25 + 22);
}

// Files that differ from a good one in one respect, and how the scan and the inflater take them.
TEST(PngScan, ChunkRulesAndHeaderChecks) {
    const Bytes idat = chunk("IDAT", compress(rgbRows));
    const Bytes iend = chunk("IEND", {});
    const Bytes good = header(2, 2, 8, 2);
    // The last byte of a chunk is its CRC, and the last byte of a zlib stream ends its Adler-32
    // trailer.
    Bytes wrongCrc = idat;
    wrongCrc.back() ^= 0xFF;
    Bytes wrongAdler = compress(rgbRows);
    wrongAdler.back() ^= 0xFF;
    const Bytes compressed = compress(rgbRows);
    const Bytes part1(compressed.begin(), compressed.begin() + 3);
    const Bytes part2(compressed.begin() + 3, compressed.begin() + 7);
    const Bytes part3(compressed.begin() + 7, compressed.end());
    Bytes shortHeader = chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0});
    const Bytes headerOnly = file({good});
    // A length of 0xFFFFFFF8 wraps a 32-bit offset once added; the chunk comes after complete
    // image data.
    Bytes wrapping = {0xFF, 0xFF, 0xFF, 0xF8, 't', 'E', 'X', 't'};

    // The table pins down that neither checksum is checked, that a lower-case first letter still
    // reads as IDAT (without it there would be no data and pngBroken), and that image data is one
    // run of consecutive IDAT chunks: a tEXt inside the run cuts the stream, and an IDAT after it
    // is ignored.
    const struct {
        const char* what;
        Bytes bytes;
        uint32_t loadError;   // after pngAttachFile
        uint32_t decodeError; // after pngDecodeWith, when loaded
    } cases[] = {
        {"plain", file({good, idat, iend}), 0, 0},
        {"tEXt before the data, no IEND", file({good, chunk("tEXt", {'a', 0, 'b'}), idat}), 0, 0},
        {"unknown critical chunk", file({good, chunk("ABCD", {}), idat, iend}), pngUnsupported, 0},
        {"unknown ancillary chunk", file({good, chunk("abCD", {1}), idat, iend}), 0, 0},
        {"lower-case first letter of a known type", file({good, chunk("iDAT", compress(rgbRows)), iend}), 0, 0},
        {"data over three IDAT chunks", file({good, chunk("IDAT", part1), chunk("IDAT", part2), chunk("IDAT", part3), iend}), 0, 0},
        {"empty IDAT inside the run", file({good, chunk("IDAT", part1), chunk("IDAT", {}), chunk("IDAT", Bytes(compressed.begin() + 3, compressed.end()))}), 0, 0},
        {"the run ends at another chunk", file({good, chunk("IDAT", part1), chunk("tEXt", {}), chunk("IDAT", part2), chunk("IDAT", part3)}), 0, pngBroken},
        {"IDAT after the run is not read", file({good, idat, chunk("tEXt", {}), chunk("IDAT", {1, 2, 3})}), 0, 0},
        {"wrong CRC", file({good, wrongCrc, iend}), 0, 0},
        {"wrong Adler-32", file({good, chunk("IDAT", wrongAdler), iend}), 0, 0},
        {"no IDAT", file({good, iend}), 0, pngBroken},
        {"chunk length that wraps", file({good, idat, wrapping}), 0, 0},
        {"short file", signature(), pngBroken, 0},
        {"first chunk not IHDR", file({idat, good, iend}), pngBroken, 0},
        {"IHDR of 12 bytes", file({shortHeader, idat, iend}), pngBroken, 0},
        {"IHDR cut by the end of the file", Bytes(headerOnly.begin(), headerOnly.end() - 1), pngBroken, 0},
        {"zero width", file({header(0, 2, 8, 2), idat}), pngBroken, 0},
        {"zero height", file({header(2, 0, 8, 2), idat}), pngBroken, 0},
        {"width beyond 31 bits", file({header(0x80000000u, 2, 8, 2), idat}), pngBroken, 0},
        {"grey of 3 bits", file({header(2, 2, 3, 0), idat}), pngUnsupported, 0},
        {"RGB of 4 bits", file({header(2, 2, 4, 2), idat}), pngUnsupported, 0},
        {"palette of 16 bits", file({header(2, 2, 16, 3), idat}), pngUnsupported, 0},
        {"grey and alpha of 4 bits", file({header(2, 2, 4, 4), idat}), pngUnsupported, 0},
        {"colour type 5", file({header(2, 2, 8, 5), idat}), pngUnsupported, 0},
        {"interlace method 2", file({header(2, 2, 8, 2, 2), idat}), pngUnsupported, 0},
        {"palette image without PLTE", file({header(2, 2, 8, 3), idat}), pngBroken, 0},
    };
    // The decode runs only when the load reached pngLoaded, so decodeError is not checked for
    // files the scan refused.
    for (const auto& c : cases) {
        Record r;
        r.attach(c.bytes);
        EXPECT_EQ(r.image.lastError, c.loadError) << c.what;
        if (r.image.stage != pngLoaded) continue;
        pngDecodeWith(r.image, pngStandardHeap);
        EXPECT_EQ(r.image.lastError, c.decodeError) << c.what;
    }
}

// IHDR data bytes 10 and 11 are the compression and filter methods; after one is set, the 4-byte
// CRC is dropped and the chunk is rebuilt from the 13 data bytes past the length and type.
TEST(PngScan, CompressionOrFilterMethodOtherThanZeroIsUnsupported) {
    for (size_t field : {10, 11}) {
        Bytes h = header(2, 2, 8, 2);
        h[8 + field] = 1;
        h.resize(h.size() - 4);
        h = chunk("IHDR", Bytes(h.begin() + 8, h.end()));
        Record r;
        EXPECT_EQ(r.attach(file({h, chunk("IDAT", compress(rgbRows))})), 0) << field;
        EXPECT_EQ(r.image.lastError, pngUnsupported) << field;
    }
}

// Only 7 bytes, the first whole row, are given, and the missing row comes out as zeros rather than
// an error. Output is B, G, R with rows of 6 bytes padded to 8: red, green, two pad bytes, then a
// zero row.
TEST(PngDecode, ShortDataGivesZeroRows) {
    const Decoded shortData = decode(simpleFile(2, 2, 8, 2, Bytes(rgbRows.begin(), rgbRows.begin() + 7)));
    ASSERT_EQ(shortData.error, 0u);
    ASSERT_TRUE(shortData.filled);
    const Bytes expected = {0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(shortData.pixels == expected);
}

// The stream of `data` without its end: every byte out (a sync flush), no final block.
Bytes openStream(const Bytes& data, int level) {
    return zlibtest::deflated(data, level, Z_DEFAULT_STRATEGY, Z_SYNC_FLUSH);
}

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Once the last scanline byte is inflated, the rest of the stream is not looked at: surplus
// data and damage after that byte keep the picture; damage before it still fails it.
TEST(PngDecode, OnlyTheStreamUpToTheLastScanlineByteCounts) {
    // Filter byte y % 5 uses each type 0 to 4, followed by 48 bytes of RGBA: 12 x 49 = 588 bytes
    // in all.
    Bytes rows;  // 12 x 12 RGBA, photo-like enough to need dynamic codes
    for (int y = 0; y < 12; ++y) {
        rows.push_back(static_cast<uint8_t>(y % 5));
        for (int x = 0; x < 12 * 4; ++x) rows.push_back(static_cast<uint8_t>((x * 7 + y * 13) ^ (x >> 2)));
    }
    const Decoded good = decode(simpleFile(12, 12, 8, 6, rows));
    ASSERT_TRUE(good.filled);
    const Bytes surplus = joined(rows, Bytes(100000, 0));
    const Bytes whole = compress(rows, 9);
    const Bytes stored = openStream(rows, 0);  // the rows, then an empty stored block of 5 bytes
    const Bytes garbage = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // ends in block type 3
    // The cuts place the boundary: whole minus 12 drops the 4-byte Adler-32 and 8 bytes of data,
    // losing scanline bytes; stored minus 5 drops just the empty stored block and keeps every
    // scanline byte, while minus 6 loses the last one.
    const struct {
        const char* what;
        Bytes stream;
        bool kept;
    } cases[] = {
        {"one surplus byte", compress(joined(rows, {0}), 9), true},
        {"100 kB of surplus", compress(surplus, 9), true},
        {"surplus in a stored block", compress(joined(rows, Bytes(300, 7)), 0), true},
        {"the stream ends without its last block", openStream(rows, 9), true},
        {"garbage after the last byte", joined(openStream(rows, 6), garbage), true},
        {"garbage after surplus", joined(openStream(joined(rows, {1, 2, 3}), 6), garbage), true},
        {"a stored stream cut after the last byte", Bytes(stored.begin(), stored.end() - 5), true},
        {"the stream cut 8 bytes before its trailer", Bytes(whole.begin(), whole.end() - 12), false},
        {"garbage before the last byte", joined(openStream(Bytes(rows.begin(), rows.end() - 1), 6), garbage), false},
        {"a stored stream cut one byte short", Bytes(stored.begin(), stored.end() - 6), false},
    };
    for (const auto& c : cases) {
        const Decoded d = decode(file({header(12, 12, 8, 6), chunk("IDAT", c.stream), chunk("IEND", {})}));
        EXPECT_EQ(d.error, c.kept ? pngOk : pngBroken) << c.what;
        if (c.kept) {
            EXPECT_TRUE(d.pixels == good.pixels) << c.what;
        }
    }
}

// Raw size is height x (1 + row bytes), summed over the seven passes when interlaced, and may
// reach but not pass pngMaxRawImageSize, which the end of the test shows is 16384 x 8192 =
// 134217728. 8191 x 16385 grey is one row over at 134225920.
TEST(PngDecode, HugeDimensionsAreRefusedBeforeAllocating) {
    const struct {
        uint32_t width, height;
        uint8_t depth, colour, interlace;
    } cases[] = {{0x7FFFFFFF, 0x7FFFFFFF, 16, 6, 0}, {0x7FFFFFFF, 1, 1, 0, 0},
                 {0x10000, 0x10000, 8, 0, 0}, {0x7FFFFFFF, 0x7FFFFFFF, 16, 6, 1},
                 {4097, 4096, 16, 6, 1},
                 // height x (1 + row bytes) passes 2^64 and wraps to 127.8 MiB, within the limit
                 {1073753042, 2147461212, 16, 6, 0},
                 // the same through the sum of the seven passes: 127.5 MiB once wrapped
                 {1073757422, 2147452452, 16, 6, 1},
                 {8191, 16385, 8, 0, 0}};
    for (const auto& c : cases) {
        Record r;
        const Bytes bytes = file({header(c.width, c.height, c.depth, c.colour, c.interlace),
                                  chunk("IDAT", compress({0}))});
        ASSERT_EQ(r.attach(bytes), 1);
        uint32_t size = 0;
        EXPECT_FALSE(pngRawImageSize(r.image, &size)) << c.width << "x" << c.height;
        EXPECT_EQ(pngDecodeWith(r.image, pngStandardHeap), 0) << c.width << "x" << c.height;
        EXPECT_EQ(r.image.lastError, pngNoMemory);
    }
    uint32_t size = 0;
    Record largest;
    // 4000 rows of 1 + 32000 bytes make 128004000, under the limit.
    largest.attach(file({header(4000, 4000, 16, 6), chunk("IDAT", compress({0}))}));
    EXPECT_TRUE(pngRawImageSize(largest.image, &size)) << "4000 x 4000 x 64 bits is still accepted";
    Record atTheLimit;  // 16384 rows of 1 + 8191 bytes: the limit exactly
    atTheLimit.attach(file({header(8191, 16384, 8, 0), chunk("IDAT", compress({0}))}));
    ASSERT_TRUE(pngRawImageSize(atTheLimit.image, &size));
    EXPECT_EQ(size, pngMaxRawImageSize);
}

// Passes without pixels add nothing, not even a filter byte. 1 x 1 has only pass 1: 1 + 1 = 2; 2 x
// 1 adds pass 6 and 1 x 2 adds pass 7, 2 more each; 8 x 8 has passes of 1x1, 1x1, 2x1, 2x2, 4x2,
// 4x4 and 8x4 pixels.
TEST(PngDecode, InterlacedSizesCountOnlyPassesWithPixels) {
    const struct {
        uint32_t width, height, size;
    } cases[] = {{1, 1, 2}, {2, 1, 4}, {1, 2, 4}, {8, 8, 2 + 2 + 3 + 6 + 10 + 20 + 36}};
    for (const auto& c : cases) {
        Record r;
        r.attach(file({header(c.width, c.height, 8, 0, 1), chunk("IDAT", compress({0}))}));
        uint32_t size = 0;
        ASSERT_TRUE(pngRawImageSize(r.image, &size));
        EXPECT_EQ(size, c.size) << c.width << "x" << c.height;
    }
    // The whole 1 x 1 interlaced image is one pass-1 scanline: filter 0, grey 77.
    const Decoded onePixel = decode(file({header(1, 1, 8, 0, 1), chunk("IDAT", compress({0, 77}))}));
    ASSERT_TRUE(onePixel.filled);
    EXPECT_EQ(onePixel.pixels[0], 77);
}

// Colour comes out B, G, R (then A), with rows padded to 4 bytes: one RGB pixel is 3 bytes and a
// pad byte, while two RGBA pixels fill 8 bytes with none.
TEST(PngOutputs, LayoutsOfTheCommonFormats) {
    const Decoded rgb = decode(simpleFile(1, 1, 8, 2, {0, 10, 20, 30}));
    ASSERT_TRUE(rgb.filled);
    EXPECT_EQ(rgb.output.bitCount, 24u);
    EXPECT_EQ(rgb.output.stride, 4u);
    EXPECT_TRUE(rgb.pixels == Bytes({30, 20, 10, 0}));
    EXPECT_EQ(rgb.table.entries, 0u);

    const Decoded rgba = decode(simpleFile(2, 1, 8, 6, {0, 10, 20, 30, 40, 50, 60, 70, 0}));
    ASSERT_TRUE(rgba.filled);
    EXPECT_EQ(rgba.output.bitCount, 32u);
    EXPECT_TRUE(rgba.pixels == Bytes({30, 20, 10, 40, 70, 60, 50, 0}));

    // 0x1B 0xC0 unpacks to the 2-bit pixels 0, 1, 2, 3, 3, widened to 4 bits as 0x01 0x23 0x30
    // plus a pad byte; the grey table steps by 85.
    const Decoded grey2 = decode(simpleFile(5, 1, 2, 0, {0, 0x1B, 0xC0}));
    ASSERT_TRUE(grey2.filled);
    EXPECT_EQ(grey2.output.bitCount, 4u);
    EXPECT_TRUE(grey2.pixels == Bytes({0x01, 0x23, 0x30, 0}));
    ASSERT_EQ(grey2.table.entries, 4u);
    EXPECT_EQ(grey2.table.coloursUsed, 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Bytes(grey2.table.quads[i], grey2.table.quads[i] + 4) ==
                    Bytes({uint8_t(85 * i), uint8_t(85 * i), uint8_t(85 * i), 0}));

    // 16-bit grey keeps the high bytes 0x12 and 0xAB as indices into a 256-entry grey table.
    const Decoded grey16 = decode(simpleFile(2, 1, 16, 0, {0, 0x12, 0x34, 0xAB, 0xCD}));
    ASSERT_TRUE(grey16.filled);
    EXPECT_EQ(grey16.output.bitCount, 8u);
    EXPECT_TRUE(grey16.pixels == Bytes({0x12, 0xAB, 0, 0}));
    EXPECT_EQ(grey16.table.entries, 256u);
    EXPECT_EQ(grey16.table.quads[255][0], 255);
}

// Of the codes tried on the RGB file, only 0x0208010C is accepted; on the RGBA file, 0x0608010D
// drops alpha to 24 bits and 0x0608010E keeps 32.
TEST(PngOutputs, FormatCodesMustFitTheImage) {
    const Bytes rgba = simpleFile(1, 1, 8, 6, {0, 1, 2, 3, 4});
    const Bytes rgb = simpleFile(1, 1, 8, 2, {0, 1, 2, 3});
    const struct {
        const Bytes* file;
        uint32_t format;
        uint32_t error;
        uint32_t bitCount;
    } cases[] = {
        {&rgba, 0x0608010D, 0, 24},
        {&rgba, 0x0608010E, 0, 32},
        {&rgb, 0x0208010C, 0, 24},
        {&rgb, 0x0608010D, pngFormatMismatch, 0},
        {&rgb, 0x0210010C, pngFormatMismatch, 0},
        {&rgb, 0x0208000C, pngFormatMismatch, 0},
        {&rgb, 0x0208010F, pngFormatMismatch, 0},
        {&rgb, 0x02080100, pngFormatMismatch, 0},
    };
    for (const auto& c : cases) {
        const Decoded d = decode(*c.file, c.format);
        EXPECT_EQ(d.error, c.error) << std::hex << c.format;
        if (c.error == 0) {
            EXPECT_EQ(d.output.bitCount, c.bitCount) << std::hex << c.format;
        }
    }
    // RGBA 1, 2, 3, 4 becomes 3, 2, 1 and a pad byte of 0.
    EXPECT_TRUE(decode(rgba, 0x0608010D).pixels == Bytes({3, 2, 1, 0}));
}

// 300 entries are cut to 256, with coloursUsed 0 for a full table. Entry 255 holds 255, 256, 257
// as bytes, so 255, 0, 1, stored reversed as 1, 0, 255.
TEST(PngOutputs, PaletteFillsTheWholeTableAndNeverMoreThan256Entries) {
    Bytes palette;
    for (int i = 0; i < 300; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
    const Decoded big = decode(simpleFile(1, 1, 8, 3, {0, 5}, palette));
    ASSERT_TRUE(big.filled);
    EXPECT_EQ(big.table.entries, 256u);
    EXPECT_EQ(big.table.coloursUsed, 0u);
    EXPECT_TRUE(Bytes(big.table.quads[255], big.table.quads[255] + 4) == Bytes({1, 0, 255, 0}));

    // 2-bit palette output is 4 bits with a 16-entry table: 0x1C gives indices 0 and 1, packed as
    // 0x01; entry 1 is the triple 6, 5, 4 reversed, and entries past the 2 given colours are zero.
    const Decoded small = decode(simpleFile(2, 1, 2, 3, {0, 0x1C}, {9, 8, 7, 6, 5, 4}));
    ASSERT_TRUE(small.filled);
    EXPECT_EQ(small.output.bitCount, 4u);
    EXPECT_EQ(small.table.entries, 16u);
    EXPECT_TRUE(small.pixels == Bytes({0x01, 0, 0, 0}));
    EXPECT_TRUE(Bytes(small.table.quads[1], small.table.quads[1] + 4) == Bytes({4, 5, 6, 0}));
    EXPECT_TRUE(Bytes(small.table.quads[2], small.table.quads[2] + 4) == Bytes({0, 0, 0, 0}));
}

// The decode reports no error; the bad filter type only leaves the pixels unfilled.
TEST(PngOutputs, UnknownFilterTypeFailsTheFillAndLeavesTheCode) {
    // The second row of the plain image, and pass 6 of the interlaced one, have filter 5.
    const Bytes scanlines[2] = {{0, 1, 2, 5, 3, 4}, {0, 1, 5, 2, 0, 3, 4}};
    for (uint8_t interlace : {0, 1}) {
        const Decoded d = decode(file({header(2, 2, 8, 0, interlace), chunk("IDAT", compress(scanlines[interlace]))}));
        EXPECT_EQ(d.error, 0u);
        EXPECT_FALSE(d.filled);
    }
}

}  // namespace

// 255 - i % 256 equals 255 x (i + 1) mod 256: i = 8421504 is 0x808080, giving 127, and the last
// pixel, 8999999 with remainder 63, gives 192.
TEST(PngOutputs, SubFilterOverAVeryLongRowWrapsEveryByte) {
    // 9 million grey bytes of 255 after a Sub filter byte: pixel i is 255 * (i + 1) modulo
    // 256, and the running left byte must wrap as it goes instead of growing past 2^31.
    constexpr uint32_t width = 9000000;
    Bytes row(1 + size_t{width}, 255);
    row[0] = 1;
    const Decoded d = decode(simpleFile(width, 1, 8, 0, row));
    ASSERT_TRUE(d.filled);
    for (uint32_t i : {0u, 1u, 255u, 256u, 8421504u, width - 1})
        EXPECT_EQ(d.pixels[i], static_cast<uint8_t>(255 - i % 256)) << i;
}
