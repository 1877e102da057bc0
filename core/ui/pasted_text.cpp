/*
 * Flattens pasted text to one line, turning each tab and line break into one space, with CR LF
 * counting once.
 */
#include "core/ui/pasted_text.h"

std::string pastedAsOneLine(const char* text, size_t size) {
    std::string line;
    for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n') continue;  // CR LF is one break
        line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}
