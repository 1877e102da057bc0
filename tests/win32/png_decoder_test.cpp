// The PNG decoder's Win32 operations on PNG files carried as RT_RCDATA resources of this
// program: stage rules, codes, and the bitmaps made in both kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/media/png_decoder.h"
#include "picture_test_ids.h"

namespace {

// The module handle of the running executable, so resource ids are looked up among the pictures
// built into this test program.
HINSTANCE self() { return GetModuleHandleA(nullptr); }

// Pairs a PngImage with pngInit and pngRelease, so every test starts at the empty stage and the
// image is freed even when an ASSERT returns early.
struct Record {
    PngImage image;
    Record() { pngInit(image); }
    ~Record() { pngRelease(image); }
    // Runs the stages in their required order: load, then decode, then create. A failure at either
    // earlier stage gives nullptr, with lastError left as that stage set it.
    HBITMAP bitmap(unsigned id, uint32_t format = pngDefaultFormat, uint32_t kind = 0) {
        if (!pngLoadResource(image, self(), id) || !pngDecode(image)) return nullptr;
        return pngCreateBitmap(image, nullptr, format, kind);
    }
};

// GetObjectA fills the whole DIBSECTION only for a DIB section, so the size check also proves the
// bitmap is one.
DIBSECTION sectionOf(HBITMAP bitmap) {
    DIBSECTION section = {};
    EXPECT_EQ(GetObjectA(bitmap, sizeof section, &section), int(sizeof section));
    return section;
}

// Copies whole rows including their padding: bmWidthBytes rounds each row up to four bytes, so a
// one-pixel 24-bit row yields three colour bytes and one zero.
std::vector<uint8_t> bitsOf(const DIBSECTION& section) {
    const uint8_t* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    return std::vector<uint8_t>(bits, bits + section.dsBm.bmWidthBytes * section.dsBm.bmHeight);
}

// A missing id and an empty resource fail before any PNG data is read; in every failing case the
// image stays at pngEmpty.
TEST(PngDecoderWin, ResourceCodes) {
    const struct {
        unsigned id;
        uint32_t error;
    } cases[] = {{missingPicture, pngNoResource}, {emptyResource, pngResourceUnreadable},
                 {notAPng, pngBroken}, {rgbOnePixelPng, pngOk}};
    for (const auto& c : cases) {
        Record r;
        EXPECT_EQ(pngLoadResource(r.image, self(), c.id), c.error == pngOk ? 1 : 0) << c.id;
        EXPECT_EQ(r.image.lastError, c.error) << c.id;
        EXPECT_EQ(r.image.stage, c.error == pngOk ? pngLoaded : pngEmpty) << c.id;
    }
}

// Walks the stage rules: creation needs a decoded image, and a second load on a loaded image is
// refused without undoing the first.
TEST(PngDecoderWin, StageRules) {
    Record r;
    EXPECT_EQ(pngCreateBitmap(r.image, nullptr, pngDefaultFormat, 0), nullptr);
    EXPECT_EQ(r.image.lastError, pngWrongStage);
    ASSERT_EQ(pngLoadResource(r.image, self(), rgbOnePixelPng), 1);
    EXPECT_EQ(pngLoadResource(r.image, self(), rgbOnePixelPng), 0);
    EXPECT_EQ(r.image.lastError, pngAlreadyLoaded);
    EXPECT_EQ(pngCreateBitmap(r.image, nullptr, pngDefaultFormat, 0), nullptr);
    EXPECT_EQ(r.image.lastError, pngWrongStage);
    ASSERT_EQ(pngDecode(r.image), 1);
    // A format word unlike the decoded image's own is refused with pngFormatMismatch and no
    // bitmap; the word that follows is accepted.
    EXPECT_EQ(pngCreateBitmap(r.image, nullptr, 0x0608010E, 0), nullptr);
    EXPECT_EQ(r.image.lastError, pngFormatMismatch);
    HBITMAP bitmap = pngCreateBitmap(r.image, nullptr, 0x0208010C, 0);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    EXPECT_EQ(pngRelease(r.image), 1);
    EXPECT_EQ(r.image.stage, pngEmpty);
    EXPECT_EQ(r.image.rawImage, nullptr);
}

// rgbaPng's first pixel reads back as RGB(10, 20, 30) in the device-dependent test, while its
// bytes here are 30, 20, 10, so colour bytes are stored blue first. Two-bit grey is widened to one
// 4-bit index per nibble.
TEST(PngDecoderWin, DibSectionsAreTopDownInTheImageLayout) {
    const struct {
        unsigned id;
        int bitCount;
        std::vector<uint8_t> bits;
    } cases[] = {{rgbOnePixelPng, 24, {30, 20, 10, 0}},
                 {rgbaPng, 32, {30, 20, 10, 40, 70, 60, 50, 0}},
                 {grey2BitPng, 4, {0x01, 0x23, 0x30, 0}}};
    for (const auto& c : cases) {
        Record r;
        HBITMAP bitmap = r.bitmap(c.id);
        ASSERT_NE(bitmap, nullptr) << c.id;
        const DIBSECTION section = sectionOf(bitmap);
        EXPECT_EQ(section.dsBm.bmBitsPixel, c.bitCount) << c.id;
        EXPECT_EQ(bitsOf(section), c.bits) << c.id;
        DeleteObject(bitmap);
    }
}

TEST(PngDecoderWin, TwoBitGreyHasFourEvenLevels) {
    Record grey;
    HBITMAP bitmap = grey.bitmap(grey2BitPng);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RGBQUAD table[16] = {};
    ASSERT_GE(GetDIBColorTable(dc, 0, 16, table), 4u);
    // Four levels spread over 0..255 in steps of 255 / 3 = 85: 0, 85, 170, 255.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table[i].rgbRed, 85 * i);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// Kind 1 asks for a device-dependent bitmap, so its colours are read through GetPixel on a memory
// DC.
TEST(PngDecoderWin, DeviceDependentBitmapsShowTheSameColours) {
    Record r;
    HBITMAP bitmap = r.bitmap(rgbaPng, pngDefaultFormat, 1);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(50, 60, 70));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// A broken deflate stream fails inside pngDecode and leaves the image loaded. An unknown filter
// gets through decoding and fails only at bitmap creation, in both kinds.
TEST(PngDecoderWin, BrokenDataFailsAtItsStepAndLeaksNoBitmap) {
    Record broken;
    ASSERT_EQ(pngLoadResource(broken.image, self(), brokenDeflatePng), 1);
    EXPECT_EQ(pngDecode(broken.image), 0);
    EXPECT_EQ(broken.image.lastError, pngBroken);
    EXPECT_EQ(broken.image.stage, pngLoaded);

    // The process's GDI object count must be unchanged after both failed creations, so neither
    // kind may keep a half-made bitmap.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Kind 0 makes a DIB section and kind 1 a device-dependent bitmap.
    for (uint32_t kind : {0u, 1u}) {
        Record badFilter;
        EXPECT_EQ(badFilter.bitmap(badFilterPng, pngDefaultFormat, kind), nullptr) << kind;
        EXPECT_EQ(badFilter.image.lastError, pngOk) << "an unknown filter leaves the code";
        EXPECT_EQ(badFilter.image.stage, pngDecoded);
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

}  // namespace
