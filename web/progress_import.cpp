#include "web/progress_import.h"

#include "core/quiz/quiz_record.h"

namespace {

constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kCarriageReturn = 13;
constexpr size_t kLongestLine = kTextSize - 1;

// Text typed into an edit box never holds control bytes; tab is kept for files written by
// hand, CR and LF are the line ends.
bool isBinaryByte(unsigned char c) { return c < 32 && c != kTab && c != kLineFeed && c != kCarriageReturn; }

}  // namespace

ProgressImportResult checkProgressImport(const unsigned char* data, size_t size, int boxes, int& lines) {
    lines = 0;
    if (!data || size == 0) return kProgressImportEmpty;
    size_t lineLength = 0;
    for (size_t i = 0; i < size; ++i) {
        unsigned char c = data[i];
        if (isBinaryByte(c)) return kProgressImportBinary;
        if (c == kLineFeed) {
            ++lines;
            lineLength = 0;
            continue;
        }
        if (c != kCarriageReturn && ++lineLength > kLongestLine) return kProgressImportLongLine;
    }
    if (data[size - 1] != kLineFeed) ++lines;
    return lines > boxes ? kProgressImportTooManyLines : kProgressImportOk;
}
