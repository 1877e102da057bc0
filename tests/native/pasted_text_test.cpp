#include <gtest/gtest.h>

#include <string>

#include "core/ui/pasted_text.h"

namespace {

TEST(PastedText, TabsAndLineBreaksBecomeOneSpaceEach) {
    struct Case {
        std::string pasted;
        std::string line;
    } cases[] = {
        {"Paris", "Paris"},
        {"Mont\tBlanc", "Mont Blanc"},
        {"Mont\r\nBlanc\r\n", "Mont Blanc "},
        {"a\rb\nc\n\rd", "a b c  d"},
        {"\t\t", "  "},
        {std::string("ab\0cd", 5), "ab"},  // a zero byte ends the clipboard's text
        {"\xC9t\xE9\t\x80", "\xC9t\xE9 \x80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pastedAsOneLine(c.pasted.data(), c.pasted.size()), c.line) << c.pasted;
    // The size bounds the reading: a CR as the last byte within it is a break of its own.
    EXPECT_EQ(pastedAsOneLine("ab\r\n", 3), "ab ");
}

}  // namespace
