// The decoding tables of the inflater, read back code by code for each root size: every code
// of a set finds its symbol through the root or its subtable, the set that needs the most
// subtable room fits, and a paired root entry holds exactly the two literals its bits begin
// with. Then the choice of root size for a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/media/inflate_huffman.h"

namespace {

using namespace huffman;

struct Code {
    uint32_t bits;  // first bit lowest, as the bit buffer holds it
    unsigned length;
};

// The canonical code of each symbol, worked out afresh: shorter codes first, and among codes
// of one length, lower symbols first.
std::vector<Code> canonicalCodes(const std::vector<uint8_t>& lengths) {
    std::vector<Code> codes(lengths.size(), Code{0, 0});
    uint32_t next = 0;
    for (unsigned length = 1; length <= 15; ++length, next <<= 1)
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] == length) {
                uint32_t reversed = 0;
                for (unsigned i = 0; i < length; ++i) reversed |= ((next >> i) & 1u) << (length - 1 - i);
                codes[s] = Code{reversed, length};
                ++next;
            }
    return codes;
}

uint32_t entryAt(const std::vector<uint32_t>& table, unsigned rootBits, uint32_t bits) {
    const uint32_t root = table[bits & ((1u << rootBits) - 1)];
    if ((root & kindMask) != kindSubtable) return root;
    return table.at(value(root) + ((bits >> rootBits) & ((1u << codeLength(root)) - 1)));
}

std::vector<SymbolMeaning> literalMeanings(size_t count) {
    std::vector<SymbolMeaning> meanings(count);
    for (size_t s = 0; s < count; ++s)
        meanings[s] = {s < 256 ? kindLiteral : kindBase, static_cast<uint16_t>(s), 0};
    return meanings;
}

// As much subtable room as a code can take: groups of codes of rootBits + 1 to 15 bits and one
// more of 15, each group under a root index of its own and so in a subtable of 15 - rootBits
// bits, which holds 2^b entries for b + 1 codes (12-bit root: 69 groups of 4 codes in 8
// entries; 11-bit root: 56 groups of 5 codes in 16), and for the rest of the code space one
// code of at most rootBits bits for each bit set in the number of root indexes left.
std::vector<uint8_t> mostSubtableRoom(unsigned rootBits) {
    const unsigned groupCodes = 16 - rootBits;
    unsigned groups = 0;
    const auto codesWith = [&](unsigned g) {
        return g * groupCodes + __builtin_popcount((1u << rootBits) - g);
    };
    while (codesWith(groups + 1) <= 286) ++groups;
    std::vector<uint8_t> lengths;
    const unsigned left = (1u << rootBits) - groups;
    for (unsigned bit = 0; bit < rootBits; ++bit)
        if (left & (1u << bit)) lengths.push_back(static_cast<uint8_t>(rootBits - bit));
    for (unsigned g = 0; g < groups; ++g) {
        for (unsigned length = rootBits + 1; length <= 15; ++length) lengths.push_back(static_cast<uint8_t>(length));
        lengths.push_back(15);
    }
    return lengths;
}

// Lengths of a random complete code over `count` symbols, all codes at most 15 bits: a code
// of `count` leaves grown by splitting a random leaf that is not yet 15 bits deep.
std::vector<uint8_t> randomCompleteLengths(size_t count, std::mt19937& random) {
    std::vector<uint8_t> lengths{1, 1};
    while (lengths.size() < count) {
        const size_t leaf = random() % lengths.size();
        if (lengths[leaf] == 15) continue;
        ++lengths[leaf];
        lengths.push_back(lengths[leaf]);
    }
    std::shuffle(lengths.begin(), lengths.end(), random);
    return lengths;
}

class InflateTable : public testing::TestWithParam<unsigned> {
protected:
    const unsigned rootBits = GetParam();

    void expectEveryCodeFound(const std::vector<uint8_t>& lengths) {
        std::vector<uint32_t> table(litLenTableSize);
        const std::vector<SymbolMeaning> meanings = literalMeanings(lengths.size());
        ASSERT_TRUE(buildTable(lengths.data(), static_cast<unsigned>(lengths.size()), meanings.data(),
                               rootBits, table.data(), litLenTableSize, completeOnly));
        const std::vector<Code> codes = canonicalCodes(lengths);
        for (size_t s = 0; s < lengths.size(); ++s) {
            // The bits after the code are the next code's; any will do.
            for (uint32_t after : {0u, 0x5A5Au, 0xFFFFu}) {
                const uint32_t entry = entryAt(table, rootBits, codes[s].bits | (after << codes[s].length));
                ASSERT_EQ(value(entry), s) << "symbol " << s;
                ASSERT_EQ(codeLength(entry), codes[s].length) << "symbol " << s;
                ASSERT_EQ(totalBits(entry), codes[s].length) << "symbol " << s;
            }
        }
    }
};
INSTANTIATE_TEST_SUITE_P(EachRoot, InflateTable, testing::Values(litLenRootBits, litLenRootBitsPaired),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "Root" + std::to_string(info.param);
                         });

TEST_P(InflateTable, EveryCodeIsFoundThroughTheRootOrItsSubtable) {
    expectEveryCodeFound(mostSubtableRoom(rootBits));
    std::mt19937 random(7);
    for (size_t count : {2, 19, 30, 257, 286}) expectEveryCodeFound(randomCompleteLengths(count, random));
}

TEST_P(InflateTable, SubtablesOfTheMostRoomFitAndOneMoreCodeIsRefused) {
    std::vector<uint8_t> lengths = mostSubtableRoom(rootBits);
    ASSERT_LE(lengths.size(), 286u);
    std::vector<uint32_t> table(litLenTableSize);
    const std::vector<SymbolMeaning> meanings = literalMeanings(288);
    EXPECT_TRUE(buildTable(lengths.data(), static_cast<unsigned>(lengths.size()), meanings.data(),
                           rootBits, table.data(), litLenTableSize, completeOnly));
    // One more 15-bit code over-subscribes the code space.
    lengths.push_back(15);
    EXPECT_FALSE(buildTable(lengths.data(), static_cast<unsigned>(lengths.size()), meanings.data(),
                            rootBits, table.data(), litLenTableSize, completeOnly));
}

// Every root index of a table with short literal codes: a pair holds the literal its low bits
// begin with and the one after it, exactly when both codes fit in the root bits; any other
// entry is left as it was.
TEST_P(InflateTable, PairedEntriesHoldTheTwoLiteralsTheirBitsBeginWith) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> lengths = randomCompleteLengths(round % 2 ? 286 : 40, random);
        const std::vector<SymbolMeaning> meanings = literalMeanings(lengths.size());
        std::vector<uint32_t> single(litLenTableSize);
        ASSERT_TRUE(buildTable(lengths.data(), static_cast<unsigned>(lengths.size()), meanings.data(),
                               rootBits, single.data(), litLenTableSize, completeOnly));
        std::vector<uint32_t> paired = single;
        unsigned shortest = 15;
        for (size_t s = 0; s < lengths.size() && s < 256; ++s) shortest = std::min<unsigned>(shortest, lengths[s]);
        pairLiterals(paired.data(), rootBits, shortest);

        unsigned pairs = 0;
        for (uint32_t index = 0; index < (1u << rootBits); ++index) {
            const uint32_t first = single[index];
            const uint32_t second = entryAt(single, rootBits, index >> totalBits(first));
            const bool fits = (first & kindMask) == kindLiteral && (second & kindMask) == kindLiteral &&
                              totalBits(first) + totalBits(second) <= rootBits;
            const uint32_t entry = paired[index];
            if (!fits) {
                ASSERT_EQ(entry, first) << "index " << index;
                continue;
            }
            ++pairs;
            ASSERT_TRUE(entry & literalPair) << "index " << index;
            ASSERT_EQ(entry & kindMask, kindLiteral);
            ASSERT_EQ(value(entry) & 0xFF, value(first) & 0xFF);
            ASSERT_EQ(value(entry) >> 8, value(second) & 0xFF);
            ASSERT_EQ(codeLength(entry), totalBits(first));
            ASSERT_EQ(totalBits(entry), totalBits(first) + totalBits(second));
        }
        if (shortest * 2 <= rootBits) {
            EXPECT_GT(pairs, 0u) << "round " << round;
        }
    }
}

// The larger root is taken only where it pairs many more literals: codes of 3 bits beside
// codes of 9 (the high and low bytes of 16-bit samples), not codes that pair within 11 bits
// already nor codes of 8 and 9 bits (palette rows), which cannot pair at all. Two literals of
// 6-bit codes in a row: 21 such codes make a chance of (21/64)^2, just above a tenth; 20 just
// below.
TEST(InflateRoot, TheLargerRootIsTakenWhereItPairsManyMoreLiterals) {
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, unsigned>> literalsOfLength;  // (length, how many)
        unsigned root;
        unsigned shortest;
    };
    const Case cases[] = {
        {"16-bit samples", {{3, 4}, {9, 240}, {10, 12}}, litLenRootBitsPaired, 3},
        {"pairs within 11 bits", {{4, 8}, {5, 8}, {6, 8}, {9, 64}}, litLenRootBits, 4},
        {"palette rows", {{8, 200}, {9, 56}}, litLenRootBits, 8},
        {"21 codes of 6 bits", {{6, 21}, {9, 100}}, litLenRootBitsPaired, 6},
        {"20 codes of 6 bits", {{6, 20}, {9, 100}}, litLenRootBits, 6},
        {"no literal", {}, litLenRootBits, 16},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> lengths(288, 0);
        size_t s = 0;
        for (const auto& [length, count] : c.literalsOfLength)
            for (unsigned n = 0; n < count; ++n) lengths[s++] = static_cast<uint8_t>(length);
        lengths[256] = 7;
        unsigned shortest = 0;
        EXPECT_EQ(litLenRootBitsFor(lengths.data(), &shortest), c.root) << c.name;
        EXPECT_EQ(shortest, c.shortest) << c.name;
    }
}

}  // namespace
