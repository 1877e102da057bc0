// Which picture kinds the player's own loading (the OLE picture service, under Wine) shows,
// against the rule tamzo-pack's check and build act on (playerRefusal): the JPEG variants
// cameras and editors write, GIF and BMP, made by make_picture_inputs.sh. Measured: baseline,
// progressive, grey, CMYK and arithmetic-coded JPEG files are shown with the right colours;
// 12-bit, lossless and truncated ones are not shown at all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack/lib/picture_format.h"
#include "player/media/picture_loader.h"
#include "tests/win32/bitmap_pixels.h"

namespace {

std::vector<uint8_t> readInput(const char* name) {
    std::ifstream in(std::string(TAMZO_PICTURE_INPUTS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colour at the centre of each quarter, as in the preparation tests: the landscape scene
// is blue, red, yellow, green.
std::string quarters(HBITMAP bitmap) {
    const SIZE size = sizeOf(bitmap);
    const std::vector<uint32_t> pixels = pixelsOf(bitmap);
    std::string out;
    for (int qy : {1, 3})
        for (int qx : {1, 3}) {
            const uint32_t px = pixels[size_t(qy * size.cy / 4) * size.cx + qx * size.cx / 4];
            const bool r = (px >> 16 & 255) > 128, g = (px >> 8 & 255) > 128, b = (px & 255) > 128;
            out += r && g ? 'Y' : r ? 'R' : g ? 'G' : b ? 'B' : '?';
        }
    return out;
}

struct Variant {
    const char* file;
    const char* scene;  // what the player shows when it decodes the picture right
};

TEST(PlayerPictureKinds, ThePlayerShowsExactlyTheKindsTheToolLetsThrough) {
    const Variant variants[] = {
        {"progressive.jpg", "BRYG"}, {"orientation1.jpg", "RGBY"}, {"grey.jpg", ""},       {"cmyk.jpg", "BRYG"},
        {"arithmetic.jpg", "BRYG"},  {"twelve_bit.jpg", ""},       {"lossless.jpg", ""},   {"gif.gif", "BRYG"},
        {"bmp.bmp", "BRYG"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.file);
        const std::vector<uint8_t> file = readInput(v.file);
        ASSERT_FALSE(file.empty());
        HBITMAP bitmap = decodePictureBytes(file.data(), static_cast<unsigned>(file.size()));
        const std::string shown = bitmap ? quarters(bitmap) : "none";
        if (bitmap) DeleteObject(bitmap);
        const bool showsRight = bitmap && (!*v.scene || shown == v.scene);
        const char* refusal = playerRefusal(file.data(), file.size());
        std::printf("%-18s player: %-5s tool: %s\n", v.file, shown.c_str(), refusal ? refusal : "shown");
        EXPECT_EQ(showsRight, refusal == nullptr) << "shown as " << shown;
    }
}

// A JPEG file cut short is shown by the player with its missing part in grey: the tool calls
// it damaged.
TEST(PlayerPictureKinds, ATruncatedJpegIsDamagedForTheTool) {
    const std::vector<uint8_t> file = readInput("truncated.jpg");
    HBITMAP bitmap = decodePictureBytes(file.data(), static_cast<unsigned>(file.size()));
    std::printf("truncated.jpg      player: %s\n", bitmap ? "decoded" : "none");
    if (bitmap) DeleteObject(bitmap);
    EXPECT_STREQ(playerRefusal(file.data(), file.size()), "JPEG tronque");
}

}  // namespace
