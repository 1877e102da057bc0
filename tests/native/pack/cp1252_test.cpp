/*
 * Checks that utf8ToCp1252 converts characters of the code page and refuses, by name, those it
 * cannot hold and bad UTF-8. Also checks that cp1252ToUtf8 followed by utf8ToCp1252 gives back
 * each defined byte.
 */
#include <gtest/gtest.h>

#include "pack/lib/cp1252.h"

namespace {

TEST(Cp1252, ConvertsTheCharactersOfTheCodePage) {
    struct Case {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"Paris", "Paris"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},   // été
        {"\xE2\x82\xAC", "\x80"},             // €
        {"\xC5\x93", "\x9C"},                 // œ, U+0153: in the code page
        {"\xC5\xB8", "\x9F"},                 // Ÿ
        {"\xE2\x80\x99", "\x92"},             // ’
        {"\xC2\xA0", "\xA0"},                 // non-breaking space
        {"\xC3\xBF", "\xFF"},                 // ÿ
    };
    for (const Case& c : cases) {
        Cp1252Result r = utf8ToCp1252(c.utf8);
        ASSERT_TRUE(r.ok) << c.utf8 << ": " << r.problem;
        EXPECT_EQ(r.bytes, c.bytes) << c.utf8;
    }
}

TEST(Cp1252, RefusesByNameWhatTheCodePageCannotHold) {
    struct Case {
        const char* utf8;
        const char* named;
    } cases[] = {
        {"a \xE2\x86\x92 b", "U+2192"},        // →
        {"\xC2\x81", "U+0081"},                // a C1 control, no character in the code page
        {"\xE2\x80\xAF", "U+202F"},            // narrow non-breaking space
        {"\xF0\x9F\x98\x80", "U+1F600"},
        {"ab\xC3", "UTF-8 invalide"},          // cut sequence
        {"\xC0\xAF", "UTF-8 invalide"},        // overlong
        {"\xED\xA0\x80", "UTF-8 invalide"},    // surrogate
    };
    for (const Case& c : cases) {
        Cp1252Result r = utf8ToCp1252(c.utf8);
        EXPECT_FALSE(r.ok) << c.named;
        // A refusal's problem text must name the character as U+ and its hex code, or say UTF-8
        // invalide.
        EXPECT_NE(r.problem.find(c.named), std::string::npos) << r.problem;
    }
}

TEST(Cp1252, EveryDefinedByteComesBackUnchanged) {
    for (int b = 1; b < 256; ++b) {
        // These five byte values have no character in the code page, so they cannot come back and
        // are skipped. The check below shows that one of them becomes U+FFFD, the replacement
        // character, encoded in UTF-8.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
        std::string one(1, static_cast<char>(b));
        Cp1252Result r = utf8ToCp1252(cp1252ToUtf8(one));
        ASSERT_TRUE(r.ok) << b;
        EXPECT_EQ(r.bytes, one) << b;
    }
    EXPECT_EQ(cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}

}  // namespace
