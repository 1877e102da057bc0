#pragma once
// Hand-made LZW streams for the decompressor and compressor tests: codes with their widths,
// packed most significant bit first, the last byte padded with zero bits.
#include <cstdint>
#include <vector>

namespace lzwtest {

constexpr uint32_t End = 256;
constexpr uint32_t Widen = 257;
constexpr uint32_t Clear = 258;

struct Code {
    uint32_t value;
    uint32_t width = 9;
};

class StreamWriter {
public:
    StreamWriter& put(uint32_t value, uint32_t width = 9) {
        for (uint32_t bit = width; bit-- > 0;) bits_.push_back(((uint64_t{value} >> bit) & 1) != 0);
        return *this;
    }
    StreamWriter& put(const std::vector<Code>& codes) {
        for (const Code& code : codes) put(code.value, code.width);
        return *this;
    }
    size_t bitCount() const { return bits_.size(); }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out((bits_.size() + 7) / 8, 0);
        for (size_t i = 0; i < bits_.size(); ++i)
            if (bits_[i]) out[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
        return out;
    }

private:
    std::vector<bool> bits_;
};

inline std::vector<uint8_t> stream(const std::vector<Code>& codes) { return StreamWriter().put(codes).bytes(); }

}  // namespace lzwtest
