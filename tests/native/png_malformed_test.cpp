// Broken files: the damaged images of the PNG suite's "x" series, rebuilt from good ones, and a
// sweep that flips every byte and every bit of small files and cuts them byte by byte. Each
// must end in a known code and never touch memory it does not own (run under ASan and UBSan).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/native/png_test_files.h"

namespace {

using namespace pngtest;

constexpr size_t colourTypeAt = 25;  // signature 8, IHDR length and type 8, width and height 8
constexpr size_t bitDepthAt = 24;

Bytes suiteFile(const char* name) { return readFile(suitePath(name)); }

Bytes replaced(Bytes bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Every 0x0A preceded by 0x0D, as a text-mode transfer would leave it; or every 0x0D 0x0A
// turned into 0x0A.
Bytes withCarriageReturns(const Bytes& bytes) {
    Bytes out;
    for (uint8_t b : bytes) {
        if (b == 0x0A) out.push_back(0x0D);
        out.push_back(b);
    }
    return out;
}

Bytes withoutCarriageReturns(const Bytes& bytes) {
    Bytes out;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A)) out.push_back(bytes[i]);
    return out;
}

// The file without its chunks of one type.
Bytes withoutChunks(const Bytes& bytes, const char* type) {
    Bytes out(bytes.begin(), bytes.begin() + 8);
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t length = size_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        const size_t end = std::min(bytes.size(), at + 12 + length);
        if (!std::equal(type, type + 4, bytes.begin() + at + 4)) out.insert(out.end(), bytes.begin() + at, bytes.begin() + end);
        at = end;
    }
    return out;
}

// The byte just before the first chunk of a type: the last byte of the previous chunk's CRC.
size_t crcBefore(const Bytes& bytes, const char* type) {
    return std::search(bytes.begin(), bytes.end(), type, type + 4) - bytes.begin() - 5;
}

TEST(PngSuiteBroken, DamagedFilesFailWithTheirCodes) {
    const Bytes g01 = suiteFile("basn0g01.png");
    const Bytes g04 = suiteFile("basn0g04.png");
    const Bytes g08 = suiteFile("basn0g08.png");
    const Bytes c08 = suiteFile("basn2c08.png");
    const Bytes idatCrc = replaced(g01, crcBefore(g01, "IEND"), g01[crcBefore(g01, "IEND")] ^ 1);
    const Bytes headerCrc = replaced(g08, crcBefore(g08, "IDAT"), g08[crcBefore(g08, "IDAT")] ^ 1);
    const struct {
        const char* name;
        Bytes bytes;
        uint32_t error;
    } cases[] = {
        {"xs1n0g01 signature byte 1 with its top bit clear", replaced(g01, 0, 0x09), pngBroken},
        {"xs2n0g01 signature byte 2 with bit 0 set", replaced(g01, 1, 'Q'), pngBroken},
        {"xs4n0g01 signature byte 4 in lower case", replaced(g01, 3, 'g'), pngBroken},
        {"xs7n0g01 signature byte 7 a blank", replaced(g01, 6, ' '), pngBroken},
        {"xcrn0g04 carriage returns added", withCarriageReturns(g04), pngBroken},
        {"xlfn0g04 carriage returns removed", withoutCarriageReturns(g04), pngBroken},
        {"xc1n0g08 colour type 1", replaced(g08, colourTypeAt, 1), pngUnsupported},
        {"xc9n2c08 colour type 9", replaced(c08, colourTypeAt, 9), pngUnsupported},
        {"xd0n2c08 bit depth 0", replaced(c08, bitDepthAt, 0), pngUnsupported},
        {"xd3n2c08 bit depth 3", replaced(c08, bitDepthAt, 3), pngUnsupported},
        {"xd9n2c08 bit depth 99", replaced(c08, bitDepthAt, 99), pngUnsupported},
        {"xdtn0g01 no IDAT chunk", withoutChunks(g01, "IDAT"), pngBroken},
        // CRCs are not verified: these two decode.
        {"xhdn0g08 wrong IHDR CRC", headerCrc, pngOk},
        {"xcsn0g01 wrong IDAT CRC", idatCrc, pngOk},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.bytes, g01) << c.name;
        const Decoded d = decode(c.bytes);
        EXPECT_EQ(d.error, c.error) << c.name;
        EXPECT_EQ(d.filled, c.error == pngOk) << c.name;
    }
}

// Decodes to the end and checks that whatever happened is one of the decoder's outcomes.
void expectCleanOutcome(const Bytes& bytes, const char* what, size_t at) {
    static const std::set<uint32_t> known = {pngOk, pngNoMemory, pngBroken, pngUnsupported};
    const Decoded d = decode(bytes, pngDefaultFormat, 1 << 20);
    EXPECT_TRUE(known.count(d.error)) << what << " at " << at << ": " << std::hex << d.error;
    if (d.error == pngOk && d.filled) {
        EXPECT_EQ(d.pixels.size(), size_t{d.output.stride} * d.height);
    }
}

void sweep(const Bytes& good) {
    ASSERT_TRUE(decode(good).filled);
    for (size_t at = 0; at < good.size(); ++at) {
        Bytes bytes = good;
        for (uint8_t value : {uint8_t(good[at] ^ 0xFF), uint8_t(0), uint8_t(0xFF)}) {
            bytes[at] = value;
            expectCleanOutcome(bytes, "byte", at);
        }
        for (int bit = 0; bit < 8; ++bit) {
            bytes[at] = static_cast<uint8_t>(good[at] ^ (1 << bit));
            expectCleanOutcome(bytes, "bit", at);
        }
        expectCleanOutcome(Bytes(good.begin(), good.begin() + at), "cut", at);
    }
}

TEST(PngSweep, EveryByteAndBitFlippedAndEveryCut) {
    for (const char* name : {"basn0g04.png", "ibasn3p04.png", "ibasn2c08.png", "basn4a08.png"}) {
        SCOPED_TRACE(name);
        sweep(suiteFile(name));
    }
}

TEST(PngSweep, DynamicCodesOverSeveralImageChunks) {
    Bytes rows;
    for (int y = 0; y < 12; ++y) {
        rows.push_back(static_cast<uint8_t>(y % 5));
        for (int x = 0; x < 12 * 4; ++x) rows.push_back(static_cast<uint8_t>((x * 7 + y * 13) ^ (x >> 2)));
    }
    const Bytes data = compress(rows, 9);
    const size_t third = data.size() / 3;
    sweep(file({header(12, 12, 8, 6, 0), chunk("IDAT", Bytes(data.begin(), data.begin() + third)),
                chunk("IDAT", Bytes(data.begin() + third, data.begin() + 2 * third)),
                chunk("IDAT", Bytes(data.begin() + 2 * third, data.end())), chunk("IEND", {})}));
}

}  // namespace
