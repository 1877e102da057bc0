#pragma once
// The pure parts of the progress file: reading its lines back, and its name.
#include <cstddef>
#include <cstdint>

// Only the first 64 bytes of a saved line are restored.
constexpr int kProgressLineLimit = 64;
constexpr int kProgressLineSize = kProgressLineLimit + 1;

// The bytes of the file being read and the read position in them.
struct ProgressReader {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Gives the next line: the bytes before its CR, at most 64, zero-terminated, and moves past
// the line's LF. Only CR ends the text, so a line that ends in LF alone runs on into the next
// one. Once the data is used up (or when there is none) every call gives the empty text.
void nextProgressLine(ProgressReader& reader, char (&text)[kProgressLineSize]);

// Forms the progress file name from the executable's full path: its file name (after the
// last backslash) with everything after the last dot replaced by "txt". A path without a
// backslash is taken as a file name; a name without a dot gets ".txt" appended, so the
// executable itself is never the target. Returns false, leaving name empty, when there is no
// file name or the result does not fit in size bytes.
bool buildProgressFileName(const char* modulePath, char* name, size_t size);
