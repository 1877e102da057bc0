#pragma once
// Decoding tables for the prefix codes of DEFLATE. Internal to the inflater.
//
// A code is looked up with the next rootBits bits of the stream (first bit lowest, as the bit
// buffer holds them). Codes longer than rootBits continue in a subtable that the root entry
// points at. Each entry is 32 bits:
//   bits 0-5    bits to consume: the code plus its extra bits, so that a literal or a whole
//               length or distance is taken with one shift (a subtable pointer: 0)
//   bit 7       a literal entry that holds two literals (see pairLiterals)
//   bits 8-12   code length (a subtable pointer: the subtable's index bits)
//   bits 13-15  kind
//   bits 16-31  value: literal byte (two: the first in bits 16-23), base length or
//               distance, or the subtable's offset
#include <cstdint>

namespace huffman {

// Kinds are chosen so that the frequent questions are one bit test each: a literal is the
// only kind with bit 13, and only the rare kinds (end, subtable, invalid) have bit 14 or 15.
enum Kind : uint32_t {
    kindBase = 0u << 13,     // a length or distance (value plus the extra bits), or a code length
    kindLiteral = 1u << 13,
    kindEnd = 2u << 13,      // end of block
    kindSubtable = 4u << 13,
    kindInvalid = 6u << 13,  // no code of the set has these bits
};
constexpr uint32_t kindMask = 7u << 13;
constexpr uint32_t kindRare = 6u << 13;

constexpr uint32_t literalPair = 1u << 7;

inline uint32_t totalBits(uint32_t entry) { return entry & 63u; }
inline uint32_t codeLength(uint32_t entry) { return (entry >> 8) & 31u; }
inline uint32_t value(uint32_t entry) { return entry >> 16; }

// The value of a length or distance entry: its base plus the extra bits that follow the code.
// Its kind bits are zero, so bits 8-15 hold the code length alone; the shift counts are left
// unmasked, which lets the processor's own count masking do the work.
inline uint32_t baseWithExtra(uint32_t entry, uint64_t bits) {
    const uint64_t taken = bits & ~(~uint64_t{0} << (entry & 63u));
    return value(entry) + static_cast<uint32_t>(taken >> ((entry >> 8) & 63u));
}
// The same from a 32-bit buffer, which holds every bit of the entry (at most 28).
inline uint32_t baseWithExtra(uint32_t entry, uint32_t bits) {
    const uint32_t taken = bits & ~(~0u << (entry & 31u));
    return value(entry) + (taken >> ((entry >> 8) & 31u));
}

// What each symbol of a set stands for, given to the table builder.
struct SymbolMeaning {
    uint32_t kind;
    uint16_t value;
    uint8_t extra;
};

// Root sizes and the largest tables that a code of the set can need (literal/length: 288
// symbols, distance: 32, code lengths: 19, all at most 15 bits long, code lengths 7). The
// builder checks these bounds as it goes, so a set that would need more is refused.
// The literal/length root has 11 bits, or 12 for a block where the extra bit lets many more
// literals pair (a code of 3 bits with one of 9: the high and low bytes of 16-bit samples);
// the larger root costs more to build and holds more of the cache.
constexpr unsigned litLenRootBits = 11;
constexpr unsigned litLenRootBitsPaired = 12;
constexpr unsigned distanceRootBits = 8;
constexpr unsigned lengthCodeRootBits = 7;
// In a complete code a subtable of b bits holds at least b + 1 codes. With the 12-bit root,
// b <= 3 and 2^b <= 2 (b + 1) entries a code: at most 4096 + 2 x 286 entries in all; with the
// 11-bit root, b <= 4 and 2^b <= 3.2 (b + 1): at most 2048 + 916.
constexpr unsigned litLenTableSize = (1 << litLenRootBitsPaired) + 2 * 286;
constexpr unsigned distanceTableSize = 1 << 9;
constexpr unsigned lengthCodeTableSize = 1 << lengthCodeRootBits;

// Which shortfalls of the code space are accepted: an incomplete code cannot decode some bit
// patterns, and the stream is refused only if one of them turns up.
enum Completeness { completeOnly, completeOrSingle, anyIncomplete };

// Builds the table of the canonical code given by lengths[0, count); false for lengths above
// 15, an over-subscribed set, an incompleteness that the rule refuses, or a table too large.
bool buildTable(const uint8_t* lengths, unsigned count, const SymbolMeaning* meanings,
                unsigned rootBits, uint32_t* table, unsigned tableSize, Completeness rule);

// The root size for a block's literal/length code given its code lengths (the first 256 are
// the literals'), and the length of its shortest literal code (16 if none).
unsigned litLenRootBitsFor(const uint8_t* lengths, unsigned* shortestLiteral);

// Where the root bits of a literal's code leave room for the whole code of a second literal,
// makes the entry hold both: its bits to consume are the two codes', its code length the
// first's alone (so that a reader taking one literal at a time takes the first). The fast loop
// then puts out two literals for one table look-up. Only root entries are changed.
// shortestLiteral, the length of the shortest literal code, saves work: no pair is looked for
// where even that code would not fit. False when no entry can hold two literals for that
// reason, so that the reader of the table may leave pairs out.
bool pairLiterals(uint32_t* table, unsigned rootBits, unsigned shortestLiteral);

}  // namespace huffman
