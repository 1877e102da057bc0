// Pictures from resources of this program: OLE for "IMG", the PNG decoder for RT_RCDATA, the
// fitting rule, and the messages of the failures that have one.
#include <float.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/media/picture_loader.h"
#include "picture_test_ids.h"
#include "tests/win32/bitmap_pixels.h"
#include "tests/win32/message_box_watch.h"

namespace {

// The picture resources are built into this test executable.
HINSTANCE self() { return GetModuleHandleA(nullptr); }

// Creates a bitmap compatible with the screen, then releases the screen DC at once.
HBITMAP screenBitmap(int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The scale is set by the tighter side and the other side is cut down, not rounded. For 1000 x
// 333, the width gives a scale of 0.26, and 333 x 0.26 = 86.58 becomes 86. Small inputs are
// enlarged too, so 1 x 1 becomes 260 x 260. The input bitmap is deleted and a new bitmap is
// returned.
TEST(FitBitmapToBox, LargestSizeThatKeepsTheShape) {
    const struct {
        int width, height, fittedWidth, fittedHeight;
    } cases[] = {{45, 50, 233, 260},    {520, 390, 260, 195}, {640, 480, 260, 195},
                 {100, 50, 260, 130},   {1000, 333, 260, 86}, {333, 1000, 86, 260},
                 {300, 200, 260, 173},  {90, 200, 116, 260},  {1, 1, 260, 260},
                 {260, 260, 260, 260}};
    for (const auto& c : cases) {
        HBITMAP input = screenBitmap(c.width, c.height);
        ASSERT_NE(input, nullptr);
        HBITMAP fitted = fitBitmapToBox(input, 260, 260);
        ASSERT_NE(fitted, nullptr) << c.width << "x" << c.height;
        EXPECT_NE(fitted, input);
        EXPECT_EQ(GetObjectType(input), 0u) << "the input is deleted";
        const SIZE size = sizeOf(fitted);
        EXPECT_EQ(size.cx, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.cy, c.fittedHeight) << c.width << "x" << c.height;
        DeleteObject(fitted);
    }
    EXPECT_EQ(fitBitmapToBox(nullptr, 260, 260), nullptr);
}

// A DLL loaded into the process may leave the x87 unit at 53 or 24 bits; the fitting keeps
// its extended precision all the same, and leaves the thread's precision as it found it.
TEST(FitBitmapToBox, ExtendedPrecisionWhateverTheThreadWasLeftAt) {
    // The thread's control word is saved and restored at the end, so the other tests keep their
    // precision.
    const unsigned int before = _controlfp(0, 0);
    for (unsigned int precision : {unsigned(_PC_53), unsigned(_PC_24), unsigned(_PC_64)}) {
        _controlfp(precision, _MCW_PC);
        const struct {
            int width, height, fittedWidth;
        } cases[] = {{45, 50, 233}, {90, 200, 116}};  // 234 and 117 at 53 bits
        for (const auto& c : cases) {
            HBITMAP fitted = fitBitmapToBox(screenBitmap(c.width, c.height), 260, 260);
            EXPECT_EQ(sizeOf(fitted).cx, c.fittedWidth) << c.width << "x" << c.height << std::hex << " pc " << precision;
            DeleteObject(fitted);
        }
        // Only the precision bits are compared, so the fitting must hand back exactly the
        // precision that was set.
        EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, precision) << "the precision is given back";
    }
    _controlfp(before, _MCW_PC);
}

// The JPEG is 40 x 30, and 260 / 40 = 6.5 gives 260 x 195. The channels are read as 0x00RRGGBB,
// and no message box may appear.
TEST(LoadPictureResource, JpegIsDecodedAndFitted) {
    MessageBoxWatch watch;
    HBITMAP picture = loadPictureResource(self(), jpegPicture, "IMG", 260, 260);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(sizeOf(picture).cx, 260);
    EXPECT_EQ(sizeOf(picture).cy, 195) << "40 x 30";
    const std::vector<uint32_t> pixels = pixelsOf(picture);
    auto red = [](uint32_t pixel) { return (pixel >> 16) & 0xFF; };
    auto blue = [](uint32_t pixel) { return pixel & 0xFF; };
    EXPECT_GT(red(pixels.front()), 200u) << "red on top";
    EXPECT_GT(blue(pixels.back()), 200u) << "blue below";
    EXPECT_LT(red(pixels.back()), 50u);
    DeleteObject(picture);
    EXPECT_TRUE(watch.seen().empty());
}

// Every one of three loads of the exchanged resource must match the plain picture pixel for pixel,
// so no state from one load changes the next.
TEST(LoadPictureResource, ExchangedHalvesGiveTheSamePictureOnEveryLoad) {
    HBITMAP plain = loadPictureResource(self(), jpegPicture, "IMG", 260, 260);
    ASSERT_NE(plain, nullptr);
    const std::vector<uint32_t> expected = pixelsOf(plain);
    DeleteObject(plain);
    for (int load = 0; load < 3; ++load) {
        HBITMAP answer = loadPictureResource(self(), exchangedJpegPicture, "IMG", 260, 260);
        ASSERT_NE(answer, nullptr) << load;
        EXPECT_TRUE(pixelsOf(answer) == expected) << load;
        DeleteObject(answer);
    }
}

// Requested under "IMG", the picture is still found and decoded as a PNG. Fitting 45 x 50 gives
// 233 x 260, as in the fitting cases.
TEST(LoadPictureResource, PngUnderRcDataIsFittedLikeAJpeg) {
    MessageBoxWatch watch;
    HBITMAP picture = loadPictureResource(self(), pngOnlyPicture, "IMG", 260, 260);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(sizeOf(picture).cx, 233);
    EXPECT_EQ(sizeOf(picture).cy, 260);
    const std::vector<uint32_t> pixels = pixelsOf(picture);
    EXPECT_EQ(pixels[0] & 0xFF, 128u) << "blue 128 everywhere";
    DeleteObject(picture);
    EXPECT_TRUE(watch.seen().empty());
}

// A missing resource, a resource that is not a picture, and a resource that is not a PNG all
// return null without any message box.
TEST(LoadPictureResource, MissingOrUnreadablePicturesGiveNothingSilently) {
    MessageBoxWatch watch;
    for (unsigned id : {unsigned(missingPicture), unsigned(notAPicture), unsigned(notAPng)})
        EXPECT_EQ(loadPictureResource(self(), id, "IMG", 260, 260), nullptr) << id;
    EXPECT_TRUE(watch.seen().empty());
}

// Each PNG failure shows exactly one message box, with the system error icon and the text given
// for its case.
TEST(LoadPictureResource, PngFailuresAreShownWithTheErrorIcon) {
    const struct {
        unsigned id;
        const char* message;
    } cases[] = {{brokenDeflatePng, "Error: couldn't decode PNG resource"},
                 {badFilterPng, "Error: couldn't create bitmap"}};
    for (const auto& c : cases) {
        MessageBoxWatch watch;
        EXPECT_EQ(loadPictureResource(self(), c.id, "IMG", 260, 260), nullptr);
        const std::vector<SeenMessage> seen = watch.seen();
        ASSERT_EQ(seen.size(), 1u) << c.id;
        EXPECT_EQ(seen[0].text, c.message);
        EXPECT_EQ(seen[0].icon, LoadIconA(nullptr, IDI_ERROR)) << c.id;
    }
}

// Decoding without fitting keeps the picture's own 40 x 30 size. The 13 is the length of "not a
// picture" without its terminator.
TEST(DecodePictureBytes, GivesThePictureAtItsOwnSize) {
    HRSRC resource = FindResourceA(self(), MAKEINTRESOURCEA(jpegPicture), "IMG");
    ASSERT_NE(resource, nullptr);
    const void* bytes = LockResource(LoadResource(self(), resource));
    HBITMAP picture = decodePictureBytes(bytes, SizeofResource(self(), resource));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(sizeOf(picture).cx, 40);
    EXPECT_EQ(sizeOf(picture).cy, 30);
    DeleteObject(picture);
    EXPECT_EQ(decodePictureBytes("not a picture", 13), nullptr);
}

}  // namespace
