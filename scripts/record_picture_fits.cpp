// Records how the player fits every picture of 1..4000 x 1..4000 pixels into its 260 x 260
// box, computed as the player computes it: x87 extended precision (64-bit significand), each
// quotient and product rounded to nearest, the sides truncated. Built with the i686 MinGW
// compiler and run under Wine by scripts/record_picture_fits.sh, which writes the result to
// tests/web/picture_fits_x87.txt: every picture whose fit differs from the exact one (the
// limiting side touching the box, the other side the floor of the exact quotient), which
// happens only where an exact side is a whole number and the rounded arithmetic falls just
// below it; then one FNV-1a 64-bit hash of all the fitted sizes per block of 100 widths.
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kBox = 260;
constexpr int kLargest = 4000;
constexpr int kBlock = 100;

struct Fit {
    int width, height;
};

int side(long double value) { return value < 1.0L ? 1 : static_cast<int>(value); }

Fit fitX87(int w, int h) {
    volatile long double across = static_cast<long double>(kBox) / w;
    volatile long double down = static_cast<long double>(kBox) / h;
    long double scale = across < down ? across : down;
    volatile long double fw = w * scale;
    volatile long double fh = h * scale;
    return {side(fw), side(fh)};
}

// The exact fit in whole numbers: the limiting side touches the box, the other is floored.
Fit fitExact(int w, int h) {
    auto floored = [](int a, int b) {
        int v = static_cast<int>(static_cast<int64_t>(a) * kBox / b);
        return v < 1 ? 1 : v;
    };
    return w >= h ? Fit{kBox, floored(h, w)} : Fit{floored(w, h), kBox};
}

void mix(uint64_t& hash, int value) {
    for (int i = 0; i < 2; ++i) {
        hash ^= static_cast<uint64_t>((value >> (8 * i)) & 0xff);
        hash *= 0x100000001b3ULL;
    }
}

}  // namespace

int main() {
    unsigned short control;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>(control | 0x0300);  // 64-bit significand
    __asm__ __volatile__("fldcw %0" : : "m"(control));

    std::printf("# x87 fits of w x h in a %d x %d box, w and h 1..%d\n", kBox, kBox, kLargest);
    std::printf("# differ w h width height (where the exact fit would be other)\n");
    for (int w = 1; w <= kLargest; ++w) {
        for (int h = 1; h <= kLargest; ++h) {
            Fit fit = fitX87(w, h);
            Fit exact = fitExact(w, h);
            if (fit.width != exact.width || fit.height != exact.height)
                std::printf("differ %d %d %d %d\n", w, h, fit.width, fit.height);
        }
    }
    std::printf("# block first-width hash (of the width and height of every fit, 16-bit little-endian, h inner)\n");
    for (int first = 1; first <= kLargest; first += kBlock) {
        uint64_t hash = 0xcbf29ce484222325ULL;
        for (int w = first; w < first + kBlock; ++w) {
            for (int h = 1; h <= kLargest; ++h) {
                Fit fit = fitX87(w, h);
                mix(hash, fit.width);
                mix(hash, fit.height);
            }
        }
        std::printf("block %d %016llx\n", first, static_cast<unsigned long long>(hash));
    }
    return 0;
}
