// The inflater against zlib's compressor (every level and strategy, the input in pieces of any
// size) and against hand-made broken streams, one per failure.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/media/inflate.h"
#include "tests/native/zlib_streams.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes zlibCompress(const Bytes& data, int level, int strategy) {
    return zlibtest::deflated(data, level, strategy, Z_FINISH);
}

// Hands the stream out in pieces of `pieceSize` bytes, with an empty piece after each.
struct Pieces {
    const Bytes* stream;
    size_t pieceSize;
    size_t position = 0;
    bool emptyNext = false;

    static bool next(void* context, const uint8_t** data, size_t* size) {
        Pieces& p = *static_cast<Pieces*>(context);
        if (p.position >= p.stream->size()) return false;
        *data = p.stream->data() + p.position;
        *size = p.emptyNext ? 0 : std::min(p.pieceSize, p.stream->size() - p.position);
        p.position += *size;
        p.emptyNext = !p.emptyNext;
        return true;
    }
};

struct Outcome {
    InflateResult result;
    Bytes data;
};

Outcome inflateInPieces(const Bytes& stream, size_t outSize, size_t pieceSize) {
    Pieces pieces{&stream, pieceSize};
    Outcome outcome{inflateDone, Bytes(outSize)};
    size_t produced = 0;
    outcome.result = inflateZlib(InflateSource{Pieces::next, &pieces}, outcome.data.data(), outSize, &produced);
    outcome.data.resize(produced);
    return outcome;
}

Outcome inflateWhole(const Bytes& stream, size_t outSize) {
    InflateBuffer buffer{stream.data(), stream.size(), false};
    Outcome outcome{inflateDone, Bytes(outSize)};
    size_t produced = 0;
    outcome.result = inflateZlib(inflateSourceOf(buffer), outcome.data.data(), outSize, &produced);
    outcome.data.resize(produced);
    return outcome;
}

// Text-like data with long and short repeats, runs, and stretches of noise.
Bytes sampleData(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data;
    const std::string words[] = {"quiz ", "image ", "question ", "r\xE9ponse ", "BRAVO ", "\n"};
    while (data.size() < size) {
        switch (random() % 4) {
        case 0: {
            const std::string& w = words[random() % 6];
            data.insert(data.end(), w.begin(), w.end());
            break;
        }
        case 1: data.insert(data.end(), random() % 300, static_cast<uint8_t>(random())); break;
        case 2:
            for (unsigned i = random() % 64; i > 0; --i) data.push_back(static_cast<uint8_t>(random()));
            break;
        default:
            if (data.size() > 40000) {
                const size_t from = data.size() - 1 - random() % 32768;
                const size_t length = random() % 400;
                for (size_t i = 0; i < length; ++i) data.push_back(data[from + i]);
            }
        }
    }
    data.resize(size);
    return data;
}

// The fast loop has two builds, one for processors with BMI2 chosen at run time; these run
// through each of them (the plain one too, whatever this processor has).
class InflateFastLoop : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { inflateAllowBmi2(GetParam()); }
    void TearDown() override { inflateAllowBmi2(true); }
};
INSTANTIATE_TEST_SUITE_P(EachBuild, InflateFastLoop, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Bmi2" : "Plain");
                         });

// 16-bit samples as a picture's rows hold them: high bytes of a few values, low bytes of any.
// Their literal codes are short and long in turn, which makes the inflater take its larger
// root for the blocks that hold them.
Bytes sixteenBitSamples(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data;
    for (size_t i = 0; i < count; ++i) {
        data.push_back(static_cast<uint8_t>(0x7F + random() % 3));
        data.push_back(static_cast<uint8_t>(random()));
    }
    return data;
}

TEST_P(InflateFastLoop, ZlibStreamsOfEveryLevelAndStrategyComeBackWhole) {
    Bytes data = sampleData(300000, 7);
    const Bytes samples = sixteenBitSamples(60000, 8);
    data.insert(data.begin() + 100000, samples.begin(), samples.end());
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED}) {
        for (int level : {0, 1, 6, 9}) {
            const Bytes stream = zlibCompress(data, level, strategy);
            const Outcome outcome = inflateWhole(stream, data.size());
            EXPECT_EQ(outcome.result, inflateDone) << level << "/" << strategy;
            EXPECT_TRUE(outcome.data == data) << level << "/" << strategy;
        }
    }
}

// Runs of every short period, as rows of pixels give them, up to the longest match: copies
// that repeat a pattern of 1 to 7 bytes, or overlap their own output by less than a word. The
// output is sized exactly, so copies near its end must not run past it.
TEST_P(InflateFastLoop, RepeatsOfEveryShortPeriodComeBackWhole) {
    std::mt19937 random(9);
    Bytes data;
    for (int round = 0; round < 40; ++round) {
        for (size_t period = 1; period <= 17; ++period) {
            const size_t start = data.size();
            for (size_t i = 0; i < period; ++i) data.push_back(static_cast<uint8_t>(random()));
            const size_t length = 3 + random() % 300;
            for (size_t i = 0; i < length; ++i) data.push_back(data[start + i]);
        }
    }
    for (int level : {1, 9}) {
        const Bytes stream = zlibCompress(data, level, Z_DEFAULT_STRATEGY);
        const Outcome outcome = inflateWhole(stream, data.size());
        EXPECT_EQ(outcome.result, inflateDone) << level;
        EXPECT_TRUE(outcome.data == data) << level;
        EXPECT_EQ(inflateWhole(stream, data.size() - 1).result, inflateOutputFull) << level;
    }
}

TEST(Inflate, PiecesOfAnySizeGiveTheSameData) {
    const Bytes data = sampleData(70000, 3);
    for (int level : {0, 9}) {
        const Bytes stream = zlibCompress(data, level, Z_DEFAULT_STRATEGY);
        for (size_t pieceSize : {1, 2, 7, 8, 9, 1000}) {
            const Outcome outcome = inflateInPieces(stream, data.size(), pieceSize);
            EXPECT_EQ(outcome.result, inflateDone) << level << "/" << pieceSize;
            EXPECT_TRUE(outcome.data == data) << level << "/" << pieceSize;
        }
    }
}

TEST(Inflate, ShortAndEmptyDataAndMissingTrailer) {
    for (size_t size : {0, 1, 2, 257, 258, 259}) {
        const Bytes data = sampleData(size, 11);
        Bytes stream = zlibCompress(data, 9, Z_DEFAULT_STRATEGY);
        const Outcome outcome = inflateWhole(stream, size + 100);
        EXPECT_EQ(outcome.result, inflateDone) << size;
        EXPECT_TRUE(outcome.data == data) << size;
        stream.resize(stream.size() - 4);  // no Adler-32: still complete
        EXPECT_EQ(inflateWhole(stream, size).result, inflateDone) << size;
    }
}

// Writes DEFLATE bits: values first bit lowest, Huffman codes first bit highest.
struct BitWriter {
    Bytes bytes{0x78, 0x01};
    unsigned used = 8;

    BitWriter& bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            if (used == 8) bytes.push_back(0), used = 0;
            bytes.back() |= static_cast<uint8_t>(((value >> i) & 1) << used++);
        }
        return *this;
    }
    BitWriter& code(uint32_t value, unsigned count) {
        for (unsigned i = count; i > 0; --i) bits((value >> (i - 1)) & 1, 1);
        return *this;
    }
    // Symbols of the fixed literal/length code.
    BitWriter& fixed(unsigned symbol) {
        if (symbol < 144) return code(0x30 + symbol, 8);
        if (symbol < 256) return code(0x190 + symbol - 144, 9);
        if (symbol < 280) return code(symbol - 256, 7);
        return code(0xC0 + symbol - 280, 8);
    }
};

Bytes withHeader(const Bytes& body) {
    Bytes stream{0x78, 0x01};
    stream.insert(stream.end(), body.begin(), body.end());
    return stream;
}

TEST(Inflate, BrokenStreamsFailWithTheirOwnCode) {
    // A dynamic header whose 19 code-length codes all have 1 bit: over-subscribed.
    BitWriter oversubscribed;
    oversubscribed.bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(15, 4);
    for (int i = 0; i < 19; ++i) oversubscribed.bits(1, 3);
    // Code-length code: symbols 0 and 16 of 1 bit each; first symbol 16 repeats nothing.
    BitWriter repeatFirst;
    repeatFirst.bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(0, 4).bits(1, 3).bits(0, 3).bits(0, 3).bits(1, 3);
    repeatFirst.code(1, 1);
    // Literal/length code with 287 symbols.
    BitWriter tooManyLengths;
    tooManyLengths.bits(1, 1).bits(2, 2).bits(30, 5).bits(0, 5).bits(0, 4);

    const struct {
        const char* what;
        Bytes stream;
        size_t outSize;
        InflateResult expected;
    } cases[] = {
        {"empty", {}, 10, inflateTruncated},
        {"header only", {0x78, 0x9C}, 10, inflateTruncated},
        {"method 9", {0x79, 0x9C, 0x03, 0x00}, 10, inflateBadHeader},
        {"window of 64 kB", {0x88, 0x9C, 0x03, 0x00}, 10, inflateBadHeader},
        {"preset dictionary", {0x78, 0xBB, 0, 0, 0, 0, 0x03, 0x00}, 10, inflatePresetDictionary},
        {"stored length and complement differ", withHeader({0x01, 0x05, 0x00, 0x00, 0x00}), 10, inflateBadStoredLength},
        {"stored block cut short", withHeader({0x01, 0x05, 0x00, 0xFA, 0xFF, 'a', 'b'}), 10, inflateTruncated},
        {"stored block larger than the output", withHeader({0x01, 0x05, 0x00, 0xFA, 0xFF, 1, 2, 3, 4, 5}), 4, inflateOutputFull},
        {"block type 3", withHeader({0x07, 0x00}), 10, inflateBadBlockType},
        {"no final block", withHeader({0x00, 0x00, 0x00, 0xFF, 0xFF}), 10, inflateTruncated},
        {"match before the start", BitWriter().bits(1, 1).bits(1, 2).fixed('a').fixed(257).code(1, 5).fixed(256).bytes, 10, inflateDistanceTooFar},
        {"length symbol 286", BitWriter().bits(1, 1).bits(1, 2).fixed(286).fixed(256).bytes, 10, inflateBadSymbol},
        {"distance symbol 30", BitWriter().bits(1, 1).bits(1, 2).fixed('a').fixed(257).code(30, 5).fixed(256).bytes, 10, inflateBadSymbol},
        {"literals beyond the output", BitWriter().bits(1, 1).bits(1, 2).fixed('a').fixed('b').fixed(256).bytes, 1, inflateOutputFull},
        {"match beyond the output", BitWriter().bits(1, 1).bits(1, 2).fixed('a').fixed(258).code(0, 5).fixed(256).bytes, 3, inflateOutputFull},
        {"over-subscribed code lengths", oversubscribed.bits(0, 16).bytes, 10, inflateBadCodeLengths},
        {"repeat with nothing before it", repeatFirst.bits(0, 16).bytes, 10, inflateBadRepeat},
        {"287 literal/length codes", tooManyLengths.bits(0, 32).bytes, 10, inflateBadCodeLengths},
    };
    for (const auto& c : cases) EXPECT_EQ(inflateWhole(c.stream, c.outSize).result, c.expected) << c.what;
}

TEST(Inflate, NearMatchesAndLongRunsAreCopiedByteByByte) {
    // 'a', then a 258-byte match at distance 1, then "bc" and matches at distances 2 and 3.
    BitWriter writer;
    writer.bits(1, 1).bits(1, 2).fixed('a').fixed(285).code(0, 5);
    writer.fixed('b').fixed('c').fixed(260).code(1, 5).fixed(259).code(2, 5).fixed(256);
    const Outcome outcome = inflateWhole(writer.bytes, 300);
    ASSERT_EQ(outcome.result, inflateDone);
    std::string expected(259, 'a');
    expected += "bcbcbcbc" "cbccb";
    EXPECT_EQ(std::string(outcome.data.begin(), outcome.data.end()), expected);
}

// What zlib's own inflate gives from a stream that may end early: every byte it can decode.
Bytes zlibPrefix(const Bytes& stream, size_t outSize) {
    z_stream z = {};
    inflateInit(&z);
    Bytes out(outSize);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_SYNC_FLUSH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// A cut stream fails, and the bytes it did give are only those its own bits stand for (a
// caller may keep them): never more than zlib decodes from the same cut.
TEST(Inflate, EveryTruncationOfAStreamFailsCleanly) {
    const Bytes data = sampleData(5000, 5);
    for (int level : {0, 6}) {
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
            const Bytes stream = zlibCompress(data, level, strategy);
            for (size_t cut = 0; cut + 4 < stream.size(); ++cut) {
                const Bytes shorter(stream.begin(), stream.begin() + cut);
                const Outcome outcome = inflateWhole(shorter, data.size());
                EXPECT_EQ(outcome.result, inflateTruncated) << level << "/" << strategy << " cut " << cut;
                const Bytes theirs = zlibPrefix(shorter, data.size());
                ASSERT_LE(outcome.data.size(), theirs.size()) << level << "/" << strategy << " cut " << cut;
                EXPECT_TRUE(std::equal(outcome.data.begin(), outcome.data.end(), theirs.begin()));
            }
        }
    }
}

// A stream that holds more than the output can take fills it with its first bytes.
TEST(Inflate, AFullOutputKeepsTheBytesThatFit) {
    const struct {
        const char* what;
        Bytes stream;
        std::string kept;
    } cases[] = {
        {"stored block", withHeader({0x01, 0x05, 0x00, 0xFA, 0xFF, 'a', 'b', 'c', 'd', 'e'}), "abcd"},
        {"literals", BitWriter().bits(1, 1).bits(1, 2).fixed('a').fixed('b').fixed(256).bytes, "a"},
        {"match", BitWriter().bits(1, 1).bits(1, 2).fixed('a').fixed('b').fixed(258).code(1, 5).fixed(256).bytes, "ababa"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = inflateWhole(c.stream, c.kept.size());
        EXPECT_EQ(outcome.result, inflateOutputFull) << c.what;
        EXPECT_EQ(std::string(outcome.data.begin(), outcome.data.end()), c.kept) << c.what;
    }
    const Bytes data = sampleData(300000, 8);
    for (int level : {0, 1, 9}) {
        const Outcome outcome = inflateWhole(zlibCompress(data, level, Z_DEFAULT_STRATEGY), 200001);
        EXPECT_EQ(outcome.result, inflateOutputFull) << level;
        EXPECT_TRUE(std::equal(outcome.data.begin(), outcome.data.end(), data.begin())) << level;
        EXPECT_EQ(outcome.data.size(), 200001u) << level;
    }
}

}  // namespace
