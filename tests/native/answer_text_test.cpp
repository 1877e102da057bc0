/*
 * Unit tests for the answer-text helpers, each table pairing an input with the result it must
 * give. The helpers covered are normalizeAnswer (trims, collapses runs of spaces, upper-cases in
 * Windows-1252), editDistance, sortLetters, findInside, gradeAnswer with its feedback words,
 * answerMatches and formatWordCount. The grading table is grouped by the branch a case reaches,
 * and the cases at each percentage or length threshold sit side by side. Every loop streams the
 * inputs into the failure message, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/ui/answer_text.h"
#include "core/ui/word_count.h"

namespace {

// normalizeAnswer works in place, so the text is first copied into a 300-byte buffer; snprintf
// cuts anything longer than 299 bytes.
std::string normalized(const char* text) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    normalizeAnswer(buffer);
    return buffer;
}

TEST(NormalizeAnswer, SpacesAndWindows1252UpperCase) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  paris  ", "PARIS"},
        {"new   york", "NEW YORK"},
        {"   ", ""},
        {"", ""},
        {"\tparis", "\tPARIS"},                       // only byte 32 is a space
        {"\xE9t\xE9", "\xC9T\xC9"},                   // accents stay, upper-cased
        {"\xE7\xE0\xFE", "\xC7\xC0\xDE"},             // 224-255 lowered by 32
        {"\xF7\xFF", "\xD7\xDF"},                     // also the division sign and y-diaeresis
        {"\x9A\x9C\x9E", "\x9A\x9C\x9E"},             // s-caron, oe, z-caron unchanged
        {"l'arc-en-ciel 2!", "L'ARC-EN-CIEL 2!"},
        {"a  \xE9  b  ", "A \xC9 B"},
    };
    // Streaming c.in names the failing row, as the table shares one EXPECT.
    for (const Case& c : cases) EXPECT_EQ(normalized(c.in), c.out) << c.in;
}

// Each pair is checked in both orders, so the result must not depend on which text comes first;
// KITTEN to SITTING is 3, two substitutions and one insertion.
TEST(EditDistance, UnitCostLevenshtein) {
    struct Case {
        const char* a;
        const char* b;
        int distance;
    } cases[] = {
        {"", "", 0},    {"", "ABC", 3},        {"ABC", "", 3},      {"KITTEN", "SITTING", 3},
        {"FLAW", "LAWN", 2}, {"LONDRES", "LODNRES", 2}, {"ABCD", "ABCE", 1}, {"AABC", "AAABCXYZ", 4},
    };
    for (const Case& c : cases) {
        int la = static_cast<int>(std::string(c.a).size());
        int lb = static_cast<int>(std::string(c.b).size());
        EXPECT_EQ(editDistance(c.a, la, c.b, lb), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(editDistance(c.b, lb, c.a, la), c.distance) << c.b << " / " << c.a;
    }
}

// Lengths above 259 count as 259, so 300 distinct letters against 300 give 259, not 300; a
// negative length counts as empty, so -4 against 2 gives 2.
TEST(EditDistance, LengthsAreClampedToTheLongestAnswer) {
    std::string a(300, 'a');
    std::string b(300, 'b');
    EXPECT_EQ(editDistance(a.c_str(), 259, b.c_str(), 259), 259);
    EXPECT_EQ(editDistance(a.c_str(), 300, b.c_str(), 300), 259);
    EXPECT_EQ(editDistance(a.c_str(), -4, b.c_str(), 2), 2);
}

// Bytes compare as signed chars, so those from 0x80 up are negative and sort before ASCII letters;
// the count limits sorting to the first bytes, as "DCBA" with 2 gives "CDBA".
TEST(SortLetters, SignedBytesHighHalfFirst) {
    char text[] = "C\xE9" "BA\x80";
    sortLetters(text, 5);
    EXPECT_STREQ(text, "\x80\xE9" "ABC");
    char partial[] = "DCBA";
    sortLetters(partial, 2);
    EXPECT_STREQ(partial, "CDBA");
}

// The result is 2 when the expected text lies inside the typed one, -2 when the typed text lies
// inside the expected one, and 0 otherwise; equal texts give 2.
TEST(FindInside, ContainmentScanSignAndNoStepBack) {
    struct Case {
        const char* expected;
        const char* typed;
        int result;
    } cases[] = {
        {"PARIS", "PARIS FRANCE", 2},
        {"PARIS", "LA VILLE DE PARIS", 2},
        {"LEONARD DE VINCI", "VINCI", -2},
        {"PARIS", "PARIS", 2},       // equal lengths: the expected text is the shorter one
        {"AAB", "AAAB", 0},          // the occurrence starts inside a failed partial match
        {"AABC", "AAABCXYZ", 0},
        {"AABC", "AABCXYZ", 2},
        {"ABAB", "ABABAB", 2},
        {"ABC", "XYZW", 0},
        {"ABC", "", 0},
        {"", "X", 0},
    };
    for (const Case& c : cases) {
        int e = static_cast<int>(std::string(c.expected).size());
        int t = static_cast<int>(std::string(c.typed).size());
        EXPECT_EQ(findInside(c.expected, c.typed, e, t), c.result) << c.expected << " / " << c.typed;
    }
}

// One grading row: expected answer, typed text and the feedback word that must come back, compared
// by contents.
struct GradeCase {
    const char* expected;
    const char* typed;
    const char* word;
};

// Twenty letters make each character worth 5 %, so the percentage thresholds fall on whole
// characters: 14 of 20 is exactly 70 %.
const std::string kLong20 = "ABCDEFGHIJKLMNOPQRST";

TEST(GradeAnswer, EveryFeedbackWordAndItsBoundaries) {
    // Typed text up to four times the expected length, 20 characters for PARIS, is still too long;
    // at 21 characters it becomes close.
    std::string within4 = "PARIS" + std::string(15, 'X');   // 20 = 4 x 5 characters
    std::string beyond4 = "PARIS" + std::string(16, 'X');   // 21
    GradeCase cases[] = {
        {"Paris", "  paris  ", kWordRight},
        {"New York", "new   york", kWordRight},
        {"Paris", "", kWordEmpty},
        {"Paris", "    ", kWordEmpty},
        {"", "", kWordEmpty},
        {"", "x", kWordWrong},  // an empty expected answer is never right
        // Short answers: equality only, accents count.
        {"\xE9t\xE9", "\xC9T\xC9", kWordRight},
        {"\xE9t\xE9", "ete", kWordWrong},
        {"OUI", "OUII", kWordWrong},
        {"ABC", "CBA", kWordWrong},
        {"\xDF", "\xFF", kWordRight},  // 255 upper-cases to 223
        // Anagram before the distance tests.
        {"LONDRES", "LODNRES", kWordAnagram},
        {"Roma", "amor", kWordAnagram},
        {"ABCD", "ABCE", kWordOneEdit},
        {"ABCD", "ABEF", kWordTwoEdits},
        {"\x9C" "UVRE", "\x8C" "UVRE", kWordOneEdit},  // oe is not upper-cased
        {"PARIS", "\tPARIS", kWordOneEdit},
        // The typed text holds the expected one.
        {"PARIS", "PARIS FRANCE", kWordTooLong},
        {"PARIS", "VILLE DE PARIS EN FRANCE", kWordClose},
        {"PARIS", within4.c_str(), kWordTooLong},
        {"PARIS", beyond4.c_str(), kWordClose},
        {"AABC", "AABCXYZ", kWordTooLong},
        {"AABC", "AAABCXYZ", kWordWrong},
        // The expected text holds the typed one: more than 70 %, more than 50 %.
        {"LEONARD DE VINCI", "LEONARD DE V", kWordTooShort},
        {"LEONARD DE VINCI", "LEONARD DE", kWordClose},
        {"LEONARD DE VINCI", "VINCI", kWordWrong},
        {kLong20.c_str(), "ABCDEFGHIJKLMNO", kWordTooShort},  // 75 %
        {kLong20.c_str(), "ABCDEFGHIJKLMN", kWordClose},      // exactly 70 %
        {kLong20.c_str(), "ABCDEFGHIJK", kWordClose},         // 55 %
        {kLong20.c_str(), "ABCDEFGHIJ", kWordWrong},          // exactly 50 %
        {"ELEPHANT", "ELEPH", kWordWrong},                    // fragments need 10 characters
        {"ABCDEFGHI", "ABCDEF", kWordWrong},
        {"ABCDEFGHIJ", "ABCDEFG", kWordClose},
        // Mostly right: more than 80 % of the shorter text.
        {kLong20.c_str(), "ABCDEFGHIJKLMNOPQXYZ", kWordMostlyRight},  // 85 %
        {kLong20.c_str(), "ABCDEFGHIJKLMNOPWXYZ", kWordWrong},        // exactly 80 %
        {"ABCD", "WXYZWXYZ", kWordWrong},                             // distance beyond the length
    };
    // bytesEqual is the equality used for short answers, so accents and case on those are judged
    // byte for byte after normalization.
    for (const GradeCase& c : cases)
        EXPECT_STREQ(gradeAnswer(c.expected, c.typed, bytesEqual).word, c.word) << c.expected << " / " << c.typed;
}

// exactLong is set only for a long answer that matches after normalization; "OUI" matches but is
// short, and "Parix" is long but wrong.
TEST(GradeAnswer, OnlyAnExactLongAnswerMarksFoundAtOnce) {
    EXPECT_TRUE(gradeAnswer("Paris", " PARIS", bytesEqual).exactLong);
    EXPECT_FALSE(gradeAnswer("OUI", "oui", bytesEqual).exactLong);
    EXPECT_FALSE(gradeAnswer("Paris", "Parix", bytesEqual).exactLong);
}

// With an equality that always holds, a short answer is right whatever is typed, yet empty typed
// text still gives the empty word; answerMatches normalizes both sides before comparing.
TEST(GradeAnswer, ShortAnswersUseTheGivenEquality) {
    auto always = [](const char*, const char*) { return true; };
    EXPECT_STREQ(gradeAnswer("OUI", "NON", always).word, kWordRight);
    EXPECT_STREQ(gradeAnswer("OUI", "", always).word, kWordEmpty);
    EXPECT_TRUE(answerMatches("OUI", "NON", always));
    EXPECT_TRUE(answerMatches(" new  york", "NEW YORK ", bytesEqual));
    EXPECT_FALSE(answerMatches("PARIS", "PARI", bytesEqual));
}

// Texts of 1000 bytes are cut to the buffer the grader uses, so identical ones still grade right
// and different ones wrong without reading or writing past it.
TEST(GradeAnswer, OverlongTextsAreCutNotOverrun) {
    std::string longText(1000, 'a');
    EXPECT_STREQ(gradeAnswer(longText.c_str(), longText.c_str(), bytesEqual).word, kWordRight);
    std::string other(1000, 'b');
    EXPECT_STREQ(gradeAnswer(longText.c_str(), other.c_str(), bytesEqual).word, kWordWrong);
}

// Spaces, apostrophes and hyphens split words, an empty answer still counts one word, and "!"
// before a separator keeps it from splitting, as "a!-b" is one word.
TEST(WordCount, SeparatorsAndExclamationEscape) {
    struct Case {
        const char* answer;
        const char* text;
    } cases[] = {
        {"l'arc-en-ciel", "en 4 mots"},
        {"Paris", "en 1 mot"},
        {"", "en 1 mot"},
        {"a!-b", "en 1 mot"},
        {"new york", "en 2 mots"},
        {"a!", "en 1 mot"},
        {"a !", "en 2 mots"},
        {"!!a b", "en 2 mots"},
    };
    for (const Case& c : cases) {
        // 32 bytes hold the longest expected text, "en N mots", with room to spare.
        char text[32];
        formatWordCount(c.answer, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.answer;
    }
}

}  // namespace
