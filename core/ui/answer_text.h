#pragma once
// Grading of one typed answer against its expected answer: the text routines and the rules
// that choose the feedback word. Windows-1252 bytes throughout; no platform calls and no heap.

// The feedback words, shown in the feedback labels and read back from them.
constexpr char kWordEmpty[] = "?";
constexpr char kWordRight[] = "BRAVO";
constexpr char kWordWrong[] = "FAUX";
constexpr char kWordAnagram[] = "Anagramme";
constexpr char kWordOneEdit[] = "Quasiment";
constexpr char kWordTwoEdits[] = "Presque";
constexpr char kWordTooLong[] = "Trop long";
constexpr char kWordTooShort[] = "Trop court";
constexpr char kWordClose[] = "Pas loin";
constexpr char kWordMostlyRight[] = "y a de l'id\xE9" "e";

// Longest answer text handled: the 260-byte buffers of the record less the terminator.
constexpr int kMaxAnswerLength = 259;

// Equality of two normalised texts. The player passes the platform's locale-aware compare;
// elsewhere the plain byte compare below is used.
using TextsEqual = bool (*)(const char* a, const char* b);
bool bytesEqual(const char* a, const char* b);

// Upper-cases a-z and 224-255 by 32 (so also 247 -> 215 and 255 -> 223), drops leading and
// trailing spaces and writes every run of spaces as one. Only byte 32 is a space.
void normalizeAnswer(char* text);

// Levenshtein distance with unit costs over bytes. Lengths are clamped to 0..259.
int editDistance(const char* a, int aLength, const char* b, int bLength);

// Exchange sort of the first length bytes, comparing them as signed 8-bit values
// (so bytes 128-255 come first).
void sortLetters(char* text, int length);

// Containment scan: +2 when the typed text holds the expected one, -2 when the expected
// text holds the typed one, 0 otherwise. The scan never steps back after a partial match.
int findInside(const char* expected, const char* typed, int expectedLength, int typedLength);

struct Verdict {
    const char* word;  // one of the feedback words above
    bool exactLong;    // the exact answer to an expected text of 4 or more characters
};

// Normalises bounded copies of both texts and applies the grading rules.
Verdict gradeAnswer(const char* expected, const char* typed, TextsEqual equal);

// True when the normalised texts are equal (the test that a question's box is solved).
bool answerMatches(const char* expected, const char* typed, TextsEqual equal);
