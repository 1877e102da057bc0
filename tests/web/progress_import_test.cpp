// What the page accepts as a progress file to import: the player's own file for this quiz,
// and nothing that would replace the answers with something else.
#include <gtest/gtest.h>

#include <string>

#include "web/progress_import.h"

namespace {

// lines, the count checkProgressImport reports, is compared only for an accepted file or for one
// with too many lines.
struct ImportCase {
    const char* name;
    std::string file;
    int boxes;
    ProgressImportResult result;
    int lines;
};

// The length is given because the bytes contain NULs, at which construction from the literal alone
// would stop.
const std::string kPngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

TEST(ProgressImport, RefusesWhatThePlayerNeverWritesAndCountsLinesAsItReadsThem) {
    // The cases show that empty lines count as lines, that a last line without an ending still
    // counts, and that 259 bytes is the longest line accepted, while 260 is refused.
    const ImportCase cases[] = {
        {"the player's file, every box", "PARIS\r\n\r\nLYON\r\n", 3, kProgressImportOk, 3},
        {"fewer lines than boxes", "PARIS\r\n", 3, kProgressImportOk, 1},
        {"last line without CR LF", "PARIS\r\nLYON", 2, kProgressImportOk, 2},
        {"lines ended by LF alone", "a\nb\nc\n", 3, kProgressImportOk, 3},
        {"Windows-1252 text and tabs", "\x8C" "UF\t\xE9t\xE9\x81\r\n", 1, kProgressImportOk, 1},
        {"a line of 259 bytes", std::string(259, 'x') + "\r\n", 1, kProgressImportOk, 1},
        {"empty", "", 3, kProgressImportEmpty, 0},
        {"a PNG picture", kPngStart, 10, kProgressImportBinary, 0},
        {"a NUL byte", std::string("ab\0c\r\n", 6), 3, kProgressImportBinary, 0},
        {"an escape byte", "ab\x1b" "c\r\n", 3, kProgressImportBinary, 0},
        {"one line too many", "a\r\nb\r\nc\r\nd\r\n", 3, kProgressImportTooManyLines, 4},
        {"a last line past the boxes", "a\r\nb\r\nc", 2, kProgressImportTooManyLines, 3},
        {"a line of 260 bytes", std::string(260, 'x') + "\r\n", 1, kProgressImportLongLine, 0},
    };
    for (const ImportCase& c : cases) {
        // Starting at -1 shows a count that the call never wrote.
        int lines = -1;
        ProgressImportResult result = checkProgressImport(reinterpret_cast<const unsigned char*>(c.file.data()),
                                                          c.file.size(), c.boxes, lines);
        EXPECT_EQ(result, c.result) << c.name;
        if (result == kProgressImportOk || result == kProgressImportTooManyLines) {
            EXPECT_EQ(lines, c.lines) << c.name;
        }
    }
    int lines = 0;
    // A null buffer is reported as empty even with a size of 4.
    EXPECT_EQ(checkProgressImport(nullptr, 4, 3, lines), kProgressImportEmpty);
}

}  // namespace
