#pragma once
// Decoding tables for the prefix codes of DEFLATE. Internal to the inflater.
//
// A code is looked up with the next rootBits bits of the stream (first bit lowest, as the bit
// buffer holds them). Codes longer than rootBits continue in a subtable that the root entry
// points at. Each entry is 32 bits:
//   bits 0-4    code length to consume (a subtable pointer: rootBits)
//   bits 8-12   extra bits after the code (a subtable pointer: the subtable's index bits)
//   bits 13-15  kind
//   bits 16-31  value: literal byte, base length or distance, or the subtable's offset
#include <cstdint>

namespace huffman {

enum Kind : uint32_t {
    kindInvalid = 0u << 13,  // no code of the set has these bits
    kindLiteral = 1u << 13,
    kindBase = 2u << 13,     // a length or distance: value plus the extra bits
    kindEnd = 3u << 13,      // end of block
    kindSubtable = 4u << 13,
    kindPlain = 5u << 13,    // a code-length symbol, used as is
};
constexpr uint32_t kindMask = 7u << 13;

inline uint32_t codeLength(uint32_t entry) { return entry & 31u; }
inline uint32_t extraBits(uint32_t entry) { return (entry >> 8) & 31u; }
inline uint32_t value(uint32_t entry) { return entry >> 16; }

// What each symbol of a set stands for, given to the table builder.
struct SymbolMeaning {
    uint32_t kind;
    uint16_t value;
    uint8_t extra;
};

// Root sizes and the largest tables that a code of the set can need (literal/length: 288
// symbols, distance: 32, code lengths: 19, all at most 15 bits long, code lengths 7). The
// builder checks these bounds as it goes, so a set that would need more is refused.
constexpr unsigned litLenRootBits = 10;
constexpr unsigned distanceRootBits = 8;
constexpr unsigned lengthCodeRootBits = 7;
constexpr unsigned litLenTableSize = 1 << 11;
constexpr unsigned distanceTableSize = 1 << 9;
constexpr unsigned lengthCodeTableSize = 1 << lengthCodeRootBits;

// Which shortfalls of the code space are accepted: an incomplete code cannot decode some bit
// patterns, and the stream is refused only if one of them turns up.
enum Completeness { completeOnly, completeOrSingle, anyIncomplete };

// Builds the table of the canonical code given by lengths[0, count); false for lengths above
// 15, an over-subscribed set, an incompleteness that the rule refuses, or a table too large.
bool buildTable(const uint8_t* lengths, unsigned count, const SymbolMeaning* meanings,
                unsigned rootBits, uint32_t* table, unsigned tableSize, Completeness rule);

}  // namespace huffman
