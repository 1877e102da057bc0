#pragma once
// The word-count hint line of answer mode 5, taken from the first accepted answer.

// Apostrophes, spaces and hyphens separate words; "!" hides the character after it from the
// count (and a final "!" ends the walk). The count is the separators plus one.
int countWords(const char* answer);

// Writes "en N mot" or "en N mots" into text (size bytes, always terminated).
void formatWordCount(const char* answer, char* text, int size);
