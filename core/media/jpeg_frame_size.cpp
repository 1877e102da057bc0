#include "core/media/jpeg_frame_size.h"

#include <cstdint>

namespace {

// Format notes: a file starts with SOI (FF D8); every segment then starts with FF and its
// marker, and any number of FF fill bytes may come before the marker. SOI, EOI, TEM and the
// restart markers RST0-RST7 stand alone; every other segment carries a big-endian length that
// counts its own two bytes. A frame header is SOF0-SOF15 except C4 (DHT), C8 (JPG) and CC
// (DAC): precision (1 byte), height (2), width (2), component count (1). The frame header
// comes before the first scan (SOS, DA), so the walk stops there.
constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kTemporary = 0x01;
constexpr size_t kFrameFieldsSize = 6;

bool standsAlone(uint8_t marker) {
    return marker == kTemporary || marker == kStartOfImage || marker == kEndOfImage || (marker >= 0xD0 && marker <= 0xD7);
}

bool isFrameHeader(uint8_t marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }

unsigned bigEndian16(const uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

}  // namespace

PictureSize jpegFrameSize(const void* bytes, size_t length) {
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (!data || length < 2 || data[0] != kMarkerStart || data[1] != kStartOfImage) return {0, 0};
    size_t at = 2;
    for (;;) {
        if (at >= length || data[at] != kMarkerStart) return {0, 0};
        while (at < length && data[at] == kMarkerStart) ++at;
        if (at >= length) return {0, 0};
        const uint8_t marker = data[at++];
        if (marker == kStartOfScan || marker == kEndOfImage) return {0, 0};
        if (standsAlone(marker)) continue;
        if (length - at < 2) return {0, 0};
        const size_t segment = bigEndian16(data + at);
        if (segment < 2 || segment > length - at) return {0, 0};
        if (isFrameHeader(marker)) {
            if (segment < 2 + kFrameFieldsSize) return {0, 0};
            const int height = static_cast<int>(bigEndian16(data + at + 3));
            const int width = static_cast<int>(bigEndian16(data + at + 5));
            if (width == 0 || height == 0) return {0, 0};
            return {width, height};
        }
        at += segment;
    }
}
