// The decoding tables of the inflater, read back code by code: every code of a set finds its
// symbol through the root or its subtable, the set that needs the most subtable room fits, and
// a paired root entry holds exactly the two literals its bits begin with.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "media/inflate_huffman.h"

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

uint32_t entryAt(const std::vector<uint32_t>& table, uint32_t bits) {
    const uint32_t root = table[bits & ((1u << litLenRootBits) - 1)];
    if ((root & kindMask) != kindSubtable) return root;
    return table.at(value(root) + ((bits >> litLenRootBits) & ((1u << codeLength(root)) - 1)));
}

std::vector<SymbolMeaning> literalMeanings(size_t count) {
    std::vector<SymbolMeaning> meanings(count);
    for (size_t s = 0; s < count; ++s)
        meanings[s] = {s < 256 ? kindLiteral : kindBase, static_cast<uint16_t>(s), 0};
    return meanings;
}

// 286 codes: 69 groups of 13, 14, 15 and 15 bits, each group under a root index of its own and
// so in a subtable of 3 bits (8 entries for 4 codes, the most room a code can take: 552 in
// all), and ten codes of 1 to 12 bits for the rest of the code space (4027 of 4096 root
// indexes).
std::vector<uint8_t> mostSubtableRoom() {
    std::vector<uint8_t> lengths;
    for (unsigned length : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12}) lengths.push_back(static_cast<uint8_t>(length));
    for (int group = 0; group < 69; ++group)
        for (unsigned length : {13, 14, 15, 15}) lengths.push_back(static_cast<uint8_t>(length));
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

void expectEveryCodeFound(const std::vector<uint8_t>& lengths) {
    std::vector<uint32_t> table(litLenTableSize);
    const std::vector<SymbolMeaning> meanings = literalMeanings(lengths.size());
    ASSERT_TRUE(buildTable(lengths.data(), static_cast<unsigned>(lengths.size()), meanings.data(),
                           litLenRootBits, table.data(), litLenTableSize, completeOnly));
    const std::vector<Code> codes = canonicalCodes(lengths);
    for (size_t s = 0; s < lengths.size(); ++s) {
        // The bits after the code are the next code's; any will do.
        for (uint32_t after : {0u, 0x5A5Au, 0xFFFFu}) {
            const uint32_t entry = entryAt(table, codes[s].bits | (after << codes[s].length));
            ASSERT_EQ(value(entry), s) << "symbol " << s;
            ASSERT_EQ(codeLength(entry), codes[s].length) << "symbol " << s;
            ASSERT_EQ(totalBits(entry), codes[s].length) << "symbol " << s;
        }
    }
}

TEST(InflateTable, EveryCodeIsFoundThroughTheRootOrItsSubtable) {
    expectEveryCodeFound(mostSubtableRoom());
    std::mt19937 random(7);
    for (size_t count : {2, 19, 30, 257, 286}) expectEveryCodeFound(randomCompleteLengths(count, random));
}

TEST(InflateTable, SubtablesOfTheMostRoomFitAndOneMoreCodeIsRefused) {
    std::vector<uint8_t> lengths = mostSubtableRoom();
    std::vector<uint32_t> table(litLenTableSize);
    const std::vector<SymbolMeaning> meanings = literalMeanings(288);
    EXPECT_TRUE(buildTable(lengths.data(), 286, meanings.data(), litLenRootBits, table.data(),
                           litLenTableSize, completeOnly));
    // One more 15-bit code over-subscribes the code space.
    lengths.push_back(15);
    EXPECT_FALSE(buildTable(lengths.data(), 287, meanings.data(), litLenRootBits, table.data(),
                            litLenTableSize, completeOnly));
}

// Every root index of a table with short literal codes: a pair holds the literal its low bits
// begin with and the one after it, exactly when both codes fit in the root bits; any other
// entry is left as it was.
TEST(InflateTable, PairedEntriesHoldTheTwoLiteralsTheirBitsBeginWith) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> lengths = randomCompleteLengths(round % 2 ? 286 : 40, random);
        const std::vector<SymbolMeaning> meanings = literalMeanings(lengths.size());
        std::vector<uint32_t> single(litLenTableSize);
        ASSERT_TRUE(buildTable(lengths.data(), static_cast<unsigned>(lengths.size()), meanings.data(),
                               litLenRootBits, single.data(), litLenTableSize, completeOnly));
        std::vector<uint32_t> paired = single;
        unsigned shortest = 15;
        for (size_t s = 0; s < lengths.size() && s < 256; ++s) shortest = std::min<unsigned>(shortest, lengths[s]);
        pairLiterals(paired.data(), litLenRootBits, shortest);

        unsigned pairs = 0;
        for (uint32_t index = 0; index < (1u << litLenRootBits); ++index) {
            const uint32_t first = single[index];
            const uint32_t second = entryAt(single, index >> totalBits(first));
            const bool fits = (first & kindMask) == kindLiteral && (second & kindMask) == kindLiteral &&
                              totalBits(first) + totalBits(second) <= litLenRootBits;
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
        if (shortest * 2 <= litLenRootBits) {
            EXPECT_GT(pairs, 0u) << "round " << round;
        }
    }
}

}  // namespace
