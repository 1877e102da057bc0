// Fuzzes expandBlock against a plain reference decoder that keeps a full copy of every
// dictionary string, and checks that the compressor's output of the same bytes round-trips.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/quiz/expand_block.h"
#include "pack/lib/lzw_compress.h"

namespace {

// What the reference decoder reached: a status, and the bytes produced up to that point, which the
// harness compares with expandBlock's output even on a refusal.
struct Reference {
    int32_t result;
    std::string out;
};

// The decoder in its most literal form, with the same refusals as the player.
Reference referenceExpand(const uint8_t* in, size_t size) {
    // Input beyond kExpandMaxInputLength is refused before any code is read, with nothing
    // produced.
    if (size > kExpandMaxInputLength) return {kExpandBadStream, {}};
    size_t bit = 0;
    // Reads width bits most significant first, across byte boundaries: at bit 5 with width 9, it
    // takes the low 3 bits of byte 0, then the top 6 of byte 1.
    auto read = [&](uint32_t width, uint32_t& code) {
        // Whole bytes are fetched one at a time; a failed fetch leaves what was assembled.
        uint64_t value = 0;
        uint32_t got = 0;
        while (got < width) {
            // On running out, code receives the bits assembled so far, unpadded; the loop below
            // still accepts that partial value as an end code.
            if (bit / 8 >= size) return code = static_cast<uint32_t>(value), false;
            uint32_t take = std::min<uint32_t>(width - got, 8 - bit % 8);
            uint32_t bits = (in[bit / 8] >> (8 - bit % 8 - take)) & ((1u << take) - 1);
            value = value << take | bits;
            got += take;
            bit += take;
        }
        return code = static_cast<uint32_t>(value), true;
    };
    std::vector<std::string> dict(kLzwDictionarySize);
    for (int i = 0; i < 256; ++i) dict[static_cast<size_t>(i)] = std::string(1, static_cast<char>(i));
    uint32_t code = 0;
    if (!read(kLzwStartWidth, code)) return {kExpandNoFirstCode, {}};
    std::string out;
    // Only the low byte of the first code becomes the first string, so a first code above 255
    // still decodes to one byte.
    std::string previous(1, static_cast<char>(code & 0xFF));
    uint32_t nextFree = kLzwFirstFreeCode, width = kLzwStartWidth;
    for (;;) {
        if (!read(width, code)) {
            if (code == kLzwEndCode) break;
            // A short read that is not an end code refuses, and the pending previous string is not
            // added to the output.
            return {kExpandBadStream, out};
        }
        if (code == kLzwEndCode) break;
        // Clear restarts numbering and width but keeps previous and the stored strings; old
        // entries are overwritten as codes are defined again.
        if (code == kLzwClearCode) {
            nextFree = kLzwFirstFreeCode;
            width = kLzwStartWidth;
            continue;
        }
        if (code == kLzwWidenCode) {
            // Widths past 32 are refused, which keeps every read within its 32-bit result.
            if (++width > 32) return {kExpandBadStream, out};
            continue;
        }
        // A code above nextFree names no entry yet; code equal to nextFree is the case decoded on
        // the next line.
        if (code > nextFree || nextFree >= kLzwDictionarySize || previous.size() >= 4095) return {kExpandBadStream, out};
        // With previous "AB" and code equal to nextFree, the new entry is "ABA", which is also the
        // string this code stands for.
        char first = code == nextFree ? previous[0] : dict[code][0];
        dict[nextFree++] = previous + first;
        // Output lags one string behind, so the last string is appended only at the end.
        out += previous;
        previous = dict[code];
        // The limit counts the pending previous string, so the final append cannot pass
        // kExpandOutputSize.
        if (out.size() + previous.size() > kExpandOutputSize) return {kExpandBadStream, out};
    }
    if (out.size() + previous.size() > kExpandOutputSize) return {kExpandBadStream, out};
    return {kExpandOk, out + previous};
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t* output = nullptr;
    uint32_t length = 0;
    int32_t result = expandBlock(data, static_cast<uint32_t>(size), &output, &length);
    Reference ref = referenceExpand(data, size);
    // Even a refusal must return a buffer; length counts two bytes past the decoded ones, left out
    // of the comparison.
    check(output != nullptr && length >= 2);
    check(result == ref.result);
    check(length - 2 == ref.out.size() && std::memcmp(output, ref.out.data(), ref.out.size()) == 0);
    freeExpandedBlock(output);

    // Round-trips only inputs that fit the output limit; packed data too long for expandBlock is
    // skipped, not failed.
    if (size > 0 && size <= kExpandOutputSize) {
        std::vector<uint8_t> packed = lzwCompress(data, size);
        if (packed.size() > kExpandMaxInputLength) return 0;
        check(expandBlock(packed.data(), static_cast<uint32_t>(packed.size()), &output, &length) == kExpandOk);
        check(length - 2 == size && std::memcmp(output, data, size) == 0);
        freeExpandedBlock(output);
    }
    return 0;
}
