// Where the Windows player's grading and the web page's part ways. The player decides that two
// normalised answers are equal with the platform's locale-aware lstrcmpA; the page (like every
// build without that call) compares bytes. The distances, the anagram sort and the containment
// scan compare bytes everywhere, so only expected answers of at most 3 characters, judged by
// equality alone, can get another word. These are the pairs found to differ under Wine: a
// ligature and its two letters, thorn and TH, the modifier circumflex and '^', and a soft
// hyphen, which the locale compare ignores. Each row gives the word of both.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/ui/answer_text.h"
#include "core/ui/locale_equal.h"

namespace {

bool localeEqual(const char* a, const char* b) { return lstrcmpA(a, b) == 0; }

struct CompareCase {
    const char* expected;
    const char* typed;
    const char* playerWord;  // lstrcmpA
    const char* pageWord;    // bytes
};

const CompareCase kCases[] = {
    {"\x8C" "IL", "oeil", "BRAVO", "FAUX"},           // ŒIL: the ligature is OE
    {"\xC6" "RO", "aero", "BRAVO", "FAUX"},           // ÆRO: AE
    {"\xDE" "OR", "thor", "BRAVO", "FAUX"},           // ÞOR: TH
    {"OUI", "ou\xAD" "i", "BRAVO", "FAUX"},           // a soft hyphen typed inside the word
    {"A\x88", "a^", "BRAVO", "FAUX"},                 // modifier circumflex and caret
    // Where both agree: the other near equivalents stay apart in the locale compare too, and
    // answers of 4 characters or more never reach the equality test with different bytes.
    {"SS", "\xDF", "FAUX", "FAUX"},                   // ß stays apart from SS (case-sensitive compare)
    {"NEW", "new", "BRAVO", "BRAVO"},
    {"\x8C" "UFS", "oeufs", "Presque", "Presque"},
    {"L\x92" "A", "l'a", "FAUX", "FAUX"},             // typographic and straight apostrophes differ
    {"A-B", "a\x96" "b", "FAUX", "FAUX"},             // en dash is not a hyphen
    {"1/2", "\xBD", "FAUX", "FAUX"},
};

TEST(LocaleCompare, ShortAnswersWithLigaturesThornCircumflexOrSoftHyphenAreTheOnlyDifferences) {
    for (const CompareCase& c : kCases) {
        SCOPED_TRACE(std::string("expected ") + c.expected + ", typed " + c.typed);
        EXPECT_STREQ(gradeAnswer(c.expected, c.typed, localeEqual).word, c.playerWord);
        EXPECT_STREQ(gradeAnswer(c.expected, c.typed, bytesEqual).word, c.pageWord);
    }
}

// The page's table of the locale compare (core/ui/locale_equal.h) against lstrcmpA itself:
// every byte against every byte, every byte against every pair of bytes 32-255, every byte
// inserted into a word, and two-letter texts of the letters the table names against each other.
TEST(LocaleCompare, ThePagesTableAgreesWithLstrcmpAOnEveryByteAndEveryPair) {
    int disagreements = 0;
    auto check = [&](const char* a, const char* b) {
        const bool platform = lstrcmpA(a, b) == 0;
        if (platform != localeEqual(a, b) && ++disagreements <= 10)
            ADD_FAILURE() << "\"" << a << "\" and \"" << b << "\": lstrcmpA says " << (platform ? "equal" : "different");
    };
    char a[4] = {}, b[4] = {};
    for (int x = 1; x < 256; ++x) {
        a[0] = static_cast<char>(x);
        a[1] = 0;
        for (int y = 1; y < 256; ++y) {
            b[0] = static_cast<char>(y);
            b[1] = 0;
            check(a, b);
            for (int z = 32; z < 256 && y >= 32; ++z) {
                b[1] = static_cast<char>(z);
                b[2] = 0;
                check(a, b);
            }
        }
        const char inside[] = {'A', static_cast<char>(x), 'B', 0};
        check(inside, "AB");
    }
    const char letters[] = "AEHOSTaehost^ \x88\x8C\x9C\xC6\xE6\xDE\xFE\xDF\xAD";
    for (char p : std::string(letters))
        for (char q : std::string(letters))
            for (char r : std::string(letters))
                for (char t : std::string(letters)) {
                    const char left[] = {p, q, 0}, right[] = {r, t, 0};
                    check(left, right);
                }
    EXPECT_EQ(disagreements, 0);
}

}  // namespace
