#pragma once
// What a clip really is, read from its first bytes: the name said in messages, the extension
// an unpacked clip is given and the type a browser is told. The player's own naming of its
// clip files (clipExtension) is another, older rule: it takes an MP4 for MPEG and a WebM for
// an unknown format, and cannot tell WMA from WMV.
#include <cstddef>
#include <cstdint>

struct ClipFormat {
    const char* name;       // "MP4", "WebM", "WMA"...; "inconnu" when nothing matches
    const char* extension;  // lower case, without the dot; "xxx" when nothing matches
    const char* mimeType;   // "video/mp4"...; "application/octet-stream" when nothing matches
};

// Reads at most the first 64 KiB (an ASF header names its streams there); never past size.
ClipFormat clipFormat(const uint8_t* clip, size_t size);
