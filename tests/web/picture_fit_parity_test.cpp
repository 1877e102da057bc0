// The picture fit of this build against the player's, recorded under Wine for every picture
// of 1..4000 x 1..4000 pixels in the 260 x 260 box (scripts/record_picture_fits.sh): the
// recording lists the pictures whose fit is not the exact one and hashes every fit by blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "core/media/picture_fit_size.h"

namespace {

// The recording holds one hash per block of 100 widths, so 4000 / 100 gives 40 blocks.
constexpr int kBox = 260;
constexpr int kLargest = 4000;
constexpr int kBlock = 100;

// differing holds the player's fit for each (width, height) whose fit is not exactFit's; every
// other size is taken to fit as exactFit says.
struct Recording {
    std::map<std::pair<int, int>, PictureSize> differing;
    std::map<int, uint64_t> blockHash;  // by first width
};

// Reads "differ W H FW FH" and "block FIRST HEX" lines and ignores any other kind; an unreadable
// file gives an empty recording, which the size assertions then reject.
Recording readRecording() {
    Recording r;
    std::ifstream in(TAMZO_PICTURE_FITS);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "differ") {
            int w, h, fw, fh;
            fields >> w >> h >> fw >> fh;
            r.differing[{w, h}] = {fw, fh};
        } else if (kind == "block") {
            int first;
            std::string hash;
            fields >> first >> hash;
            r.blockHash[first] = std::stoull(hash, nullptr, 16);
        }
    }
    return r;
}

// The longer side takes the whole box and the shorter is scaled down and floored, never below 1:
// 1000 x 333 gives 260 x 333·260/1000 = 260 x 86. The product is taken in 64 bits.
PictureSize exactFit(int w, int h) {
    auto floored = [](int a, int b) {
        int v = static_cast<int>(static_cast<int64_t>(a) * kBox / b);
        return v < 1 ? 1 : v;
    };
    return w >= h ? PictureSize{kBox, floored(h, w)} : PictureSize{floored(w, h), kBox};
}

// An FNV-1a step over the two low bytes of the value, low byte first; every fit in a 260 box fits
// in two bytes.
void mix(uint64_t& hash, int value) {
    for (int i = 0; i < 2; ++i) {
        hash ^= static_cast<uint64_t>((value >> (8 * i)) & 0xff);
        hash *= 0x100000001b3ULL;
    }
}

TEST(PictureFitParity, EveryPictureUpTo4000PixelsFitsAsInThePlayer) {
    const Recording recorded = readRecording();
    // More than 1000 differing sizes guards against a recording that is cut short or empty.
    ASSERT_EQ(recorded.blockHash.size(), static_cast<size_t>(kLargest / kBlock));
    ASSERT_GT(recorded.differing.size(), 1000u);
    int mismatches = 0;
    // first runs 1, 101, …, 3901; each block covers 100 widths against every height from 1 to
    // 4000.
    for (int first = 1; first <= kLargest; first += kBlock) {
        uint64_t hash = 0xcbf29ce484222325ULL;
        for (int w = first; w < first + kBlock; ++w) {
            for (int h = 1; h <= kLargest; ++h) {
                const PictureSize fit = fitPictureSize(w, h, kBox, kBox);
                auto other = recorded.differing.find({w, h});
                const PictureSize player = other == recorded.differing.end() ? exactFit(w, h) : other->second;
                // Every mismatch is counted, but only the first 10 are reported, so that a broken
                // fit does not flood the output.
                if ((fit.width != player.width || fit.height != player.height) && ++mismatches <= 10)
                    ADD_FAILURE() << w << " x " << h << ": " << fit.width << " x " << fit.height << ", the player "
                                  << player.width << " x " << player.height;
                mix(hash, fit.width);
                mix(hash, fit.height);
            }
        }
        // The hash covers this build's fits, differing or exact, so it catches any change the
        // recording's block hash did not see.
        EXPECT_EQ(hash, recorded.blockHash.at(first)) << "widths from " << first;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PictureFitParity, ExamplesAndExtremeSizes) {
    struct Case {
        int w, h, boxW, boxH, fw, fh;
    };
    // 45 x 50 is expected at 233 x 260 where exactFit gives 45·260/50 = 234. Sizes or boxes of
    // zero or below give 0 x 0.
    const Case cases[] = {
        {45, 50, 260, 260, 233, 260},   {90, 200, 260, 260, 116, 260},  {520, 390, 260, 260, 260, 195},
        {1000, 333, 260, 260, 260, 86}, {333, 1000, 260, 260, 86, 260}, {1, 1, 260, 260, 260, 260},
        {1, 2147483647, 2147483647, 1, 1, 1},
        {0, 50, 260, 260, 0, 0},        {50, -1, 260, 260, 0, 0},       {50, 50, 0, 260, 0, 0},
    };
    for (const Case& c : cases) {
        const PictureSize fit = fitPictureSize(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(fit.width, c.fw) << c.w << " x " << c.h << " in " << c.boxW << " x " << c.boxH;
        EXPECT_EQ(fit.height, c.fh) << c.w << " x " << c.h << " in " << c.boxW << " x " << c.boxH;
    }
}

}  // namespace
