#include "core/ui/answer_text.h"

#include <cstring>

#include "core/quiz/quiz_record.h"

namespace {

constexpr char kSpace = ' ';

// Short answers (three characters or fewer) are judged by equality alone: a typing error
// in them is a different word.
constexpr int kShortAnswerLength = 3;
// Only long answers earn "Trop court" or "Pas loin" for a piece of them.
constexpr int kShortestFragmentedAnswer = 10;

int clampLength(int length) {
    if (length < 0) return 0;
    return length > kMaxAnswerLength ? kMaxAnswerLength : length;
}

bool isLowerLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 224; }

// A normalised copy of a text in a 260-byte buffer of its own.
struct NormalText {
    char text[kTextSize];
    int length;

    explicit NormalText(const char* source) {
        copyText(text, kTextSize, source);
        normalizeAnswer(text);
        length = static_cast<int>(std::strlen(text));
    }
};

// Anagrams have equal sorted copies; sorting never changes the length.
bool areAnagrams(const NormalText& a, const NormalText& b) {
    if (a.length != b.length) return false;
    char sortedA[kTextSize];
    char sortedB[kTextSize];
    std::memcpy(sortedA, a.text, static_cast<size_t>(a.length));
    std::memcpy(sortedB, b.text, static_cast<size_t>(b.length));
    sortLetters(sortedA, a.length);
    sortLetters(sortedB, b.length);
    return std::memcmp(sortedA, sortedB, static_cast<size_t>(a.length)) == 0;
}

// The word for a typed text that is neither exact, an anagram nor one or two edits away.
const char* wordForDistantText(const NormalText& expected, const NormalText& typed, int distance) {
    int e = expected.length;
    int t = typed.length;
    int inside = findInside(expected.text, typed.text, e, t);
    if (inside == 2) return t <= 4 * e ? kWordTooLong : kWordClose;
    if (inside == -2) {
        if (e < kShortestFragmentedAnswer) return kWordWrong;
        // More than 70 %, more than 50 % of the expected length; exact integer tests.
        if (10 * t > 7 * e) return kWordTooShort;
        if (2 * t > e) return kWordClose;
        return kWordWrong;
    }
    int shorter = e < t ? e : t;
    // More than 80 % of the shorter text is right; negative when the distance exceeds it.
    return 5 * (shorter - distance) > 4 * shorter ? kWordMostlyRight : kWordWrong;
}

}  // namespace

bool bytesEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

void normalizeAnswer(char* text) {
    const char* read = text;
    while (*read == kSpace) ++read;
    char* write = text;
    for (; *read != '\0'; ++read) {
        unsigned char c = static_cast<unsigned char>(*read);
        if (c == kSpace && write > text && write[-1] == kSpace) continue;
        *write++ = static_cast<char>(isLowerLetter(c) ? c - 32 : c);
    }
    while (write > text && write[-1] == kSpace) --write;
    *write = '\0';
}

int editDistance(const char* a, int aLength, const char* b, int bLength) {
    int m = clampLength(aLength);
    int p = clampLength(bLength);
    // Two rows of the (m + 1) x (p + 1) table are enough: each row reads only the one above.
    int above[kMaxAnswerLength + 1];
    int row[kMaxAnswerLength + 1];
    for (int j = 0; j <= p; ++j) above[j] = j;
    for (int i = 1; i <= m; ++i) {
        row[0] = i;
        for (int j = 1; j <= p; ++j) {
            int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = above[j] + 1;
            if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
            if (above[j - 1] + cost < best) best = above[j - 1] + cost;
            row[j] = best;
        }
        std::memcpy(above, row, sizeof(int) * static_cast<size_t>(p + 1));
    }
    return above[p];
}

void sortLetters(char* text, int length) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < length; ++i) {
            signed char left = static_cast<signed char>(text[i]);
            signed char right = static_cast<signed char>(text[i + 1]);
            if (left > right) {
                text[i] = static_cast<char>(right);
                text[i + 1] = static_cast<char>(left);
                swapped = true;
            }
        }
    }
}

int findInside(const char* expected, const char* typed, int expectedLength, int typedLength) {
    bool typedShorter = typedLength < expectedLength;
    const char* s = typedShorter ? typed : expected;
    const char* l = typedShorter ? expected : typed;
    int sLength = clampLength(typedShorter ? typedLength : expectedLength);
    int lLength = clampLength(typedShorter ? expectedLength : typedLength);
    int sign = typedShorter ? -1 : 1;
    if (sLength == 0) return 0;

    int i = 0;
    for (;;) {
        while (i < lLength && l[i] != s[0]) ++i;
        if (i == lLength) return 0;
        int j = 0;
        while (j < sLength && i < lLength && s[j] == l[i]) {
            ++i;
            ++j;
        }
        if (j == sLength) return 2 * sign;
        // A failed partial match resumes where it stopped, never inside itself.
    }
}

Verdict gradeAnswer(const char* expected, const char* typed, TextsEqual equal) {
    NormalText e(expected);
    NormalText t(typed);
    if (t.length == 0) return {kWordEmpty, false};
    if (e.length <= kShortAnswerLength) return {equal(t.text, e.text) ? kWordRight : kWordWrong, false};

    int distance = editDistance(e.text, e.length, t.text, t.length);
    if (distance == 0) return {kWordRight, true};

    // Before the distance tests: two swapped letters are an anagram, not two edits.
    if (areAnagrams(e, t)) return {kWordAnagram, false};
    if (distance == 1) return {kWordOneEdit, false};
    if (distance == 2) return {kWordTwoEdits, false};
    return {wordForDistantText(e, t, distance), false};
}

bool answerMatches(const char* expected, const char* typed, TextsEqual equal) {
    NormalText e(expected);
    NormalText t(typed);
    return equal(e.text, t.text);
}
