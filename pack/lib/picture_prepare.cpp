/*
 * Turns a picture file into what the player will show. It reads the format and header facts, then
 * refuses truncated JPEGs, unreadable files and oversized pictures. When the shown picture exceeds
 * its box, is stored turned, or is a kind the player refuses, it decodes, scales in the stored
 * orientation, turns the result upright, drops an all-opaque alpha channel and re-encodes as PNG
 * or JPEG. Otherwise the original bytes are returned untouched. out.what collects French phrases
 * naming each change, and out.changed is set only when the bytes were replaced.
 */
#include "pack/lib/picture_prepare.h"

#include <algorithm>
#include <unordered_set>

#include "core/media/picture_fit_size.h"
#include "pack/lib/exif_orientation.h"
#include "pack/lib/picture_codec.h"
#include "pack/lib/picture_format.h"

namespace {

// Orientation is read only from JPEG and PNG files; other formats are treated as upright.
int orientationOf(const std::vector<uint8_t>& file, PictureFormat format) {
    if (format == PictureFormat::jpeg) return jpegOrientation(file.data(), file.size());
    if (format == PictureFormat::png) return pngOrientation(file.data(), file.size());
    return kOrientationUpright;
}

// Alpha is the last channel of each pixel, so the scan starts at channels - 1 and steps by
// channels; a single byte below 255 counts as transparency.
bool usesAlpha(const Pixels& p) {
    if (p.channels != 2 && p.channels != 4) return false;
    for (size_t i = p.channels - 1; i < p.data.size(); i += p.channels)
        if (p.data[i] != 255) return true;
    return false;
}

// Only called with 2 or 4 channels: it keeps the first channels - 1 bytes of each pixel, so 4
// becomes 3 and 2 becomes 1.
Pixels withoutAlpha(const Pixels& in) {
    Pixels out{in.width, in.height, in.channels - 1, {}};
    out.data.reserve(static_cast<size_t>(in.width) * in.height * out.channels);
    for (size_t i = 0; i < in.data.size(); i += in.channels)
        out.data.insert(out.data.end(), in.data.begin() + i, in.data.begin() + i + out.channels);
    return out;
}

// Each pixel's channels, at most four bytes, are packed into one key. The scan stops as soon as
// the set exceeds kFewColours, so a photograph returns early.
bool hasFewColours(const Pixels& p) {
    std::unordered_set<uint32_t> colours;
    for (size_t i = 0; i < p.data.size(); i += p.channels) {
        uint32_t c = 0;
        for (int k = 0; k < p.channels; ++k) c = c << 8 | p.data[i + k];
        if (colours.insert(c).second && colours.size() > kFewColours) return false;
    }
    return true;
}

// Joins parts with a comma, for example "reduite, redressee".
void addWhat(std::string& what, const std::string& part) { what += (what.empty() ? "" : ", ") + part; }

std::string sizeText(long long width, long long height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

// For each output pixel the source pixel is found. With orientation 6 and a stored 4 x 2 picture,
// the output is 2 x 4, and output (0,0) takes stored (0,1), the bottom-left pixel: a clockwise
// quarter turn.
Pixels orientPixels(const Pixels& in, int orientation) {
    // Orientation 1 and any value outside 2 to 8 return the input unchanged.
    if (orientation < 2 || orientation > 8) return in;
    const bool sideways = orientationTurnsSideways(orientation);
    const int w = in.width, h = in.height, n = in.channels;
    Pixels out{sideways ? h : w, sideways ? w : h, n, {}};
    out.data.resize(in.data.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The stored pixel shown at (x, y).
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            }
            std::copy_n(in.data.begin() + (static_cast<size_t>(sy) * w + sx) * n, n,
                        out.data.begin() + (static_cast<size_t>(y) * out.width + x) * n);
        }
    }
    return out;
}

bool preparePicture(const std::vector<uint8_t>& file, int boxWidth, int boxHeight, PreparedPicture& out,
                    std::string& problem) {
    // out.bytes starts as a copy of the file, so every early true return keeps the original bytes.
    out = PreparedPicture{};
    out.bytes = file;
    const PictureFormat format = pictureFormatOf(file.data(), file.size());
    // Unknown formats pass through as they are, with no problem reported.
    if (format == PictureFormat::unknown) return true;
    const char* refusal = playerRefusal(file.data(), file.size());
    JpegFacts jpeg;
    // A truncated JPEG is refused even when the decoder could still read its start.
    if (format == PictureFormat::jpeg && readJpegFacts(file.data(), file.size(), jpeg) && !jpeg.ended) {
        problem = "image abimee: le fichier JPEG est coupe avant sa fin";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    const bool infoRead = pictureInfo(file.data(), file.size(), width, height, channels) && width > 0 && height > 0;
    // Arithmetic-coded JPEGs that the decoder cannot read are kept as they are and labelled,
    // rather than refused.
    if (!infoRead && format == PictureFormat::jpeg && isArithmeticJpeg(jpeg)) {
        out.what = kArithmeticKept;
        return true;
    }
    if (!infoRead) {
        problem = refusal ? std::string(refusal) + ": ni le lecteur ni tamzo-pack ne savent le lire; "
                                                   "l'enregistrer en JPEG ordinaire ou en PNG"
                          : "image illisible ou abimee";
        return false;
    }
    out.widthBefore = out.width = width;
    out.heightBefore = out.height = height;
    // The product is computed in long long so that 50000 x 50000 cannot overflow int.
    if (static_cast<long long>(width) * height > kMaxPicturePixels) {
        problem = "image trop grande (" + sizeText(width, height) + " pixels, au plus " +
                  std::to_string(kMaxPicturePixels / 1000000) + " millions): la reduire avant de l'utiliser";
        return false;
    }
    out.orientation = orientationOf(file, format);
    const bool sideways = orientationTurnsSideways(out.orientation);
    // The box is compared with the shown size: a 4000 x 3000 photo with orientation 6 is shown
    // 3000 x 4000.
    const int shownWidth = sideways ? height : width, shownHeight = sideways ? width : height;
    const bool tooLarge = shownWidth > boxWidth || shownHeight > boxHeight;

    Pixels pixels;
    std::string reason;
    if (!decodePicture(file.data(), file.size(), pixels, reason)) {
        problem = "image illisible ou abimee (" + reason + ")";
        return false;
    }
    // Nothing to scale, turn or convert, so the original bytes are kept.
    if (!tooLarge && out.orientation == kOrientationUpright && !refusal) return true;
    // Counted before scaling, which blends the edges of a drawing into new colours.
    const bool fewColours = hasFewColours(pixels);

    // The size the player gives the source is one it shows at 1:1: one side fills the box.
    const PictureSize target = tooLarge ? fitPictureSize(shownWidth, shownHeight, boxWidth, boxHeight)
                                        : PictureSize{shownWidth, shownHeight};
    // The target is in shown orientation, but scaling happens before turning, so the sides are
    // swapped back: a shown 600 x 800 target for a sideways picture is scaled to a stored 800 x
    // 600.
    const int storedWidth = sideways ? target.height : target.width;
    const int storedHeight = sideways ? target.width : target.height;
    // Resampling is skipped when only turning or conversion is needed.
    if (storedWidth != width || storedHeight != height) pixels = resizePixels(pixels, storedWidth, storedHeight);
    pixels = orientPixels(pixels, out.orientation);
    if ((pixels.channels == 2 || pixels.channels == 4) && !usesAlpha(pixels)) pixels = withoutAlpha(pixels);

    // Photographs come as JPEG and stay JPEG; PNG, GIF and drawings saved as BMP stay
    // lossless, and so does transparency.
    const bool png = format == PictureFormat::png || format == PictureFormat::gif || pixels.channels == 2 ||
                     pixels.channels == 4 || (format == PictureFormat::bmp && fewColours);
    // An empty result means the stb writer produced nothing.
    std::vector<uint8_t> encoded = png ? encodePng(pixels) : encodeJpeg(pixels, kPreparedJpegQuality);
    if (encoded.empty()) {
        problem = "image impossible a reencoder";
        return false;
    }
    if (tooLarge) addWhat(out.what, "reduite");
    if (out.orientation != kOrientationUpright) addWhat(out.what, "redressee");
    if (refusal) addWhat(out.what, std::string("convertie (") + refusal + ")");
    out.bytes = std::move(encoded);
    // The reported size is that of the final, upright pixels; widthBefore and heightBefore keep
    // the stored size.
    out.width = pixels.width;
    out.height = pixels.height;
    out.changed = true;
    return true;
}
