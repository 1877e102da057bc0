#include "core/media/inflate_huffman.h"

#include <cstring>

namespace huffman {

namespace {

constexpr unsigned maxCodeLength = 15;

// Codes are sent most significant bit first, but the bit buffer holds the first bit lowest.
// A table is built for every block, so the 16 bits are reversed in four steps, not bit by bit.
uint32_t reversed(uint32_t code, unsigned length) {
    code = ((code & 0x5555u) << 1) | ((code >> 1) & 0x5555u);
    code = ((code & 0x3333u) << 2) | ((code >> 2) & 0x3333u);
    code = ((code & 0x0F0Fu) << 4) | ((code >> 4) & 0x0F0Fu);
    code = ((code & 0x00FFu) << 8) | ((code >> 8) & 0x00FFu);
    return code >> (16 - length);
}

uint32_t entryFor(const SymbolMeaning& meaning, unsigned length) {
    return meaning.kind | (length + meaning.extra) | (length << 8) | (uint32_t{meaning.value} << 16);
}

void fill(uint32_t* first, unsigned count, uint32_t entry) {
    for (unsigned i = 0; i < count; ++i) first[i] = entry;
}

// Format notes: a set of lengths defines its code completely (RFC 1951 3.2.2): shorter codes
// first, and among codes of one length, lower symbols first. A complete code fills the code
// space exactly; zlib streams may carry an incomplete distance code (one distance code is
// even common), and an incomplete literal/length code only as one code of one bit.
bool acceptable(const unsigned* lengthCount, Completeness rule) {
    int left = 1;
    unsigned longest = 0;
    for (unsigned length = 1; length <= maxCodeLength; ++length) {
        left = left * 2 - static_cast<int>(lengthCount[length]);
        if (left < 0) return false;
        if (lengthCount[length]) longest = length;
    }
    if (left == 0) return true;
    switch (rule) {
    case completeOnly: return false;
    case completeOrSingle: return longest == 1;
    case anyIncomplete: return true;
    }
    return false;
}

}  // namespace

bool buildTable(const uint8_t* lengths, unsigned count, const SymbolMeaning* meanings,
                unsigned rootBits, uint32_t* table, unsigned tableSize, Completeness rule) {
    constexpr unsigned maxSymbols = 288;
    if (count > maxSymbols || tableSize < (1u << rootBits)) return false;

    unsigned lengthCount[maxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] > maxCodeLength) return false;
        ++lengthCount[lengths[s]];
    }
    lengthCount[0] = 0;
    if (!acceptable(lengthCount, rule)) return false;

    // Symbols in code order, and the canonical code of each.
    unsigned offset[maxCodeLength + 2] = {};
    for (unsigned length = 1; length <= maxCodeLength; ++length)
        offset[length + 1] = offset[length] + lengthCount[length];
    uint16_t sorted[maxSymbols];
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s]) sorted[offset[lengths[s]]++] = static_cast<uint16_t>(s);
    const unsigned codeCount = offset[maxCodeLength + 1];

    uint32_t codes[maxSymbols];
    uint32_t code = 0;
    unsigned k = 0;
    for (unsigned length = 1; length <= maxCodeLength; ++length, code <<= 1)
        for (unsigned n = 0; n < lengthCount[length]; ++n) codes[k++] = code++;

    const unsigned rootSize = 1u << rootBits;
    const bool incomplete = code != (1u << (maxCodeLength + 1));
    if (incomplete) fill(table, rootSize, kindInvalid);

    // The codes that fit the root, shortest first: each is written once into the table as
    // large as its length makes it, and the table is doubled (a copy of itself) before the
    // next length, so that a code comes to stand at every index that begins with it. Indexes
    // that no code of the lengths so far begins with hold what an incomplete code left there
    // (invalid) or nothing yet: a longer code or a subtable pointer takes them later.
    unsigned i = 0;
    unsigned filled = 0;
    for (unsigned length = 1; length <= rootBits; ++length) {
        if (filled) {
            std::memcpy(table + filled, table, filled * sizeof *table);
            filled *= 2;
        } else if (lengthCount[length]) {
            filled = 1u << length;
        }
        for (unsigned n = 0; n < lengthCount[length]; ++n, ++i)
            table[reversed(codes[i], length)] = entryFor(meanings[sorted[i]], length);
    }
    for (; filled && filled < rootSize; filled *= 2)
        std::memcpy(table + filled, table, filled * sizeof *table);

    // The longer codes, through subtables.
    unsigned nextFree = rootSize;
    uint32_t subtablePrefix = ~0u;
    unsigned subtableStart = 0;
    for (; i < codeCount; ++i) {
        const unsigned length = lengths[sorted[i]];
        const uint32_t bits = reversed(codes[i], length);
        const uint32_t entry = entryFor(meanings[sorted[i]], length);
        const uint32_t prefix = bits & (rootSize - 1);
        if (prefix != subtablePrefix) {
            // Codes sharing a prefix are consecutive; the last of them is the longest.
            unsigned last = i;
            while (last + 1 < codeCount &&
                   (reversed(codes[last + 1], lengths[sorted[last + 1]]) & (rootSize - 1)) == prefix)
                ++last;
            const unsigned subBits = lengths[sorted[last]] - rootBits;
            if (nextFree + (1u << subBits) > tableSize) return false;
            subtablePrefix = prefix;
            subtableStart = nextFree;
            nextFree += 1u << subBits;
            if (incomplete) fill(table + subtableStart, 1u << subBits, kindInvalid);
            table[prefix] = kindSubtable | (subBits << 8) | (subtableStart << 16);
        }
        const unsigned subBits = codeLength(table[prefix]);
        for (uint32_t j = bits >> rootBits; j < (1u << subBits); j += 1u << (length - rootBits))
            table[subtableStart + j] = entry;
    }
    return true;
}

// A code of n bits stands for a chance of 2^-n that the next symbol is its own, so the chance
// that two literals in a row have codes of exactly 12 bits together is what the larger root
// adds to the pairs; it is taken when that is above a tenth (about a fifth for 16-bit samples,
// a twentieth at most for the other pictures measured, where the smaller root was faster).
unsigned litLenRootBitsFor(const uint8_t* lengths, unsigned* shortestLiteral) {
    unsigned literalsOfLength[maxCodeLength + 1] = {};
    for (unsigned s = 0; s < 256; ++s) ++literalsOfLength[lengths[s] & maxCodeLength];
    *shortestLiteral = maxCodeLength + 1;
    for (unsigned length = maxCodeLength; length >= 1; --length)
        if (literalsOfLength[length]) *shortestLiteral = length;
    // Chances in units of 2^-15, their products in units of 2^-30.
    uint64_t pairedAtTwelve = 0;
    for (unsigned first = 1; first < litLenRootBitsPaired; ++first) {
        const unsigned second = litLenRootBitsPaired - first;
        pairedAtTwelve += uint64_t{literalsOfLength[first] << (maxCodeLength - first)} *
                          (literalsOfLength[second] << (maxCodeLength - second));
    }
    return pairedAtTwelve > (uint64_t{1} << 30) / 10 ? litLenRootBitsPaired : litLenRootBits;
}

bool pairLiterals(uint32_t* table, unsigned rootBits, unsigned shortestLiteral) {
    if (2 * shortestLiteral > rootBits) return false;
    // An index's bits above the first code are the stream's next ones, and the entry at those
    // bits alone is the second code's if that code fits in them. Going down, the entry read
    // for the second code (at an index no higher) has not been paired yet. Any entry's bits to
    // consume (at most 28) make a shift within range, so the second entry is read for every
    // index and the choice made without a branch, which the mix of kinds would mispredict.
    for (uint32_t index = 1u << rootBits; index-- > 0;) {
        const uint32_t first = table[index];
        const unsigned length = totalBits(first);
        const uint32_t second = table[index >> length];
        const bool both = (first & kindMask) == kindLiteral && (second & kindMask) == kindLiteral &&
                          length + totalBits(second) <= rootBits;
        table[index] = both ? first + totalBits(second) + literalPair + (value(second) << 24) : first;
    }
    return true;
}

}  // namespace huffman
