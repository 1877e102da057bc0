#include "core/media/clip_file.h"

#include <cstdio>

namespace {

// Bytes 1 and 8 may be missing; -1 then stands for a byte that matches no test.
int byteAt(const uint8_t* clip, size_t size, size_t index) { return index < size ? clip[index] : -1; }

}  // namespace

const char* clipExtension(const uint8_t* clip, size_t size) {
    // Format notes: "ID3" opens an MP3 with a tag; RIFF files name their form at byte 8
    // ("AVI " or "WAVE"); an ASF file (WMV) opens with the GUID 30 26 B2 75 ...; a bare
    // MPEG audio frame header FF F3 is MP3, FF 00 is taken for MPEG video; a stream that opens
    // with a zero byte is MPEG unless byte 8 looks like a RIFF form.
    if (size == 0) return "XXX";
    int second = byteAt(clip, size, 1);
    int ninth = byteAt(clip, size, 8);
    switch (clip[0]) {
    case 0x49: return "MP3";
    case 0x52: return ninth == 0x41 ? "AVI" : ninth == 0x57 ? "WAV" : "XXX";
    case 0x30: return "WMV";
    case 0xFF: return second == 0xF3 ? "MP3" : second == 0x00 ? "MPG" : "XXX";
    case 0x00: return ninth == 0x41 || ninth == 0x57 ? "AVI" : "MPG";
    default: return "XXX";
    }
}

bool formatClipFileName(char* out, size_t outSize, const char* prefix, int resourceId, const char* extension) {
    if (!out || outSize == 0) return false;
    int written = std::snprintf(out, outSize, "%stamzo%d.%s", prefix ? prefix : "", resourceId,
                                extension ? extension : "");
    if (written < 0 || static_cast<size_t>(written) >= outSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}
