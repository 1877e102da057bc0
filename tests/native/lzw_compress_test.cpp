/*
 * Checks lzwCompress three ways: on exact streams for short inputs, on empty input, and by round
 * trips through the player's expandBlock over many sizes and kinds of data. Each packed stream
 * first goes through checkStream, which reads the codes back with the player's widths and
 * numbering and reports framing faults. Only then does expand decode the stream for comparison.
 * The last tests cover long input: how often the stream widens and clears, and the size limit,
 * where 120,000 bytes pass and 120,001 are refused.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/quiz/expand_block.h"
#include "tests/native/lzw_test_stream.h"
#include "pack/lib/lzw_compress.h"

namespace {

using lzwtest::Clear;
using lzwtest::End;
using lzwtest::Widen;

struct Expanded {
    int32_t result;
    std::vector<uint8_t> data;
};

// Keeps the expander's output without its last two bytes, so that data compares directly with the
// original input; the buffer is freed after the copy.
Expanded expand(const std::vector<uint8_t>& input) {
    uint8_t* output = nullptr;
    uint32_t outputLength = 0;
    Expanded e{expandBlock(input.data(), static_cast<uint32_t>(input.size()), &output, &outputLength), {}};
    if (output) e.data.assign(output, output + outputLength - 2);
    freeExpandedBlock(output);
    return e;
}

// Reads a stream back as its codes, checking the framing rules the player relies on.
struct StreamCheck {
    int widens = 0;
    int clears = 0;
    uint32_t highestPlayerCode = 0;  // the highest code at which the player stores an entry
    std::string fault;
};

// Bits are read most significant first, and bytes.at throws if the stream ends before an End code,
// which fails the test. The first code stores no entry, so it is read and dropped. Each later
// ordinary code stores one at nextFree, which starts at 259, just past End, Widen and Clear.
StreamCheck checkStream(const std::vector<uint8_t>& bytes) {
    StreamCheck check;
    size_t bit = 0;
    auto read = [&](uint32_t width) {
        uint32_t value = 0;
        for (uint32_t i = 0; i < width; ++i, ++bit)
            value = value << 1 | ((bytes.at(bit / 8) >> (7 - bit % 8)) & 1);
        return value;
    };
    uint32_t width = 9;
    uint32_t nextFree = 259;
    bool widened = false;
    read(9);
    for (;;) {
        uint32_t code = read(width);
        if (code == End) break;
        if (code == Widen) {
            ++check.widens;
            widened = true;
            ++width;
            continue;
        }
        // After a widen to 10 bits, a code below 512 has its top bit clear and would have fitted
        // in 9, so the widen came early.
        if (widened && code >> (width - 1) == 0) check.fault = "a widen code came before it was needed";
        widened = false;
        if (code == Clear) {
            ++check.clears;
            width = 9;
            nextFree = 259;
            continue;
        }
        // A code equal to nextFree is allowed: it names the entry this very code makes, as 261
        // does in the ABABABA stream.
        if (code > nextFree) check.fault = "a code above the next free code";
        check.highestPlayerCode = std::max(check.highestPlayerCode, nextFree++);
    }
    // The bits used, rounded up to whole bytes, must equal the stream's length, and the bits left
    // over in the last byte must be zero.
    if ((bit + 7) / 8 != bytes.size()) check.fault = "bytes after the end code";
    for (; bit % 8 != 0; ++bit)
        if ((bytes[bit / 8] >> (7 - bit % 8)) & 1) check.fault = "padding bits not zero";
    return check;
}

TEST(LzwCompress, WritesTheClassicCodesAtNineBits) {
    // A, B, then AB (259) and ABA (261, the code the player has not made yet).
    EXPECT_EQ(lzwCompress(std::string("ABABABA")), lzwtest::stream({{'A'}, {'B'}, {259}, {261}, {End}}));
    // 'A' is 65, or 001000001 in 9 bits, and End is 100000000; those 18 bits, padded, give
    // 00100000 11000000 00000000.
    EXPECT_EQ(lzwCompress(std::string("A")), (std::vector<uint8_t>{0x20, 0xC0, 0x00}));
}

TEST(LzwCompress, EmptyInputGivesAnEmptyStream) {
    EXPECT_TRUE(lzwCompress(nullptr, 0).empty());
    EXPECT_TRUE(lzwCompress(std::string()).empty());
    EXPECT_EQ(expand(lzwCompress(std::string())).result, kExpandNoFirstCode);
}

std::vector<uint8_t> randomBytes(size_t size, int alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(pick(rng));
    return data;
}

// Quiz-like text: Windows-1252 words, field separators and CR LF lines.
std::vector<uint8_t> quizText(size_t size, unsigned seed) {
    // The literal is split before the final e because, written together, the e would be read as
    // one more hex digit of the escape.
    static const char* const words[] = {"Quel",    "est",   "le",       "nom",  "de",     "la",      "capitale",
                                        "du",      "Br\xE9sil", "fleuve", "\xE9t\xE9", "ch\xE2teau", "|",
                                        "Bras\xEDlia", "Loire", "\r\n",  "pr\xE9sident", "ann\xE9" "e", "1789"};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::string text;
    while (text.size() < size) text.append(words[pick(rng)]).push_back(' ');
    text.resize(size);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(LzwCompress, RoundTripsThroughTheExpander) {
    struct Case {
        const char* kind;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    // The sizes sit on either side of 256 and 512 bytes, and each seed is the size, so every case
    // repeats exactly.
    for (size_t size : {1, 2, 3, 4, 255, 256, 257, 511, 512, 4096, 20000, 36000})
        cases.push_back({"random bytes", randomBytes(size, 256, static_cast<unsigned>(size))});
    for (size_t size : {1, 2, 100, 5000, 60000, 119999, 120000})
        cases.push_back({"quiz text", quizText(size, static_cast<unsigned>(size))});
    for (size_t size : {50000, 120000}) cases.push_back({"four letters", randomBytes(size, 4, 7)});
    cases.push_back({"one byte repeated", std::vector<uint8_t>(120000, 'A')});
    // An alphabet of one gives 256 zero bytes, which the next line overwrites with the values 0 to
    // 255 in order.
    cases.push_back({"every byte value", randomBytes(256, 1, 0)});
    for (int i = 0; i < 256; ++i) cases.back().data[static_cast<size_t>(i)] = static_cast<uint8_t>(i);

    for (const Case& c : cases) {
        std::vector<uint8_t> packed = lzwCompress(c.data);
        ASSERT_LE(packed.size(), kExpandMaxInputLength) << c.kind << " " << c.data.size();
        StreamCheck check = checkStream(packed);
        EXPECT_EQ(check.fault, "") << c.kind << " " << c.data.size();
        EXPECT_LE(check.highestPlayerCode, 4094u) << c.kind << " " << c.data.size();
        Expanded e = expand(packed);
        EXPECT_EQ(e.result, kExpandOk) << c.kind << " " << c.data.size();
        EXPECT_TRUE(e.data == c.data) << c.kind << " " << c.data.size();
    }
}

TEST(LzwCompress, LongInputsWidenToTwelveBitsAndClear) {
    StreamCheck check = checkStream(lzwCompress(randomBytes(36000, 256, 1)));
    EXPECT_GE(check.widens, 3 * check.clears);  // 9 to 12 bits in every full round of the dictionary
    EXPECT_GE(check.clears, 8);
}

TEST(LzwCompress, OneByteMoreThanThePlayerHoldsIsRefusedByIt) {
    std::vector<uint8_t> data = quizText(120001, 3);
    EXPECT_EQ(expand(lzwCompress(data)).result, kExpandBadStream);
}

}  // namespace
