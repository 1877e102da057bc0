#pragma once
// Naming of the clip files that an audio or video quiz writes for its player: the extension
// comes from the clip's first bytes, the name from the resource id.
#include <cstddef>
#include <cstdint>

// The extension ("MP3", "WAV", "AVI", "WMV", "MPG" or "XXX") that tells the player the
// clip's format, chosen from bytes 0, 1 and 8. A byte that the clip does not reach counts as
// matching no test, so a clip shorter than 9 bytes is never read past its end.
const char* clipExtension(const uint8_t* clip, size_t size);

// Writes prefix, "tamzo", the resource id in decimal, a dot and the extension into out
// (out.size bytes, zero-terminated). False, with out empty, when the whole name does not fit:
// a cut name would make the player open some other file.
bool formatClipFileName(char* out, size_t outSize, const char* prefix, int resourceId, const char* extension);
