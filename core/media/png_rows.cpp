// Unfiltering the scanlines and converting them into the rows of the output format.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/media/png_layout.h"

namespace {

// Format notes (PNG 9.2): each row starts with its filter type; filters predict a byte from
// the byte one whole pixel to the left (a), the byte above (b) and the byte above-left (c),
// all zero outside the image. Rows of less than 8 bits per pixel use the byte to the left.
enum Filter : uint8_t { filterNone, filterSub, filterUp, filterAverage, filterPaeth };

// The Paeth predictor without branches, which photographs would mispredict: the nearest of
// a, b and c to a + b - c, ties going to a, then b. Reckoned without the three distances:
// with t = 3c - a - b, t at or below the smaller of a and b gives the larger, t at or above
// the larger gives the smaller, and anything between gives c. That makes the same choices,
// ties included (checked over every a, b and c), with a subtraction, a minimum and a maximum
// and two selections on the chain from one pixel to the next, against about ten steps for the
// distances. The two selections are made with masks (a difference shifted right by 31 is all
// ones when negative): written as conditions, the compiler turns one of them into a branch,
// which a photograph mispredicts on every other byte.
inline int paeth(int a, int b, int c) {
    const int threshold = 3 * c - (a + b);
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    const int nearerIsLo = ~((threshold - hi) >> 31);  // hi <= threshold
    const int nearer = c ^ ((c ^ lo) & nearerIsLo);
    const int takeHi = ~((lo - threshold) >> 31);  // threshold <= lo
    return nearer ^ ((nearer ^ hi) & takeHi);
}

// The pixel size is a template argument so that the inner loops know their stride, and the
// left pixel is carried in locals (left[k], kept in registers by unrolling the channels)
// instead of being read back from the row just written. A row holds a whole number of pixels
// (1 byte for depths below 8).
template <unsigned step>
void unfilterRow(uint8_t filter, const uint8_t* in, const uint8_t* above, uint8_t* out, size_t n) {
    int left[step] = {};
    int aboveLeft[step] = {};
    switch (filter) {
    case filterSub:
        for (size_t i = 0; i + step <= n; i += step)
#pragma GCC unroll 8
            for (unsigned k = 0; k < step; ++k)
                out[i + k] = static_cast<uint8_t>(left[k] = (left[k] + in[i + k]) & 0xFF);
        break;
    case filterUp:
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
        break;
    case filterAverage:
        for (size_t i = 0; i + step <= n; i += step)
#pragma GCC unroll 8
            for (unsigned k = 0; k < step; ++k)
                out[i + k] = static_cast<uint8_t>(left[k] = (in[i + k] + ((left[k] + above[i + k]) >> 1)) & 0xFF);
        break;
    case filterPaeth:
        for (size_t i = 0; i + step <= n; i += step)
#pragma GCC unroll 8
            for (unsigned k = 0; k < step; ++k) {
                const int up = above[i + k];
                left[k] = (in[i + k] + paeth(left[k], up, aboveLeft[k])) & 0xFF;
                aboveLeft[k] = up;
                out[i + k] = static_cast<uint8_t>(left[k]);
            }
        break;
    }
}

// Two Paeth rows of 1-byte pixels (or of packed samples) at once, the second using the first
// as its row above. Each row is one chain from a byte to the next, a few steps long per byte;
// the two chains are independent (the second waits only for the first's byte above it), so
// the processor runs them side by side, nearly halving the time of a row.
// Only the two left bytes are carried from one byte to the next; the bytes above-left are read
// again, so that a 32-bit processor keeps both chains in registers.
void unfilterPaethPair(const uint8_t* in, const uint8_t* above, uint8_t* out, const uint8_t* nextIn,
                       uint8_t* nextOut, size_t n) {
    if (n == 0) return;
    // The first byte has nothing to its left: Paeth predicts the byte above.
    int left = (in[0] + above[0]) & 0xFF;
    out[0] = static_cast<uint8_t>(left);
    int nextLeft = (nextIn[0] + left) & 0xFF;
    nextOut[0] = static_cast<uint8_t>(nextLeft);
    for (size_t i = 1; i < n; ++i) {
        left = (in[i] + paeth(left, above[i], above[i - 1])) & 0xFF;
        out[i] = static_cast<uint8_t>(left);
        nextLeft = (nextIn[i] + paeth(nextLeft, left, out[i - 1])) & 0xFF;
        nextOut[i] = static_cast<uint8_t>(nextLeft);
    }
}

// Walks the rows of a plain picture, unfiltering each straight into its output row, which
// then serves as the row above the next. Two consecutive rows of filter `pairFilter` go to
// `pair` (in, above, out, next in, next out) when `pairs` allows; every other row goes to
// `single` (filter, in, above, out). False for an unknown filter type.
template <typename Pair, typename Single>
bool unfilterRowsIntoOutput(const PngImage& image, const PngOutput& output, uint8_t* pixels, uint8_t* zeros,
                            size_t rowBytes, bool pairs, uint8_t pairFilter, Pair pair, Single single) {
    std::memset(zeros, 0, rowBytes);
    const uint8_t* above = zeros;
    const uint8_t* raw = image.rawImage;
    for (uint32_t y = 0; y < image.height; ++y, raw += 1 + rowBytes) {
        uint8_t* row = pixels + size_t{y} * output.stride;
        const uint8_t filter = raw[0];
        if (filter > filterPaeth) return false;
        if (pairs && filter == pairFilter && y + 1 < image.height && raw[1 + rowBytes] == pairFilter) {
            uint8_t* nextRow = row + output.stride;
            pair(raw + 1, above, row, raw + 2 + rowBytes, nextRow);
            above = nextRow;
            ++y;
            raw += 1 + rowBytes;
            continue;
        }
        single(filter, raw + 1, above, row);
        above = row;
    }
    return true;
}

#if defined(__SSE2__)
// Pixels of 3 and 4 bytes with SSE2: the channels of a pixel are unfiltered together, one in
// each 16-bit lane of a register, which leaves the chain from one pixel to the next a few
// instructions long. Up needs no left pixel and is left to the plain loop.
// A pixel into the low four lanes. Every pixel but the last of a row of 3-byte pixels is read
// as 4 bytes (the fourth lane then holds a byte of the next pixel, and is never stored
// last), so that nothing is read past the row.
template <unsigned step>
__m128i loadPixel(const uint8_t* from, bool whole) {
    uint32_t word = 0;
    if (whole) std::memcpy(&word, from, 4);
    else std::memcpy(&word, from, step);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), _mm_setzero_si128());
}

template <unsigned step>
void storePixel(uint8_t* to, __m128i lanes, bool whole) {
    const uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    if (whole) std::memcpy(to, &word, 4);
    else std::memcpy(to, &word, step);
}

// The Paeth predictor of the scalar paeth(), lane by lane.
inline __m128i paethLanes(__m128i a, __m128i b, __m128i c) {
    const __m128i threshold = _mm_sub_epi16(_mm_add_epi16(c, _mm_add_epi16(c, c)), _mm_add_epi16(a, b));
    const __m128i lo = _mm_min_epi16(a, b), hi = _mm_max_epi16(a, b);
    const __m128i takeC = _mm_cmpgt_epi16(hi, threshold);   // else lo
    const __m128i nearer = _mm_or_si128(_mm_and_si128(takeC, c), _mm_andnot_si128(takeC, lo));
    const __m128i keepNearer = _mm_cmpgt_epi16(threshold, lo);  // else hi
    return _mm_or_si128(_mm_and_si128(keepNearer, nearer), _mm_andnot_si128(keepNearer, hi));
}

// Runs `predict` (left, above, above-left) over the pixels of a row. With swapRB the first and
// third bytes of each filtered pixel are exchanged as it is read (R, G, B, A becomes B, G, R, A):
// a filter predicts each byte from bytes of the same channel, so the exchange may come before
// the unfiltering, with the row above already exchanged.
template <unsigned step, bool swapRB = false, typename Predict>
void unfilterPixels(const uint8_t* in, const uint8_t* above, uint8_t* out, size_t n, Predict predict) {
    const __m128i byteMask = _mm_set1_epi16(0xFF);
    __m128i left = _mm_setzero_si128(), aboveLeft = _mm_setzero_si128();
    const size_t count = n / step;
    for (size_t i = 0; i < count; ++i, in += step, above += step, out += step) {
        const bool whole = step == 4 || i + 1 < count;
        const __m128i up = loadPixel<step>(above, whole);
        __m128i filtered = loadPixel<step>(in, whole);
        if constexpr (swapRB) filtered = _mm_shufflelo_epi16(filtered, _MM_SHUFFLE(3, 0, 1, 2));
        left = _mm_and_si128(_mm_add_epi16(filtered, predict(left, up, aboveLeft)), byteMask);
        storePixel<step>(out, left, whole);
        aboveLeft = up;
    }
}

template <unsigned step, bool swapRB = false>
void unfilterRowLanes(uint8_t filter, const uint8_t* in, const uint8_t* above, uint8_t* out, size_t n) {
    switch (filter) {
    case filterSub:
        return unfilterPixels<step, swapRB>(in, above, out, n, [](__m128i a, __m128i, __m128i) { return a; });
    case filterAverage:
        return unfilterPixels<step, swapRB>(
            in, above, out, n, [](__m128i a, __m128i b, __m128i) { return _mm_srli_epi16(_mm_add_epi16(a, b), 1); });
    case filterPaeth:
        return unfilterPixels<step, swapRB>(in, above, out, n,
                                            [](__m128i a, __m128i b, __m128i c) { return paethLanes(a, b, c); });
    default:
        return unfilterRow<step>(filter, in, above, out, n);
    }
}

// R and B exchanged in every 4-byte pixel of the register.
inline __m128i swapRedBlue(__m128i pixels) {
    const __m128i middle = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(pixels, middle), _mm_and_si128(_mm_srli_epi32(pixels, 16), low)),
                        _mm_slli_epi32(_mm_and_si128(pixels, low), 16));
}

inline __m128i loadWord(const uint8_t* from) {
    uint32_t word;
    std::memcpy(&word, from, 4);
    return _mm_cvtsi32_si128(static_cast<int>(word));
}

inline void storeWord(uint8_t* to, __m128i from) {
    const uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(from));
    std::memcpy(to, &word, 4);
}

// None and Up rows of 4-byte pixels, exchanged: four pixels a step, then one.
void unfilterUpSwapped(bool up, const uint8_t* in, const uint8_t* above, uint8_t* out, size_t width) {
    size_t i = 0;
    for (; i + 4 <= width; i += 4) {
        __m128i pixels = swapRedBlue(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)));
        if (up) pixels = _mm_add_epi8(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + 4 * i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), pixels);
    }
    for (; i < width; ++i) {
        __m128i pixel = swapRedBlue(loadWord(in + 4 * i));
        if (up) pixel = _mm_add_epi8(pixel, loadWord(above + 4 * i));
        storeWord(out + 4 * i, pixel);
    }
}

// Two Average rows of 4-byte pixels at once, exchanged, the second a pixel behind the first
// (it takes the first's pixel as its pixel above): at each step the low word of one register
// holds pixel i of the first row and the next word pixel i - 1 of the second. A pixel is the
// filtered bytes plus the mean of the left and above bytes rounded down; the processor's mean
// rounds up, which is the mean rounded down of the complements, complemented. So the register
// carries the complements of the pixels, and the chain from one step to the next is three
// instructions for two pixels, against four for one in 16-bit lanes.
void unfilterAveragePairSwapped(const uint8_t* in, const uint8_t* above, uint8_t* out, const uint8_t* nextIn,
                                uint8_t* nextOut, size_t width) {
    const __m128i ones = _mm_set1_epi32(-1);
    // The complements of the pixels to the left: nothing is left of the first pixel.
    __m128i carried = ones;
    const auto step = [&](__m128i filteredFirst, __m128i filteredSecond, __m128i notAbove) {
        const __m128i filtered = swapRedBlue(_mm_unpacklo_epi32(filteredFirst, filteredSecond));
        // Above the second row's pixel is the first row's pixel just made before.
        const __m128i notUp = _mm_unpacklo_epi32(notAbove, carried);
        carried = _mm_sub_epi8(_mm_avg_epu8(carried, notUp), filtered);
        return _mm_xor_si128(carried, ones);
    };
    if (width == 0) return;
    storeWord(out, step(loadWord(in), _mm_setzero_si128(), _mm_xor_si128(loadWord(above), ones)));
    for (size_t i = 1; i < width; ++i) {
        const __m128i pixels = step(loadWord(in + 4 * i), loadWord(nextIn + 4 * (i - 1)),
                                    _mm_xor_si128(loadWord(above + 4 * i), ones));
        storeWord(out + 4 * i, pixels);
        storeWord(nextOut + 4 * (i - 1), _mm_srli_si128(pixels, 4));
    }
    const __m128i last = step(_mm_setzero_si128(), loadWord(nextIn + 4 * (width - 1)), ones);
    storeWord(nextOut + 4 * (width - 1), _mm_srli_si128(last, 4));
}

// RGBA rows of 8-bit samples unfiltered straight into BGRA output rows: one pass over the
// pixels, where unfiltering into a row buffer and converting took two.
bool unfilterRgbaIntoBgra(const PngImage& image, const PngOutput& output, uint8_t* pixels, uint8_t* zeros) {
    const size_t width = image.width;
    return unfilterRowsIntoOutput(
        image, output, pixels, zeros, 4 * width, true, filterAverage,
        [&](const uint8_t* in, const uint8_t* above, uint8_t* out, const uint8_t* nextIn, uint8_t* nextOut) {
            unfilterAveragePairSwapped(in, above, out, nextIn, nextOut, width);
        },
        [&](uint8_t filter, const uint8_t* in, const uint8_t* above, uint8_t* out) {
            if (filter == filterNone || filter == filterUp) unfilterUpSwapped(filter == filterUp, in, above, out, width);
            else unfilterRowLanes<4, true>(filter, in, above, out, 4 * width);
        });
}
#endif

using Unfilter = void (*)(uint8_t, const uint8_t*, const uint8_t*, uint8_t*, size_t);

Unfilter unfilterFor(uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 16: return unfilterRow<2>;
#if defined(__SSE2__)
    case 24: return unfilterRowLanes<3>;
    case 32: return unfilterRowLanes<4>;
#else
    case 24: return unfilterRow<3>;
    case 32: return unfilterRow<4>;
#endif
    case 48: return unfilterRow<6>;
    case 64: return unfilterRow<8>;
    default: return unfilterRow<1>;
    }
}

// Every 2-bit sample of a byte becomes a 4-bit one: samples a b c d give the bytes ab and cd.
struct Widen2To4 {
    uint8_t pairs[256][2];
    constexpr Widen2To4() : pairs() {
        for (unsigned s = 0; s < 256; ++s) {
            pairs[s][0] = static_cast<uint8_t>((s >> 6) << 4 | ((s >> 4) & 3));
            pairs[s][1] = static_cast<uint8_t>(((s >> 2) & 3) << 4 | (s & 3));
        }
    }
};
constexpr Widen2To4 widen2To4;

// Picks bytes `from` apart into pixels `to` apart, in the order given by `pick`.
template <unsigned from, unsigned to>
void pickBytes(const uint8_t* in, uint8_t* out, uint32_t width, const uint8_t (&pick)[to]) {
    for (uint32_t i = 0; i < width; ++i, in += from, out += to)
        for (unsigned k = 0; k < to; ++k) out[k] = in[pick[k]];
}

// Words of the row in the order of its bytes, first byte lowest, on a machine of either byte
// order.
template <typename Word>
Word littleEndian(Word word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    Word swapped = 0;
    for (unsigned i = 0; i < sizeof word; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xFF);
    return swapped;
#else
    return word;
#endif
}
template <typename Word>
Word load(const uint8_t* from) {
    Word word;
    std::memcpy(&word, from, sizeof word);
    return littleEndian(word);
}
template <typename Word>
void store(uint8_t* to, Word word) {
    word = littleEndian(word);
    std::memcpy(to, &word, sizeof word);
}

// The three colour bytes R, G, B of each pixel, `from` bytes apart with the high byte of each
// sample first, stored as B, G, R. Each pixel but the last is written as a 4-byte word whose
// fourth byte the next pixel overwrites, so nothing is read or written past the row.
template <unsigned from>
void storeBgr(const uint8_t* in, uint8_t* out, uint32_t width) {
    constexpr unsigned g = from / 3, b = 2 * from / 3;
    for (uint32_t i = 1; i < width; ++i, in += from, out += 3) {
        const uint64_t pixel = from == 3 ? load<uint32_t>(in) : load<uint64_t>(in);
        store<uint32_t>(out, static_cast<uint32_t>((pixel >> 8 * b & 0xFF) | (pixel >> 8 * g & 0xFF) << 8 |
                                           (pixel & 0xFF) << 16));
    }
    if (width) {
        out[0] = in[b];
        out[1] = in[g];
        out[2] = in[0];
    }
}

// R, G, B, A stored as B, G, R, A: two pixels per word, R and B exchanged.
void rgbaToBgra(const uint8_t* in, uint8_t* out, uint32_t width) {
    constexpr uint64_t keep = 0xFF00FF00FF00FF00, low = 0x000000FF000000FF;
    uint32_t i = 0;
    for (; i + 2 <= width; i += 2, in += 8, out += 8) {
        const uint64_t pair = load<uint64_t>(in);
        store<uint64_t>(out, (pair & keep) | (pair >> 16 & low) | (pair & low) << 16);
    }
    if (i < width) {
        const uint32_t pixel = load<uint32_t>(in);
        store<uint32_t>(out, (pixel & 0xFF00FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16);
    }
}

// Converts one unfiltered row of `width` pixels (inBytes long) by converter number.
void convertRow(uint32_t converter, const uint8_t* in, size_t inBytes, uint8_t* out, uint32_t width) {
    switch (converter) {
    case 0x0B: {
        const size_t outBytes = (uint64_t{width} * 4 + 7) / 8;
        for (size_t i = 0; i < inBytes; ++i) {
            out[2 * i] = widen2To4.pairs[in[i]][0];
            if (2 * i + 1 < outBytes) out[2 * i + 1] = widen2To4.pairs[in[i]][1];
        }
        break;
    }
    case 0x06: return pickBytes<2, 1>(in, out, width, {0});
    case 0x0A: return pickBytes<4, 1>(in, out, width, {0});
    case 0x0C: return storeBgr<3>(in, out, width);
    case 0x07: return storeBgr<6>(in, out, width);
    case 0x0E: return rgbaToBgra(in, out, width);
    case 0x0D: return pickBytes<4, 3>(in, out, width, {2, 1, 0});
    case 0x09: return pickBytes<8, 4>(in, out, width, {4, 2, 0, 6});
    case 0x08: return pickBytes<8, 3>(in, out, width, {4, 2, 0});
    default: std::memcpy(out, in, inBytes); break;
    }
}

// Pixels of `size` bytes, `dx` pixels apart in the output row. The size is a template
// argument so that each copy is a move or two rather than a call.
template <unsigned size>
void scatterWhole(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t dx) {
    for (uint32_t i = 0; i < count; ++i, in += size, out += size_t{dx} * size) std::memcpy(out, in, size);
}

// Puts the converted pixels of a pass row at their places in an output row.
void scatterPixels(const uint8_t* in, uint32_t count, uint8_t* out, const PngPass& pass,
                   uint32_t bitCount) {
    if (bitCount >= 8) {
        const uint32_t size = bitCount / 8;
        uint8_t* first = out + size_t{pass.x0} * size;
        switch (size) {
        case 1: return scatterWhole<1>(in, count, first, pass.dx);
        case 3: return scatterWhole<3>(in, count, first, pass.dx);
        case 4: return scatterWhole<4>(in, count, first, pass.dx);
        default:  // no output format has pixels of another whole number of bytes
            for (uint32_t i = 0; i < count; ++i)
                std::memcpy(first + size_t{i} * pass.dx * size, in + size_t{i} * size, size);
            return;
        }
    }
    const unsigned mask = (1u << bitCount) - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t from = size_t{i} * bitCount;
        const unsigned sample = (in[from / 8] >> (8 - bitCount - from % 8)) & mask;
        const size_t to = (pass.x0 + size_t{i} * pass.dx) * bitCount;
        out[to / 8] = static_cast<uint8_t>(out[to / 8] | sample << (8 - bitCount - to % 8));
    }
}

// Walks the rows of one image (or one pass), unfiltering each into one of two row buffers. A
// row of filter 0 is used where it lies in rawImage.
class RowReader {
public:
    RowReader(const uint8_t* raw, size_t rowBytes, uint32_t bitsPerPixel, uint8_t* buffers)
        : raw_(raw), rowBytes_(rowBytes), unfilter_(unfilterFor(bitsPerPixel)), buffers_(buffers) {
        std::memset(buffers_ + rowBytes_, 0, rowBytes_);
        above_ = buffers_ + rowBytes_;
    }

    // The next unfiltered row, or null for an unknown filter type.
    const uint8_t* next() {
        const uint8_t filter = raw_[0];
        const uint8_t* data = raw_ + 1;
        raw_ += 1 + rowBytes_;
        if (filter > filterPaeth) return nullptr;
        if (filter == filterNone) return above_ = data;
        uint8_t* row = above_ == buffers_ ? buffers_ + rowBytes_ : buffers_;
        unfilter_(filter, data, above_, row, rowBytes_);
        return above_ = row;
    }

    const uint8_t* rawPosition() const { return raw_; }

private:
    const uint8_t* raw_;
    size_t rowBytes_;
    Unfilter unfilter_;
    uint8_t* buffers_;
    const uint8_t* above_;
};

// Rows that the output keeps as they are (grey and palette pictures) are unfiltered straight
// into it, each output row then serving as the row above the next: one pass over the pixels
// fewer than unfiltering into a buffer and copying.
bool unfilterIntoOutput(const PngImage& image, const PngOutput& output, uint8_t* pixels, uint8_t* zeros) {
    const uint32_t bitsPerPixel = pngBitsPerPixel(image);
    const size_t rowBytes = pngRowBytes(image.width, bitsPerPixel);
    const Unfilter unfilter = unfilterFor(bitsPerPixel);
    return unfilterRowsIntoOutput(
        image, output, pixels, zeros, rowBytes, bitsPerPixel <= 8, filterPaeth,
        [&](const uint8_t* in, const uint8_t* above, uint8_t* out, const uint8_t* nextIn, uint8_t* nextOut) {
            unfilterPaethPair(in, above, out, nextIn, nextOut, rowBytes);
        },
        [&](uint8_t filter, const uint8_t* in, const uint8_t* above, uint8_t* out) {
            if (filter == filterNone) std::memcpy(out, in, rowBytes);
            else unfilter(filter, in, above, out, rowBytes);
        });
}

bool fillPlain(const PngImage& image, const PngOutput& output, uint8_t* pixels, uint8_t* buffers) {
    if (output.converter == 0) return unfilterIntoOutput(image, output, pixels, buffers);
#if defined(__SSE2__)
    if (output.converter == 0x0E) return unfilterRgbaIntoBgra(image, output, pixels, buffers);
#endif
    const uint32_t bitsPerPixel = pngBitsPerPixel(image);
    const size_t rowBytes = pngRowBytes(image.width, bitsPerPixel);
    RowReader rows(image.rawImage, rowBytes, bitsPerPixel, buffers);
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = rows.next();
        if (!row) return false;
        convertRow(output.converter, row, rowBytes, pixels + size_t{y} * output.stride, image.width);
    }
    return true;
}

bool fillInterlaced(const PngImage& image, const PngOutput& output, uint8_t* pixels,
                    uint8_t* buffers, uint8_t* converted) {
    const uint32_t bitsPerPixel = pngBitsPerPixel(image);
    if (output.bitCount < 8) std::memset(pixels, 0, size_t{output.stride} * image.height);
    const uint8_t* raw = image.rawImage;
    for (const PngPass& pass : adam7Passes) {
        const uint32_t width = passExtent(image.width, pass.x0, pass.dx);
        const uint32_t height = passExtent(image.height, pass.y0, pass.dy);
        if (!width || !height) continue;
        const size_t rowBytes = pngRowBytes(width, bitsPerPixel);
        RowReader rows(raw, rowBytes, bitsPerPixel, buffers);
        for (uint32_t j = 0; j < height; ++j) {
            const uint8_t* row = rows.next();
            if (!row) return false;
            uint8_t* target = pixels + (pass.y0 + size_t{j} * pass.dy) * output.stride;
            if (pass.dx == 1) {
                convertRow(output.converter, row, rowBytes, target, width);
            } else {
                convertRow(output.converter, row, rowBytes, converted, width);
                scatterPixels(converted, width, target, pass, output.bitCount);
            }
        }
        raw = rows.rawPosition();
    }
    return true;
}

}  // namespace

int pngFillPixels(PngImage& image, const PngOutput& output, uint8_t* pixels, const PngHeap& heap) {
    const size_t rowBytes = pngRowBytes(image.width, pngBitsPerPixel(image));
    uint8_t* buffers = static_cast<uint8_t*>(heap.allocate(2 * rowBytes + output.stride));
    if (!buffers) {
        image.lastError = pngNoMemory;
        return 0;
    }
    const bool filled = image.interlaceMethod
                            ? fillInterlaced(image, output, pixels, buffers, buffers + 2 * rowBytes)
                            : fillPlain(image, output, pixels, buffers);
    heap.release(buffers);
    return filled ? 1 : 0;
}
