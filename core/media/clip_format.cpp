#include "core/media/clip_format.h"

#include <cstring>

namespace {

// Format notes: RIFF files name their form at byte 8 ("WAVE", "AVI "); ASF (WMA and WMV)
// opens with the header object's GUID and lists a stream-properties object per stream, whose
// stream type GUID tells video from audio; MP4 and M4A carry "ftyp" at byte 4 and their brand
// at byte 8; Matroska opens with the EBML id 1A 45 DF A3 and names its doc type ("webm")
// within its first bytes; an MPEG program stream opens with a pack start code 00 00 01 BA
// (or a sequence header 00 00 01 B3); MP3 opens with an ID3 tag or a frame sync (11 bits set).
constexpr size_t kLongestHeaderScan = 64 * 1024;
constexpr size_t kDocTypeScan = 64;
constexpr uint8_t kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t kAsfVideoStream[16] = {0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11,
                                         0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

const ClipFormat kMp3 = {"MP3", "mp3", "audio/mpeg"};
const ClipFormat kWav = {"WAV", "wav", "audio/wav"};
const ClipFormat kAvi = {"AVI", "avi", "video/x-msvideo"};
const ClipFormat kWmv = {"WMV", "wmv", "video/x-ms-wmv"};
const ClipFormat kWma = {"WMA", "wma", "audio/x-ms-wma"};
const ClipFormat kMpg = {"MPG", "mpg", "video/mpeg"};
const ClipFormat kMp4 = {"MP4", "mp4", "video/mp4"};
const ClipFormat kM4a = {"M4A", "m4a", "audio/mp4"};
const ClipFormat kWebm = {"WebM", "webm", "video/webm"};
const ClipFormat kMkv = {"MKV", "mkv", "video/x-matroska"};
const ClipFormat kOgg = {"OGG", "ogg", "audio/ogg"};
const ClipFormat kFlac = {"FLAC", "flac", "audio/flac"};
const ClipFormat kUnknown = {"inconnu", "xxx", "application/octet-stream"};

bool at(const uint8_t* clip, size_t size, size_t offset, const void* bytes, size_t length) {
    return size >= offset + length && std::memcmp(clip + offset, bytes, length) == 0;
}

bool holds(const uint8_t* clip, size_t size, size_t limit, const void* bytes, size_t length) {
    const size_t end = size < limit ? size : limit;
    for (size_t i = 0; i + length <= end; ++i)
        if (std::memcmp(clip + i, bytes, length) == 0) return true;
    return false;
}

}  // namespace

ClipFormat clipFormat(const uint8_t* clip, size_t size) {
    if (!clip) return kUnknown;
    if (at(clip, size, 0, "RIFF", 4)) {
        if (at(clip, size, 8, "WAVE", 4)) return kWav;
        if (at(clip, size, 8, "AVI ", 4)) return kAvi;
        return kUnknown;
    }
    if (at(clip, size, 0, kAsfHeader, sizeof kAsfHeader))
        return holds(clip, size, kLongestHeaderScan, kAsfVideoStream, sizeof kAsfVideoStream) ? kWmv : kWma;
    if (at(clip, size, 4, "ftyp", 4)) return at(clip, size, 8, "M4A ", 4) ? kM4a : kMp4;
    if (at(clip, size, 0, "\x1A\x45\xDF\xA3", 4)) return holds(clip, size, kDocTypeScan, "webm", 4) ? kWebm : kMkv;
    if (at(clip, size, 0, "\x00\x00\x01\xBA", 4) || at(clip, size, 0, "\x00\x00\x01\xB3", 4)) return kMpg;
    if (at(clip, size, 0, "OggS", 4)) return kOgg;
    if (at(clip, size, 0, "fLaC", 4)) return kFlac;
    if (at(clip, size, 0, "ID3", 3)) return kMp3;
    if (size >= 2 && clip[0] == 0xFF && (clip[1] & 0xE0) == 0xE0) return kMp3;
    return kUnknown;
}
