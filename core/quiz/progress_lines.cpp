/*
 * Reads the saved progress file back one line at a time through the cursor in a ProgressReader,
 * and forms that file's name from the executable's path.
 */
#include "core/quiz/progress_lines.h"

#include <cstring>

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr char kExtension[] = "txt";

}  // namespace

void nextProgressLine(ProgressReader& reader, char (&text)[kProgressLineSize]) {
    size_t p = reader.position;
    size_t n = reader.data ? reader.size : 0;
    int length = 0;
    // The limit leaves text[64] for the zero; a 70-byte line, for example, gives its first 64
    // bytes and the next loop skips the other 6.
    while (p < n && reader.data[p] != kCr && length < kProgressLineLimit)
        text[length++] = static_cast<char>(reader.data[p++]);
    text[length] = '\0';
    // Skips the CR and whatever of a longer line was not taken, then the LF itself.
    while (p < n && reader.data[p] != kLf) ++p;
    reader.position = p < n ? p + 1 : n;
}

bool buildProgressFileName(const char* modulePath, char* name, size_t size) {
    if (!name || size == 0) return false;
    name[0] = '\0';
    if (!modulePath) return false;
    const char* fileName = std::strrchr(modulePath, '\\');
    fileName = fileName ? fileName + 1 : modulePath;
    size_t nameLength = std::strlen(fileName);
    if (nameLength == 0) return false;

    const char* dot = std::strrchr(fileName, '.');
    // keep counts the dot itself: "quiz.exe" keeps "quiz." (5 bytes) and adds "txt"; "quiz" keeps
    // 4 and gets one added dot; both give 8 characters.
    size_t keep = dot ? static_cast<size_t>(dot - fileName) + 1 : nameLength;
    size_t added = dot ? 0 : 1;
    size_t total = keep + added + sizeof kExtension - 1;
    if (total + 1 > size) return false;

    std::memcpy(name, fileName, keep);
    if (!dot) name[keep] = '.';
    std::memcpy(name + keep + added, kExtension, sizeof kExtension);
    return true;
}
