/*
 * Counts words for the mode 5 hint and formats the French phrase; "l'eau douce" has two
 * separators, so it gives "en 3 mots".
 */
#include "core/ui/word_count.h"

#include <cstdio>

int countWords(const char* answer) {
    int separators = 0;
    for (const char* c = answer; *c != '\0'; ++c) {
        if (*c == '!') {
            if (c[1] == '\0') break;
            ++c;
        } else if (*c == '\'' || *c == ' ' || *c == '-') {
            ++separators;
        }
    }
    return separators + 1;
}

void formatWordCount(const char* answer, char* text, int size) {
    if (!text || size <= 0) return;
    int words = countWords(answer);
    std::snprintf(text, static_cast<size_t>(size), "en %d mot%s", words, words == 1 ? "" : "s");
}
