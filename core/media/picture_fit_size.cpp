#include "core/media/picture_fit_size.h"

namespace {

int truncatedSide(long double side) {
    // A very thin picture would lose its short side altogether.
    return side < 1.0L ? 1 : static_cast<int>(side);
}

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// The x87 unit rounds every result to the precision set in its control word, which the
// thread shares with every DLL loaded into the process: a video decoder or a driver may leave
// it at 53 or 24 bits, and 45 x 50 in 260 x 260 would then come out 234 wide. The fitting sets
// 64 bits for itself and gives the word back as it found it.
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
#else
unsigned short setExtendedPrecision() { return 0; }
void restorePrecision(unsigned short) {}
template <typename T>
void pin(T&) {}
#endif

}  // namespace

PictureSize fitPictureSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {0, 0};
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
