/*
 * Identifies a picture by its leading magic bytes and walks a JPEG's marker segments up to the
 * frame header to collect its coding facts. playerRefusal combines both steps: PNG, GIF and BMP
 * pass at once, and a JPEG is checked for the coding processes, precision and truncation that the
 * player cannot show.
 */
#include "pack/lib/picture_format.h"

#include <cstring>

namespace {

// The length test comes first so memcmp never reads past a short buffer.
bool startsWith(const uint8_t* file, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(file, magic, length) == 0;
}

// These are the start-of-frame markers C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic conditioning), which share that range.
bool isFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// A whole file ends with EOI; some cameras and editors append bytes after it, so the last
// kilobyte is searched rather than the last two bytes only.
constexpr size_t kTrailerSearch = 1024;

bool endsWithEoi(const uint8_t* file, size_t size) {
    // For files up to 1 KB the search starts at 2 so that the SOI pair is skipped. With size 10,
    // pairs (8,9) down to (2,3) are tested. With size 5000 the search starts at 3976, covering the
    // last 1024 bytes. A file of 1 byte tests nothing.
    const size_t from = size > kTrailerSearch ? size - kTrailerSearch : 2;
    for (size_t i = size; i-- > from + 1;)
        if (file[i - 1] == 0xFF && file[i] == 0xD9) return true;
    return false;
}

}  // namespace

bool isArithmeticJpeg(const JpegFacts& facts) {
    // These are the arithmetic-coded frame markers: sequential, progressive and their differential
    // forms.
    return facts.frameMarker == 0xC9 || facts.frameMarker == 0xCA || facts.frameMarker == 0xCD || facts.frameMarker == 0xCE;
}

PictureFormat pictureFormatOf(const uint8_t* file, size_t size) {
    // A null buffer is reported as unknown, so readJpegFacts and playerRefusal never read through
    // it.
    if (!file) return PictureFormat::unknown;
    if (startsWith(file, size, "\x89PNG\r\n\x1A\n", 8)) return PictureFormat::png;
    if (startsWith(file, size, "\xFF\xD8\xFF", 3)) return PictureFormat::jpeg;
    if (startsWith(file, size, "GIF87a", 6) || startsWith(file, size, "GIF89a", 6)) return PictureFormat::gif;
    if (startsWith(file, size, "BM", 2)) return PictureFormat::bmp;
    return PictureFormat::unknown;
}

bool readJpegFacts(const uint8_t* file, size_t size, JpegFacts& facts) {
    facts = JpegFacts{};
    if (pictureFormatOf(file, size) != PictureFormat::jpeg) return false;
    // Starts after the FF D8 start-of-image marker, which pictureFormatOf has already matched.
    size_t at = 2;
    while (at < size && file[at] == 0xFF) {
        while (at < size && file[at] == 0xFF) ++at;
        if (at >= size) return false;
        const uint8_t marker = file[at++];
        // Reaching scan data or end-of-image before any frame header means no frame facts are
        // available.
        if (marker == 0xDA || marker == 0xD9) return false;
        // TEM, RST0 to RST7 and SOI stand alone with no length field, so the walk moves straight
        // to the next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (size - at < 2) return false;
        const size_t length = static_cast<size_t>(file[at]) << 8 | file[at + 1];
        // The big-endian length counts its own two bytes, so a value below 2 is malformed, and
        // anything beyond the remaining bytes would overrun.
        if (length < 2 || length > size - at) return false;
        if (isFrameMarker(marker)) {
            // The frame header needs length (2), precision (1), height (2), width (2) and
            // component count (1), so the component count sits at at + 7.
            if (length < 8) return false;
            facts.frameMarker = marker;
            facts.precision = file[at + 2];
            facts.components = file[at + 7];
            facts.ended = endsWithEoi(file, size);
            return true;
        }
        // After skipping the segment, the loop needs an FF at the new position; any other byte
        // ends the walk with false.
        at += length;
    }
    return false;
}

const char* playerRefusal(const uint8_t* file, size_t size) {
    JpegFacts jpeg;
    switch (pictureFormatOf(file, size)) {
    case PictureFormat::png:
    case PictureFormat::gif:
    case PictureFormat::bmp:
        return nullptr;
    case PictureFormat::unknown:
        return "format inconnu";
    case PictureFormat::jpeg:
        break;
    }
    // A JPEG whose marker walk finds no frame header is refused before any coding check.
    if (!readJpegFacts(file, size, jpeg)) return "JPEG sans en-tete d'image lisible";
    // Lossless frames (C3, C7, CB, CF) are tested first, so the differential lossless C7 is named
    // lossless rather than hierarchical.
    if (jpeg.frameMarker == 0xC3 || jpeg.frameMarker == 0xC7 || jpeg.frameMarker == 0xCB || jpeg.frameMarker == 0xCF)
        return "JPEG sans perte";
    if (jpeg.frameMarker == 0xC5 || jpeg.frameMarker == 0xC6) return "JPEG hierarchique";
    // Any precision other than 8 bits is refused under this one label.
    if (jpeg.precision != 8) return "JPEG 12 bits";
    // Shown under Wine, whose decoder reads them all the way: CMYK and arithmetic-coded files.
    if (!jpeg.ended) return "JPEG tronque";
    return nullptr;
}
