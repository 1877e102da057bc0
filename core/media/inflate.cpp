#include "core/media/inflate.h"

#include <cstring>

#include "core/media/inflate_huffman.h"

using namespace huffman;

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Cleared by tests, so that the plain build of the fast loop is checked on this processor too.
bool bmi2Allowed = true;

bool useBmi2() {
    static const bool present = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("bmi2") != 0;
    }();
    return present && bmi2Allowed;
}
#endif

// The bit buffer: up to 64 bits of the stream, first bit lowest; bits above `count` are zero.
// When the input ends, zero bytes are fed in and counted in `padding`; the stream is broken if
// any of them is consumed, which is checked where a block starts and where the stream ends.
struct BitReader {
    uint64_t bits = 0;
    unsigned count = 0;
    const uint8_t* start = nullptr;  // first byte of the current piece
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
    unsigned padding = 0;
    InflateSource source;

    // Enough for the longest step between two refills: a 15-bit length code with 5 extra bits
    // and a 15-bit distance code with 13 extra bits.
    static constexpr unsigned wanted = 48;

    bool refill() {
        if (count >= wanted) return true;
        if (end - next >= 8) {
            refillWord(bits, count, next);
            bits &= ~uint64_t{0} >> (64 - count);
            return true;
        }
        return refillSlowly();
    }

    // Loads the 8 bytes at `next` above the `count` valid bits and moves past the whole bytes
    // that fit, leaving at least 56 valid bits. The bits above them are the stream's next ones.
    static void refillWord(uint64_t& bits, unsigned& count, const uint8_t*& next) {
        uint64_t word;
        std::memcpy(&word, next, 8);
        bits |= littleEndian(word) << count;
        next += (63 - count) >> 3;
        count |= 56;
    }

    bool refillSlowly() {
        while (count <= 56) {
            if (next == end && !nextPiece()) {
                // No byte of the stream left: feed zeros, but never more than the buffer holds.
                if (++padding > 8) return false;
            } else {
                bits |= uint64_t{*next++} << count;
            }
            count += 8;
        }
        return true;
    }

    bool nextPiece() {
        const uint8_t* data = nullptr;
        size_t size = 0;
        while (source.nextPiece(source.context, &data, &size))
            if (size) {
                start = next = data;
                end = data + size;
                return true;
            }
        start = next = end = nullptr;
        return false;
    }

    bool overran() const { return padding * 8 > count; }

    uint32_t take(unsigned n) {
        const uint32_t result = static_cast<uint32_t>(bits & ((uint64_t{1} << n) - 1));
        bits >>= n;
        count -= n;
        return result;
    }

    void dropToByte() { take(count & 7); }

    static uint64_t littleEndian(uint64_t word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return __builtin_bswap64(word);
#else
        return word;
#endif
    }
    static uint32_t littleEndian(uint32_t word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return __builtin_bswap32(word);
#else
        return word;
#endif
    }
};

// Format notes (RFC 1951 3.2.5): length symbols 257-285 and distance symbols 0-29 stand for a
// base plus extra bits; symbols 286, 287, 30 and 31 take part in the fixed codes but never
// occur in valid data. Length 258 has its own symbol (285) with no extra bits.
constexpr uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t distanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                       33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct Meanings {
    SymbolMeaning litLen[288];
    SymbolMeaning distance[32];
    SymbolMeaning lengthCode[19];

    Meanings() {
        for (unsigned s = 0; s < 256; ++s) litLen[s] = {kindLiteral, uint16_t(s), 0};
        litLen[256] = {kindEnd, 0, 0};
        for (unsigned s = 257; s < 286; ++s)
            litLen[s] = {kindBase, lengthBase[s - 257], lengthExtra[s - 257]};
        litLen[286] = litLen[287] = {kindInvalid, 0, 0};
        for (unsigned s = 0; s < 30; ++s) distance[s] = {kindBase, distanceBase[s], distanceExtra[s]};
        distance[30] = distance[31] = {kindInvalid, 0, 0};
        for (unsigned s = 0; s < 19; ++s) lengthCode[s] = {kindBase, uint16_t(s), 0};
    }
};

const Meanings& meanings() {
    static const Meanings table;
    return table;
}

struct Tables {
    uint32_t litLen[litLenTableSize];
    uint32_t distance[distanceTableSize];
    unsigned litLenRoot = litLenRootBits;  // litLenRootBits or litLenRootBitsPaired
    bool literalPairs = false;             // whether a root entry may hold two literals
};

// RFC 1951 3.2.6: literal/length codes 0-143 have 8 bits, 144-255 9, 256-279 7, 280-287 8;
// the 32 distance codes all have 5 bits.
struct FixedTables : Tables {
    FixedTables() {
        uint8_t lengths[288];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        buildTable(lengths, 288, meanings().litLen, litLenRootBits, litLen, litLenTableSize,
                   completeOnly);
        std::memset(lengths, 5, 32);
        buildTable(lengths, 32, meanings().distance, distanceRootBits, distance,
                   distanceTableSize, completeOnly);
    }
};

const FixedTables& fixedTables() {
    static const FixedTables tables;
    return tables;
}

class Inflater {
public:
    Inflater(InflateSource source, uint8_t* out, size_t outSize)
        : start_(out), out_(out), end_(out + outSize) {
        in_.source = source;
    }

    InflateResult run() {
        InflateResult result = readZlibHeader();
        bool last = false;
        while (result == inflateDone && !last) {
            if (!in_.refill() || in_.overran()) return inflateTruncated;
            last = in_.take(1) != 0;
            switch (in_.take(2)) {
            case 0: result = storedBlock(); break;
            case 1: result = codedBlock(fixedTables()); break;
            case 2: result = dynamicBlock(); break;
            default: result = inflateBadBlockType; break;
            }
        }
        if (result != inflateDone) return result;
        if (in_.overran()) return inflateTruncated;
        skipAdler32();
        return inflateDone;
    }

    size_t produced() const { return static_cast<size_t>(out_ - start_); }

private:
    // Format notes (RFC 1950 2.2): CMF holds the method (8, deflate) in its low nibble and
    // log2(window) - 8 in its high nibble, at most 7; FLG bit 5 asks for a preset dictionary.
    // The header check value (CMF * 256 + FLG a multiple of 31) is not tested.
    InflateResult readZlibHeader() {
        if (!in_.refill() || in_.overran()) return inflateTruncated;
        const uint32_t cmf = in_.take(8);
        const uint32_t flg = in_.take(8);
        if (in_.overran()) return inflateTruncated;
        if ((cmf & 15) != 8 || (cmf >> 4) > 7) return inflateBadHeader;
        if (flg & 0x20) return inflatePresetDictionary;
        return inflateDone;
    }

    // The Adler-32 trailer follows the last block on a byte boundary. It is not compared, and a
    // stream that ends without it still counts as complete.
    void skipAdler32() {
        in_.dropToByte();
        for (int i = 0; i < 4 && in_.refill() && !in_.overran(); ++i) in_.take(8);
    }

    // Format notes (RFC 1951 3.2.4): after the block header, skip to a byte boundary; LEN and
    // NLEN (its one's complement) follow, 16 bits each, then LEN bytes as they are.
    InflateResult storedBlock() {
        in_.dropToByte();
        if (!in_.refill()) return inflateTruncated;
        const uint32_t length = in_.take(16);
        const uint32_t complement = in_.take(16);
        if (in_.overran()) return inflateTruncated;
        if (length != (~complement & 0xFFFF)) return inflateBadStoredLength;
        // A block larger than the room left fills it, and the stream ends there.
        const size_t room = static_cast<size_t>(end_ - out_);
        size_t left = length < room ? length : room;
        // Whole bytes already in the bit buffer come first (not the zeros fed in after the
        // end), then the pieces directly.
        while (left && in_.count >= 8 * (in_.padding + 1)) {
            *out_++ = static_cast<uint8_t>(in_.take(8));
            --left;
        }
        if (in_.overran()) return inflateTruncated;
        while (left) {
            if (in_.next == in_.end && !in_.nextPiece()) return inflateTruncated;
            size_t chunk = static_cast<size_t>(in_.end - in_.next);
            if (chunk > left) chunk = left;
            std::memcpy(out_, in_.next, chunk);
            out_ += chunk;
            in_.next += chunk;
            left -= chunk;
        }
        return length > room ? inflateOutputFull : inflateDone;
    }

    // Format notes (RFC 1951 3.2.7): HLIT + 257 literal/length lengths (at most 286) and
    // HDIST + 1 distance lengths (at most 30) are sent with a code of their own, whose HCLEN + 4
    // lengths of 3 bits come in a fixed, permuted order. Symbols 16-18 repeat: 16 the previous
    // length 3-6 times, 17 a zero 3-10 times, 18 a zero 11-138 times; repeats may run from the
    // literal/length lengths into the distance lengths. The end-of-block symbol must have a code.
    InflateResult dynamicBlock() {
        static constexpr uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
        if (!in_.refill()) return inflateTruncated;
        const unsigned litLenCount = in_.take(5) + 257;
        const unsigned distanceCount = in_.take(5) + 1;
        const unsigned lengthCodeCount = in_.take(4) + 4;
        if (litLenCount > 286 || distanceCount > 30) return inflateBadCodeLengths;

        uint8_t lengths[286 + 30] = {};
        for (unsigned i = 0; i < lengthCodeCount; ++i) {
            if (!in_.refill()) return inflateTruncated;
            lengths[order[i]] = static_cast<uint8_t>(in_.take(3));
        }
        uint32_t lengthTable[lengthCodeTableSize];
        if (!buildTable(lengths, 19, meanings().lengthCode, lengthCodeRootBits, lengthTable,
                        lengthCodeTableSize, completeOnly))
            return inflateBadCodeLengths;

        const unsigned total = litLenCount + distanceCount;
        std::memset(lengths, 0, sizeof lengths);
        for (unsigned i = 0; i < total;) {
            if (!in_.refill()) return inflateTruncated;
            const uint32_t entry = lengthTable[in_.bits & (lengthCodeTableSize - 1)];
            if ((entry & kindMask) == kindInvalid) return inflateBadSymbol;
            in_.take(totalBits(entry));
            const uint32_t symbol = value(entry);
            if (symbol < 16) {
                lengths[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t repeated = 0;
            unsigned times;
            if (symbol == 16) {
                if (i == 0) return inflateBadRepeat;
                repeated = lengths[i - 1];
                times = 3 + in_.take(2);
            } else if (symbol == 17) {
                times = 3 + in_.take(3);
            } else {
                times = 11 + in_.take(7);
            }
            if (times > total - i) return inflateBadRepeat;
            std::memset(lengths + i, repeated, times);
            i += times;
        }
        if (in_.overran()) return inflateTruncated;
        if (lengths[256] == 0) return inflateBadCodeLengths;

        Tables& tables = dynamicTables_;
        unsigned shortest = 0;
        tables.litLenRoot = litLenRootBitsFor(lengths, &shortest);
        if (!buildTable(lengths, litLenCount, meanings().litLen, tables.litLenRoot, tables.litLen,
                        litLenTableSize, completeOrSingle) ||
            !buildTable(lengths + litLenCount, distanceCount, meanings().distance,
                        distanceRootBits, tables.distance, distanceTableSize, anyIncomplete))
            return inflateBadCodeLengths;
        tables.literalPairs = pairLiterals(tables.litLen, tables.litLenRoot, shortest);
        return codedBlock(tables);
    }

    // The entry of the code that the next bits of the stream start with, through its subtable
    // when the code is longer than the root.
    static uint32_t lookUp(const uint32_t* table, unsigned rootBits, uint64_t bits) {
        uint32_t entry = table[bits & ((1u << rootBits) - 1)];
        if ((entry & kindMask) == kindSubtable)
            entry = table[value(entry) + ((bits >> rootBits) & ((1u << codeLength(entry)) - 1))];
        return entry;
    }

    // The value of a length or distance entry from the bits taken with it. With BMI2 the extra
    // bits are cut out with one instruction (the compiler, given the mask, keeps the all-ones
    // word in a register and shifts it instead), which reads the count from the entry's low
    // byte: bits 6 and 7 are zero in these entries. Written in assembly so that the rest of
    // the loop needs no BMI2 intrinsics, which a compiler refuses outside a BMI2 function.
    template <bool bmi2, typename Word>
    static uint32_t lengthOrDistance(uint32_t entry, Word taken) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        if constexpr (bmi2) {
            Word extra;
            asm("bzhi %2, %1, %0" : "=r"(extra) : "rm"(taken), "r"(static_cast<Word>(entry)));
            return value(entry) + static_cast<uint32_t>(extra >> ((entry >> 8) & (8 * sizeof(Word) - 1)));
        }
#endif
        return baseWithExtra(entry, taken);
    }

    // Symbols are decoded here while the current piece holds inputMargin more bytes (four
    // refills) and the output has room for four entries of two literals, the longest match and
    // the overrun of its copy: no bound is checked per symbol but the distance. The bit buffer
    // and the output position live in locals, since stores through the output pointer could
    // otherwise alias them. Returns true at the end of the block, false when the careful loop
    // must take over (or an error is set).
    //
    // The buffer is a Word: 64 bits, or 32 on a 32-bit processor, which would shift a 64-bit
    // buffer in several steps (the careful loop keeps its 64). The refill is unconditional (a
    // branch on the count would be mispredicted often) and unmasked: the bits it puts above the
    // valid ones are the same bits the buffer already holds there, or zeros. Bits above
    // `count` are thus always the stream's own, and they are cleared on the way out for the
    // careful loop. After a refill, 56 to 63 bits are counted in 64, 24 to 31 in 32, and
    // every bit of the word is the stream's: bits may be consumed up to the count, and a root
    // look-up (rootBits, at most 12) may read past it, up to the top of the word:
    // - 64 bits: four root entries take at most 48 and the look-up after them reads 12 more;
    //   a literal and a length take at most 12 + 12 + 5, then the distance refills if fewer
    //   bits are left than it and the next look-up may need (counting the bits actually left,
    //   so that refill is mostly skipped), and the look-up after a match goes before the
    //   refill;
    // - 32 bits: two root entries and a look-up between them, or a length (at most 20), or a
    //   distance code; a distance code with its extra bits may need 28, so when they are not
    //   all there the code goes first and the extra bits come after one more refill.
    // The root entry of the next symbol is looked up as soon as its bits are known, so that
    // the table load overlaps the output of the symbol before it.
    template <typename Word, bool bmi2, unsigned rootBits, bool pairs>
    __attribute__((always_inline)) bool codedBlockFast(const Tables& tables,
                                                       InflateResult& result) {
        constexpr bool narrow = sizeof(Word) == 4;
        constexpr unsigned wordBits = 8 * sizeof(Word);
        constexpr unsigned countMask = wordBits - 1;
        constexpr int moreLiterals = narrow ? 1 : 3;
        constexpr size_t inputMargin = 24;
        constexpr uint32_t rootMask = (1u << rootBits) - 1;
        if (static_cast<size_t>(in_.end - in_.next) < inputMargin ||
            static_cast<size_t>(end_ - out_) < fastRoom || (narrow && !narrowBuffer()))
            return false;
        const uint8_t* next = in_.next;
        const uint8_t* const inLast = in_.end - inputMargin;
        Word bits = static_cast<Word>(in_.bits);
        // Only the low bits of `count` (6 of them, or 5) are kept right: a consume subtracts
        // the whole entry, whose bits 5 to 7 are zero and whose higher bits are multiples of
        // 256. That saves masking the entry, and every use of the count masks it instead.
        unsigned count = in_.count;
        uint8_t* out = out_;
        uint8_t* const outLast = end_ - fastRoom;
        const uint8_t* const outStart = start_;
        bool ended = false;
        const auto refill = [&] {
            Word word;
            std::memcpy(&word, next, sizeof word);
            bits |= BitReader::littleEndian(word) << (count & countMask);
            next += (~count & countMask) >> 3;
            count |= countMask & ~7u;
        };
        const auto consume = [&](uint32_t entry) {
            bits >>= entry & countMask;
            count -= entry;
        };
        const auto take = [&](unsigned n) {
            const Word taken = bits & ~(~Word{0} << n);
            bits >>= n;
            count -= n;
            return taken;
        };
        refill();
        uint32_t entry = tables.litLen[bits & rootMask];
        // Every path through the loop ends in a refill, so the buffer is full here.
        while (next <= inLast && out <= outLast) {
            // Whatever the entry stands for, its bits go now; a length or distance takes its
            // extra bits from `taken`, the buffer before the shift.
            Word taken = bits;
            consume(entry);
            if (entry & kindLiteral) {
                uint32_t literals = entry;
                entry = tables.litLen[bits & rootMask];
                out = putLiterals<pairs>(out, literals);
                if (entry & kindLiteral) {
                    for (int more = 0; more < moreLiterals && (entry & kindLiteral); ++more) {
                        consume(entry);
                        literals = entry;
                        if constexpr (!narrow) entry = tables.litLen[bits & rootMask];
                        out = putLiterals<pairs>(out, literals);
                    }
                    refill();
                    if constexpr (narrow) entry = tables.litLen[bits & rootMask];
                    continue;
                }
                // A 64-bit buffer still holds 44 bits: enough for a length, or a pointer and
                // the code it points to. The bits for its distance are counted there.
                if constexpr (narrow) refill();
                taken = bits;
                consume(entry);
            }
            // One test sends the rare kinds (a subtable pointer, the end, an invalid code) aside.
            if (__builtin_expect(entry & kindRare, 0) && (entry & kindMask) == kindSubtable) {
                // The pointer took no bits: the code is read again through its subtable.
                entry = lookUp(tables.litLen, rootBits, bits);
                taken = bits;
                consume(entry);
                // A length this long (up to 20 bits) would leave too few bits for the look-up
                // after the match; `taken` still holds its extra bits.
                if constexpr (!narrow) refill();
                if (entry & kindLiteral) {
                    *out++ = static_cast<uint8_t>(value(entry));
                    refill();
                    entry = tables.litLen[bits & rootMask];
                    continue;
                }
            }
            if (entry & kindRare) {
                if ((entry & kindMask) == kindEnd) ended = true;
                else result = inflateBadSymbol;
                break;
            }
            const size_t length = lengthOrDistance<bmi2>(entry, taken);
            // 64 bits: refill only when the bits left may not hold a distance whose code fits
            // the root (8 + 13) and the next look-up; a longer distance code refills first.
            if (narrow || (count & countMask) < distanceRootBits + 13 + rootBits) refill();
            uint32_t far = tables.distance[bits & ((1u << distanceRootBits) - 1)];
            if (__builtin_expect(far & kindRare, 0)) {
                if constexpr (!narrow) refill();
                far = lookUp(tables.distance, distanceRootBits, bits);
            }
            if (far & kindRare) {
                result = inflateBadSymbol;
                break;
            }
            size_t distance;
            if (!narrow || (count & countMask) >= totalBits(far)) {
                taken = bits;
                consume(far);
                distance = lengthOrDistance<bmi2>(far, taken);
            } else {
                const unsigned codeBits = (far >> 8) & countMask;
                take(codeBits);
                refill();
                distance = value(far) + static_cast<uint32_t>(take(totalBits(far) - codeBits));
            }
            if (distance > static_cast<size_t>(out - outStart)) {
                result = inflateDistanceTooFar;
                break;
            }
            // 64 bits: the next symbol's bits are there before the refill, so the look-up
            // does not wait for it.
            if constexpr (narrow) refill();
            entry = tables.litLen[bits & rootMask];
            if constexpr (!narrow) refill();
            out = copyWithOverrun(out, length, distance);
        }
        leaveFastLoop(next, bits, count & countMask, out);
        return ended || result != inflateDone;
    }

#if defined(TAMZO_INFLATE_NARROW) || (UINTPTR_MAX == 0xFFFFFFFFu && !defined(TAMZO_INFLATE_WIDE))
    using FastWord = uint32_t;
#else
    using FastWord = uint64_t;
#endif

    // Hands the fast loop's state back to the bit reader, with the bits above `count` cleared
    // for the careful loop.
    void leaveFastLoop(const uint8_t* next, uint64_t bits, unsigned count, uint8_t* out) {
        in_.next = next;
        in_.bits = bits & ~(~uint64_t{0} << count);
        in_.count = count;
        out_ = out;
    }

    // Brings the bit buffer down to at most 31 bits by giving whole bytes back to the current
    // piece; false when those bytes came from an earlier piece (the careful loop then goes on
    // until the buffer holds bits of this piece only).
    bool narrowBuffer() {
        if (in_.count < 32) return true;
        const unsigned giveBack = (in_.count - 24) >> 3;
        if (static_cast<size_t>(in_.next - in_.start) < giveBack) return false;
        in_.next -= giveBack;
        in_.count -= 8 * giveBack;
        in_.bits &= ~(~uint64_t{0} << in_.count);
        return true;
    }

    // The fast loop is built for each root size, with or without pairs of literals, whose masks
    // and bit budgets are constants; each build is a function of its own, since inlined side
    // by side the builds shared their registers worse. A 12-bit root is only taken for pairs.
    template <bool bmi2>
    bool fastLoopFor(const Tables& tables, InflateResult& result) {
        if (tables.litLenRoot == litLenRootBitsPaired)
            return fastLoopBuilt<bmi2, litLenRootBitsPaired, true>(tables, result);
        if (tables.literalPairs) return fastLoopBuilt<bmi2, litLenRootBits, true>(tables, result);
        return fastLoopBuilt<bmi2, litLenRootBits, false>(tables, result);
    }

    template <unsigned rootBits, bool pairs>
    __attribute__((noinline)) bool codedBlockFastPlain(const Tables& tables, InflateResult& result) {
        return codedBlockFast<FastWord, false, rootBits, pairs>(tables, result);
    }

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The fast loop shifts by a variable count at every step; x86 processors with BMI2
    // (most since 2013, but not all that run the player) do that without tying the count to
    // CL and without touching the flags.
    template <unsigned rootBits, bool pairs>
    __attribute__((target("bmi2"))) bool codedBlockFastBmi2(const Tables& tables,
                                                             InflateResult& result) {
        return codedBlockFast<FastWord, true, rootBits, pairs>(tables, result);
    }
#endif

    template <bool bmi2, unsigned rootBits, bool pairs>
    bool fastLoopBuilt(const Tables& tables, InflateResult& result) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        if constexpr (bmi2) return codedBlockFastBmi2<rootBits, pairs>(tables, result);
#endif
        return codedBlockFastPlain<rootBits, pairs>(tables, result);
    }

    bool fastLoop(const Tables& tables, InflateResult& result) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        if (useBmi2()) return fastLoopFor<true>(tables, result);
#endif
        return fastLoopFor<false>(tables, result);
    }

    InflateResult codedBlock(const Tables& tables) {
        for (;;) {
            InflateResult result = inflateDone;
            if (fastLoop(tables, result)) return result;
            if (!in_.refill()) return inflateTruncated;
            const uint32_t entry = lookUp(tables.litLen, tables.litLenRoot, in_.bits);
            const uint32_t kind = entry & kindMask;
            if (kind == kindLiteral) {
                // One literal at a time here: of a pair, the first.
                in_.take(codeLength(entry));
                if (in_.overran()) return inflateTruncated;
                if (out_ == end_) return inflateOutputFull;
                *out_++ = static_cast<uint8_t>(value(entry));
                continue;
            }
            if (kind == kindEnd) {
                in_.take(totalBits(entry));
                return in_.overran() ? inflateTruncated : inflateDone;
            }
            if (kind != kindBase) return inflateBadSymbol;
            const size_t length = baseWithExtra(entry, in_.bits);
            in_.take(totalBits(entry));

            const uint32_t far = lookUp(tables.distance, distanceRootBits, in_.bits);
            if ((far & kindMask) != kindBase) return inflateBadSymbol;
            const size_t distance = baseWithExtra(far, in_.bits);
            in_.take(totalBits(far));
            if (in_.overran()) return inflateTruncated;
            if (distance > static_cast<size_t>(out_ - start_)) return inflateDistanceTooFar;
            const size_t room = static_cast<size_t>(end_ - out_);
            if (room >= length + copyOverrun) {
                out_ = copyWithOverrun(out_, length, distance);
                continue;
            }
            // Near the end byte by byte; a match longer than the room fills it and ends the
            // stream there.
            const uint8_t* from = out_ - distance;
            for (uint8_t* const matchEnd = out_ + (length < room ? length : room); out_ < matchEnd;)
                *out_++ = *from++;
            if (length > room) return inflateOutputFull;
        }
    }

    // Puts out the one or two literals of a root entry. Where the table may pair them, two bytes
    // are stored either way (the fast loop's room covers the one past a single literal), so
    // that no branch is taken.
    template <bool pairs>
    static uint8_t* putLiterals(uint8_t* out, uint32_t entry) {
        if constexpr (!pairs) {
            *out = static_cast<uint8_t>(value(entry));
            return out + 1;
        }
        uint16_t both = static_cast<uint16_t>(value(entry));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        both = __builtin_bswap16(both);
#endif
        std::memcpy(out, &both, 2);
        return out + 1 + ((entry & literalPair) != 0);
    }

    // The most that copyWithOverrun writes past the end of its match.
    static constexpr size_t copyOverrun = 15;
    // Room that the fast loop keeps in the output: a literal, the longest match and its
    // overrun (more than the eight literals of a run and the byte stored past them).
    static constexpr size_t fastRoom = 1 + 258 + copyOverrun;

    static uint64_t loadWord(const uint8_t* from) {
        uint64_t word;
        std::memcpy(&word, from, 8);
        return BitReader::littleEndian(word);
    }
    static void storeWord(uint8_t* to, uint64_t word) {
        word = BitReader::littleEndian(word);
        std::memcpy(to, &word, 8);
    }

    // Copies a match of `length` bytes (3 to 258) from `distance` bytes back (at least 1,
    // never before the output's start) and returns its end. Whole words are written, two at a
    // time when the match is far enough back (most matches take one round), so up to
    // copyOverrun bytes past the match are written too: the caller leaves that much room.
    static uint8_t* copyWithOverrun(uint8_t* to, size_t length, size_t distance) {
        uint8_t* const end = to + length;
        const uint8_t* from = to - distance;
        // Marked as the likely case: without it the compiler reads the pattern's word before
        // the test, and the far matches (most of them) wait for that load too.
        if (__builtin_expect(distance >= 8, 1)) {
            // Each word read lies wholly before the word being written.
            do {
                std::memcpy(to, from, 8);
                std::memcpy(to + 8, from + 8, 8);
                to += 16;
                from += 16;
            } while (to < end);
            return end;
        }
        // A pattern of 1 to 7 bytes: repeat it through one word, then store that word at steps
        // of a whole number of patterns. The bytes read beyond the pattern are masked off.
        static constexpr uint8_t step[8] = {0, 8, 8, 6, 8, 5, 6, 7};
        const unsigned patternBits = 8 * static_cast<unsigned>(distance);
        uint64_t word = loadWord(from) & ~(~uint64_t{0} << patternBits);
        word |= word << patternBits;
        if (distance < 4) word |= word << (2 * patternBits);
        if (distance == 1) word |= word << 32;
        const size_t stride = step[distance];
        do {
            storeWord(to, word);
            to += stride;
        } while (to < end);
        return end;
    }

    BitReader in_;
    uint8_t* start_;
    uint8_t* out_;
    uint8_t* end_;
    Tables dynamicTables_;
};

bool nextBufferPiece(void* context, const uint8_t** data, size_t* size) {
    InflateBuffer& buffer = *static_cast<InflateBuffer*>(context);
    if (buffer.given) return false;
    buffer.given = true;
    *data = buffer.data;
    *size = buffer.size;
    return true;
}

}  // namespace

InflateResult inflateZlib(InflateSource source, uint8_t* out, size_t outSize, size_t* produced) {
    Inflater inflater(source, out, outSize);
    const InflateResult result = inflater.run();
    *produced = inflater.produced();
    return result;
}

void inflateAllowBmi2(bool allowed) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    bmi2Allowed = allowed;
#else
    (void)allowed;
#endif
}

InflateSource inflateSourceOf(InflateBuffer& buffer) {
    buffer.given = false;
    return InflateSource{nextBufferPiece, &buffer};
}
