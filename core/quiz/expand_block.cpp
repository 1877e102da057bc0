#include "core/quiz/expand_block.h"

#include <cstdlib>

const char kExpandNoMemoryText[] = "Impossible d'allouer la memoire";

namespace {

// Each string is one byte longer than an earlier one, so a string of n bytes comes after at
// least n(n+1)/2 bytes of output: the 120000-byte bound stops strings near 490 bytes, far
// below this limit of the format, which is checked all the same.
constexpr uint32_t kMaxStringLength = 4095;
constexpr uint32_t kMaxWidth = 32;

ExpandNoticeHook noticeHook = nullptr;

// Format notes: bits come from the most significant end of each byte and codes straddle
// bytes freely. A read that runs out of input fails but keeps what it assembled, because a
// stream may stop inside its end code and still count as complete when those bits are 256.
struct BitReader {
    const uint8_t* input;
    uint32_t length;
    uint32_t position = 0;
    uint32_t current = 0;  // the unread low bits of the last byte fetched
    uint32_t unread = 0;

    bool fetch(uint8_t& byte) {
        if (position >= length) return false;
        byte = input[position++];
        return true;
    }

    // width is 9 to 32, always more than the 0 to 7 bits left in the current byte.
    bool read(uint32_t width, uint32_t& code) {
        uint64_t value = current;
        uint32_t needed = width - unread;
        current = 0;
        unread = 0;
        uint8_t byte = 0;
        for (; needed >= 8; needed -= 8) {
            if (!fetch(byte)) return code = static_cast<uint32_t>(value), false;
            value = (value << 8) | byte;
        }
        if (needed > 0) {
            if (!fetch(byte)) return code = static_cast<uint32_t>(value), false;
            value = (value << needed) | (byte >> (8 - needed));
            unread = 8 - needed;
            current = byte & ((1u << unread) - 1);
        }
        code = static_cast<uint32_t>(value);
        return true;
    }
};

// Every dictionary string is a run of bytes already in the output: the previous string P
// followed by the first byte of the string after it, which is exactly where the decoder
// writes them. So an entry is an offset and a length, and the 120000-byte output buffer
// bounds every string. P itself is written just after the produced bytes as soon as it is
// known and counts as produced when the next code arrives; a clear keeps it, since the
// output is never rewritten.
struct Expander {
    uint8_t* out;
    uint32_t produced = 0;
    uint32_t previousLength = 0;
    uint32_t nextFree = kLzwFirstFreeCode;
    uint32_t width = kLzwStartWidth;
    uint32_t offset[kLzwDictionarySize];
    uint16_t length[kLzwDictionarySize];

    explicit Expander(uint8_t* buffer) : out(buffer) {}

    // Writes the string of code into the place of P; a code equal to the entry just made
    // overlaps its own source, which the forward byte copy handles.
    bool placePrevious(uint32_t code) {
        uint32_t size = code < 256 ? 1 : length[code];
        if (size > kExpandOutputSize - produced) return false;
        uint8_t* to = out + produced;
        if (code < 256) {
            *to = static_cast<uint8_t>(code);
        } else {
            const uint8_t* from = out + offset[code];
            for (uint32_t i = 0; i < size; ++i) to[i] = from[i];
        }
        previousLength = size;
        return true;
    }

    bool ordinaryCode(uint32_t code) {
        if (code > nextFree || nextFree >= kLzwDictionarySize) return false;
        if (previousLength + 1 > kMaxStringLength) return false;
        offset[nextFree] = produced;
        length[nextFree] = static_cast<uint16_t>(previousLength + 1);
        ++nextFree;
        produced += previousLength;
        return placePrevious(code);
    }

    int32_t run(BitReader& reader) {
        uint32_t code = 0;
        if (!reader.read(kLzwStartWidth, code)) return kExpandNoFirstCode;
        placePrevious(code & 0xFF);
        for (;;) {
            if (!reader.read(width, code)) {
                if (code != kLzwEndCode) return kExpandBadStream;
                break;
            }
            if (code == kLzwEndCode) break;
            if (code == kLzwClearCode) {
                nextFree = kLzwFirstFreeCode;
                width = kLzwStartWidth;
            } else if (code == kLzwWidenCode) {
                if (++width > kMaxWidth) return kExpandBadStream;
            } else if (!ordinaryCode(code)) {
                return kExpandBadStream;
            }
        }
        produced += previousLength;
        return kExpandOk;
    }
};

}  // namespace

void setExpandNoticeHook(ExpandNoticeHook hook) { noticeHook = hook; }

void freeExpandedBlock(uint8_t* output) { std::free(output); }

int32_t expandBlock(const uint8_t* input, uint32_t inputLength, uint8_t** output, uint32_t* outputLength) {
    if (!output || !outputLength) return kExpandBadStream;
    *output = nullptr;
    *outputLength = 0;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kExpandOutputSize));
    if (!buffer) {
        if (noticeHook) noticeHook(kExpandNoMemoryText);
        return kExpandNoMemory;
    }
    Expander expander(buffer);
    int32_t result = kExpandBadStream;
    if (inputLength <= kExpandMaxInputLength) {
        BitReader reader{input, input ? inputLength : 0};
        result = expander.run(reader);
    }
    *output = buffer;
    *outputLength = expander.produced + 2;
    return result;
}
