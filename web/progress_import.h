#pragma once
// What the page accepts as a progress file to import: the file the player writes, one CR LF
// line per answer box of Windows-1252 text. Anything else (an empty file, a picture, a file
// for a larger quiz) is refused before a single answer is replaced.
#include <cstddef>

enum ProgressImportResult {
    kProgressImportOk = 0,
    kProgressImportEmpty = 1,         // no byte at all: importing it would wipe every answer
    kProgressImportBinary = 2,        // a NUL or a control byte other than tab, CR and LF
    kProgressImportTooManyLines = 3,  // more lines than the quiz has answer boxes
    kProgressImportLongLine = 4,      // a line longer than an answer box can hold (259 bytes)
};

// Checks a file against a quiz with `boxes` answer boxes. Lines are counted as the player
// reads them back (each ends at its LF; a last line without one counts too), so a file the
// player wrote for this quiz always passes. `lines` receives the count.
ProgressImportResult checkProgressImport(const unsigned char* data, size_t size, int boxes, int& lines);
