/*
 * Drives expandBlock through code streams built by the lzwtest writer and through raw byte inputs,
 * and checks its result code, the buffer it hands back and the bytes in that buffer. Every call
 * goes through expand, which reads the output pointer and length after the call, copies all but
 * the last two bytes out as text, and then passes the buffer to freeExpandedBlock. The tables
 * cover plain bytes, entry reuse, clear and widen codes, input cut mid-code, a full dictionary,
 * wide codes, and the caps on output and input size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/quiz/expand_block.h"
#include "tests/native/lzw_test_stream.h"

namespace {

using lzwtest::Clear;
using lzwtest::Code;
using lzwtest::End;
using lzwtest::stream;
using lzwtest::Widen;

struct Expanded {
    int32_t result;
    bool handedBack;
    uint32_t reportedLength;
    std::string text;
};

Expanded expand(const std::vector<uint8_t>& input, uint32_t length) {
    uint8_t* output = nullptr;
    uint32_t outputLength = 0;
    // The members of a braced list are evaluated left to right, so output and outputLength are
    // read only after expandBlock has set them.
    Expanded e{expandBlock(input.data(), length, &output, &outputLength), output != nullptr, outputLength, {}};
    // The reported length counts two bytes beyond those produced (ten digits report 12), so text
    // keeps outputLength - 2 bytes; a length under 2 leaves text empty.
    if (output && outputLength >= 2) e.text.assign(reinterpret_cast<char*>(output), outputLength - 2);
    freeExpandedBlock(output);
    return e;
}

Expanded expand(const std::vector<uint8_t>& input) { return expand(input, static_cast<uint32_t>(input.size())); }

std::vector<Code> repeat(Code code, int count) { return std::vector<Code>(static_cast<size_t>(count), code); }

// Concatenates the parts in order, so join({a, b}) is the codes of a followed by those of b.
std::vector<Code> join(std::vector<std::vector<Code>> parts) {
    std::vector<Code> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct StreamCase {
    const char* name;
    std::vector<Code> codes;
    int32_t result;
    std::string text;  // what is handed back: the produced bytes
};

TEST(ExpandBlock, HandMadeStreams) {
    const StreamCase cases[] = {
        {"first code then end", {{'A'}, {End}}, kExpandOk, "A"},
        {"first code keeps only its low 8 bits", {{0x100 | 'z'}, {End}}, kExpandOk, "z"},
        {"plain bytes", {{'A'}, {'B'}, {'C'}, {End}}, kExpandOk, "ABC"},
        {"entry reused", {{'A'}, {'B'}, {259}, {End}}, kExpandOk, "ABAB"},
        {"code equal to the next free code is P plus its first byte", {{'A'}, {'B'}, {260}, {End}}, kExpandOk,
         "ABBB"},
        {"the classic run", {{'A'}, {'B'}, {259}, {261}, {End}}, kExpandOk, "ABABABA"},
        {"clear then 259 is P plus the first byte of P", {{'A'}, {'B'}, {'C'}, {Clear}, {259}, {End}}, kExpandOk,
         "ABCCC"},
        {"an entry made after a clear", {{'A'}, {'B'}, {Clear}, {'C'}, {259}, {End}}, kExpandOk, "ABCBC"},
        {"two widens make 11-bit codes, clear goes back to 9",
         {{'A'}, {Widen, 9}, {Widen, 10}, {'B', 11}, {259, 11}, {Clear, 11}, {'D'}, {End}}, kExpandOk, "ABABD"},
        {"end code in a wide stream", {{'A'}, {Widen}, {End, 10}}, kExpandOk, "A"},
        {"code above the next free code", {{'A'}, {'B'}, {261}, {End}}, kExpandBadStream, "A"},
        {"entry code from before a clear", {{'A'}, {'B'}, {'C'}, {Clear}, {260}, {End}}, kExpandBadStream, "AB"},
        {"no end code", {{'A'}, {'B'}, {'C'}}, kExpandBadStream, "AB"},
    };
    // Failing cases still expect a buffer back. In each failing case of this table, the expected
    // text lacks the bytes of the last data code before the failure: A B C with no end code gives
    // AB.
    for (const StreamCase& c : cases) {
        Expanded e = expand(stream(c.codes));
        EXPECT_EQ(e.result, c.result) << c.name;
        EXPECT_TRUE(e.handedBack) << c.name;
        EXPECT_EQ(e.text, c.text) << c.name;
    }
}

TEST(ExpandBlock, ReportedLengthIsProducedPlusTwo) {
    Expanded e = expand(stream({{'0'}, {'1'}, {'2'}, {'3'}, {'4'}, {'5'}, {'6'}, {'7'}, {'8'}, {'9'}, {End}}));
    EXPECT_EQ(e.result, kExpandOk);
    EXPECT_EQ(e.text, "0123456789");
    EXPECT_EQ(e.reportedLength, 12u);
}

TEST(ExpandBlock, ShortInputs) {
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
        int32_t result;
        std::string text;
    };
    // Three 9-bit codes take 27 bits, so ab is 4 bytes. Keeping 2 bytes cuts the second code, and
    // keeping 3 cuts the end code.
    std::vector<uint8_t> ab = stream({{'A'}, {'B'}, {End}});
    const Case cases[] = {
        {"empty", {}, kExpandNoFirstCode, ""},
        {"8 bits", {0x20}, kExpandNoFirstCode, ""},
        {"ends inside the second code", std::vector<uint8_t>(ab.begin(), ab.begin() + 2), kExpandBadStream, ""},
        {"ends inside the end code", std::vector<uint8_t>(ab.begin(), ab.begin() + 3), kExpandBadStream, "A"},
    };
    for (const Case& c : cases) {
        Expanded e = expand(c.input);
        EXPECT_EQ(e.result, c.result) << c.name;
        EXPECT_TRUE(e.handedBack) << c.name;
        EXPECT_EQ(e.text, c.text) << c.name;
        // Even when no first code can be read, the reported length is the produced count plus two.
        EXPECT_EQ(e.reportedLength, c.text.size() + 2) << c.name;
    }
}

// A read that runs out of input keeps the bits it has: when those read 256, the data is complete.
TEST(ExpandBlock, CutCodeWhoseBitsReadAsEndFinishesTheData) {
    // 39 bits of codes leave one bit in the fifth byte; the 12-bit code then stops after 9 bits.
    std::vector<Code> head = {{'A'}, {Widen}, {Widen, 10}, {Widen, 11}};
    auto endsAfter = [&](uint32_t nineBits) { return lzwtest::StreamWriter().put(head).put(nineBits, 9).bytes(); };
    // The 39 bits of head plus 9 make exactly 48, so no padding bits follow the cut code.
    ASSERT_EQ(endsAfter(End).size(), 6u);
    EXPECT_EQ(expand(endsAfter(End)).result, kExpandOk);
    EXPECT_EQ(expand(endsAfter(End)).text, "A");
    // Any other value in those 9 bits is refused.
    EXPECT_EQ(expand(endsAfter(End + 1)).result, kExpandBadStream);
}

TEST(ExpandBlock, StreamsOutsideTheFormatAreRefused) {
    // Code 65 over and over adds one entry each time: 3837 of them fill codes 259 to 4095.
    std::vector<Code> fullDictionary = join({{{'A'}}, repeat({'A'}, 3837)});
    // Each code equal to the next free code is one byte longer than the last.
    std::vector<Code> growing = {{'A'}};
    // The width grows by one each time the code no longer fits in it, so code 512 is the first to
    // need a widen, to 10 bits.
    uint32_t width = 9;
    for (uint32_t code = 259; code < 259 + 600; ++code) {
        if (code >> width) growing.push_back({Widen, width++});
        growing.push_back({code, width});
    }
    struct Case {
        const char* name;
        std::vector<Code> codes;
        int32_t result;
        size_t produced;
    };
    std::vector<Code> width32 = {{'A'}};
    for (uint32_t w = 9; w < 32; ++w) width32.push_back({Widen, w});
    std::vector<Code> width33 = width32;
    width33.push_back({Widen, 32});
    // In the size case, 119805 is the A plus codes 259 to 746, which give 2 to 489 bytes each;
    // code 747 would add 490 and pass 120000. Single A codes that fill the dictionary give 3838
    // bytes, and one more A, which would need code 4096, is refused.
    const Case refused[] = {
        {"dictionary full, then end", join({fullDictionary, {{End}}}), kExpandOk, 3838},
        {"dictionary full, then clear", join({fullDictionary, {{Clear}, {'B'}, {End}}}), kExpandOk, 3839},
        {"a string stored at code 4096", join({fullDictionary, {{'A'}, {End}}}), kExpandBadStream, 3837},
        {"width 32 is readable", join({width32, {{'B', 32}, {End, 32}}}), kExpandOk, 2},
        {"width 33 is not", join({width33, {{End, 33}}}), kExpandBadStream, 0},
        {"more than 120000 bytes", join({growing, {{End, width}}}), kExpandBadStream, 119805},
    };
    for (const Case& c : refused) {
        Expanded e = expand(stream(c.codes));
        EXPECT_EQ(e.result, c.result) << c.name;
        EXPECT_EQ(e.text.size(), c.produced) << c.name;
    }
}

TEST(ExpandBlock, InputLongerThan65535BytesIsRefused) {
    std::vector<uint8_t> input = stream({{'A'}, {End}});
    input.resize(kExpandMaxInputLength, 0);  // bits after the end code are not read
    EXPECT_EQ(expand(input).result, kExpandOk);
    input.push_back(0);
    Expanded e = expand(input);
    EXPECT_EQ(e.result, kExpandBadStream);
    // The oversized input is refused before any code is decoded: the buffer comes back with
    // nothing produced, reported as 2, though the same stream one byte shorter expands.
    EXPECT_EQ(e.reportedLength, 2u);
}

}  // namespace
