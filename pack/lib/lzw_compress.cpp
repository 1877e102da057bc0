#include "pack/lib/lzw_compress.h"

#include "core/quiz/expand_block.h"

namespace {

// The player stores each new string at its next free code, which runs one entry behind ours
// (it learns an entry's last byte from the following code). Stopping our codes at 4094 keeps
// its next free code from ever reaching 4096.
constexpr uint32_t kLastCode = 4094;
constexpr uint32_t kNoCode = 0xFFFF;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

    void write(uint32_t code, uint32_t width) {
        for (uint32_t bit = width; bit-- > 0;) {
            pending_ = static_cast<uint8_t>((pending_ << 1) | ((code >> bit) & 1));
            if (++count_ == 8) flush();
        }
    }

    // Pads the last byte with zero bits.
    void finish() {
        if (count_ == 0) return;
        pending_ = static_cast<uint8_t>(pending_ << (8 - count_));
        flush();
    }

private:
    void flush() {
        out_.push_back(pending_);
        pending_ = 0;
        count_ = 0;
    }

    std::vector<uint8_t>& out_;
    uint8_t pending_ = 0;
    uint32_t count_ = 0;
};

// The strings of the dictionary as (prefix code, byte) pairs in an open-addressing table.
class Dictionary {
public:
    Dictionary() { reset(); }

    void reset() {
        for (Slot& slot : slots_) slot.code = kNoCode;
    }

    uint32_t find(uint32_t prefix, uint8_t byte) const {
        for (uint32_t i = hash(prefix, byte);; i = (i + 1) & kMask) {
            const Slot& slot = slots_[i];
            if (slot.code == kNoCode) return kNoCode;
            if (slot.prefix == prefix && slot.byte == byte) return slot.code;
        }
    }

    void add(uint32_t prefix, uint8_t byte, uint32_t code) {
        uint32_t i = hash(prefix, byte);
        while (slots_[i].code != kNoCode) i = (i + 1) & kMask;
        slots_[i] = Slot{static_cast<uint16_t>(prefix), byte, static_cast<uint16_t>(code)};
    }

private:
    static constexpr uint32_t kSlots = 8192;  // twice the codes, so probes stay short
    static constexpr uint32_t kMask = kSlots - 1;
    struct Slot {
        uint16_t prefix;
        uint8_t byte;
        uint16_t code;
    };

    static uint32_t hash(uint32_t prefix, uint8_t byte) { return ((prefix << 8 | byte) * 2654435761u) >> 19; }

    Slot slots_[kSlots];
};

class Compressor {
public:
    explicit Compressor(std::vector<uint8_t>& out) : writer_(out) {}

    // Classic LZW: the longest known string is sent once the byte after it is known, and
    // that string plus the byte becomes the next entry. The first code sent is the first byte
    // at 9 bits, as the player expects.
    void run(const uint8_t* data, size_t size) {
        uint32_t current = data[0];
        for (size_t i = 1; i < size; ++i) {
            uint32_t longer = dictionary_.find(current, data[i]);
            if (longer != kNoCode) {
                current = longer;
                continue;
            }
            send(current);
            learn(current, data[i]);
            current = data[i];
        }
        send(current);
        writer_.write(kLzwEndCode, width_);
        writer_.finish();
    }

private:
    // The player never widens by itself: each extra bit is announced in the current width.
    void send(uint32_t code) {
        while (code >> width_ != 0) writer_.write(kLzwWidenCode, width_++);
        writer_.write(code, width_);
    }

    // When the codes run out, the clear goes right after the code just sent. The player
    // still makes its entry for this pair, at 259, from a string we no longer hold; our
    // numbering restarts at 260 and simply never uses 259.
    void learn(uint32_t prefix, uint8_t byte) {
        if (nextFree_ <= kLastCode) {
            dictionary_.add(prefix, byte, nextFree_++);
            return;
        }
        writer_.write(kLzwClearCode, width_);
        width_ = kLzwStartWidth;
        dictionary_.reset();
        nextFree_ = kLzwFirstFreeCode + 1;
    }

    BitWriter writer_;
    Dictionary dictionary_;
    uint32_t nextFree_ = kLzwFirstFreeCode;
    uint32_t width_ = kLzwStartWidth;
};

}  // namespace

std::vector<uint8_t> lzwCompress(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    if (!data || size == 0) return out;
    out.reserve(size / 2 + 16);
    Compressor compressor(out);
    compressor.run(data, size);
    return out;
}

std::vector<uint8_t> lzwCompress(const std::string& data) {
    return lzwCompress(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

std::vector<uint8_t> lzwCompress(const std::vector<uint8_t>& data) { return lzwCompress(data.data(), data.size()); }
