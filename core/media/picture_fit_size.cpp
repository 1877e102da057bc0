#include "core/media/picture_fit_size.h"

#include <cstdint>

namespace {

#if defined(__GNUC__) && defined(__i386__)
int truncatedSide(long double side) {
    // A very thin picture would lose its short side altogether.
    return side < 1.0L ? 1 : static_cast<int>(side);
}

// The player: the x87 unit itself. It rounds every result to the precision set in its control
// word, which the thread shares with every DLL loaded into the process: a video decoder or a
// driver may leave it at 53 or 24 bits, and 45 x 50 in 260 x 260 would then come out 234 wide.
// The fitting sets 64 bits for itself and gives the word back as it found it.
constexpr unsigned short kPrecisionBits = 0x0300;  // the precision field of the control word
constexpr unsigned short kExtended = 0x0300;       // 64-bit significand

unsigned short setExtendedPrecision() {
    unsigned short saved;
    __asm__ __volatile__("fnstcw %0" : "=m"(saved));
    const unsigned short extended = static_cast<unsigned short>((saved & ~kPrecisionBits) | kExtended);
    __asm__ __volatile__("fldcw %0" : : "m"(extended));
    return saved;
}

void restorePrecision(unsigned short saved) { __asm__ __volatile__("fldcw %0" : : "m"(saved)); }

// Ties a value to the asm statement before or after it, so that the compiler cannot move the
// arithmetic that reads or writes it across the change of precision.
template <typename T>
void pin(T& value) {
    __asm__ __volatile__("" : "+m"(value));
}

PictureSize fitExtended(int width, int height, int boxWidth, int boxHeight) {
    const unsigned short saved = setExtendedPrecision();
    pin(width), pin(height), pin(boxWidth), pin(boxHeight);
    const long double across = static_cast<long double>(boxWidth) / width;
    const long double down = static_cast<long double>(boxHeight) / height;
    const long double scale = across < down ? across : down;
    PictureSize fitted = {truncatedSide(width * scale), truncatedSide(height * scale)};
    pin(fitted);
    restorePrecision(saved);
    return fitted;
}
#elif defined(__SIZEOF_INT128__)
// Elsewhere (the page's WebAssembly core, where long double is another type, and the native
// tests) the same extended arithmetic in integers: each quotient and product rounded to a
// 64-bit significand, to nearest with ties to even, exactly as the x87 unit rounds them.
using Wide = unsigned __int128;

// A positive value significand x 2^-shift, the significand's top bit set.
struct Extended {
    uint64_t significand;
    int shift;
};

int bitLength(Wide v) {
    const uint64_t high = static_cast<uint64_t>(v >> 64);
    const uint64_t low = static_cast<uint64_t>(v);
    if (high) return 128 - __builtin_clzll(high);
    return low ? 64 - __builtin_clzll(low) : 0;
}

// value x 2^-shift rounded to 64 significant bits; value is not zero. A value with more than
// 65 bits carries its sticky bit in its lowest bit.
Extended roundToExtended(Wide value, int shift) {
    const int excess = bitLength(value) - 64;
    if (excess <= 0) return {static_cast<uint64_t>(value << -excess), shift - excess};
    Wide kept = value >> excess;
    const Wide rest = value & ((Wide(1) << excess) - 1);
    const Wide half = Wide(1) << (excess - 1);
    if (rest > half || (rest == half && (kept & 1))) ++kept;
    if (kept >> 64) return {uint64_t(1) << 63, shift - excess - 1};
    return {static_cast<uint64_t>(kept), shift - excess};
}

// a / b for 0 < a, b < 2^31: the quotient of a x 2^96 has at least 66 bits, and a remainder
// left over is kept as the sticky bit.
Extended divide(int a, int b) {
    const Wide numerator = Wide(static_cast<uint32_t>(a)) << 96;
    Wide quotient = numerator / static_cast<uint32_t>(b);
    if (numerator % static_cast<uint32_t>(b)) quotient |= 1;
    return roundToExtended(quotient, 96);
}

Extended multiply(int a, Extended b) { return roundToExtended(Wide(static_cast<uint32_t>(a)) * b.significand, b.shift); }

bool less(Extended a, Extended b) { return a.shift != b.shift ? a.shift > b.shift : a.significand < b.significand; }

// Truncated toward zero, as the conversion to int truncates; a very thin picture keeps a
// short side of 1 pixel.
int truncatedSide(Extended value) {
    if (value.shift <= 0) return 0x7fffffff;
    if (value.shift >= 64) return 1;  // below 1
    const uint64_t whole = value.significand >> value.shift;
    if (whole > 0x7fffffff) return 0x7fffffff;
    return whole < 1 ? 1 : static_cast<int>(whole);
}

PictureSize fitExtended(int width, int height, int boxWidth, int boxHeight) {
    const Extended across = divide(boxWidth, width);
    const Extended down = divide(boxHeight, height);
    const Extended scale = less(across, down) ? across : down;
    return {truncatedSide(multiply(width, scale)), truncatedSide(multiply(height, scale))};
}
#else
#error "the picture fit needs the x87 unit or 128-bit integers"
#endif

}  // namespace

PictureSize fitPictureSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {0, 0};
    return fitExtended(width, height, boxWidth, boxHeight);
}
