/*
 * Checks headerLayout, which fills kHeaderSlotCount slots with an id and a rectangle for a panel
 * width, and linkTarget, which turns link text into a web or mail target or refuses it. The layout
 * tests pin exact rectangles at 771 pixels, which slot comes first, and that panels as narrow as 0
 * never give a negative width.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ui/header_layout.h"
#include "core/ui/link_target.h"

namespace {

HeaderSlot slotOf(int width, int id) {
    HeaderSlot slots[kHeaderSlotCount];
    headerLayout(width, slots);
    for (const HeaderSlot& s : slots)
        if (s.id == id) return s;
    // An id the layout lacks comes back as -1, which fails the caller's id check.
    return HeaderSlot{-1, 0, 0, 0, 0};
}

TEST(HeaderLayout, A771PixelPanel) {
    struct Case {
        int id, x, y, width, height;
    } cases[] = {
        {33, 567, 0, 55, 18},  {29, 110, 3, 421, 18},  {24, 637, 0, 115, 18},  {25, 637, 25, 26, 18},
        {26, 664, 25, 105, 18}, {27, 567, 25, 55, 18}, {28, 110, 19, 447, 28}, {122, 626, 0, 1, 50},
    };
    // From the table, slot 24 ends at 752 and slot 26 at 769; slots 25 and 26 share y 25 with one
    // pixel between them (637 + 26 = 663, then 664).
    for (const Case& c : cases) {
        HeaderSlot s = slotOf(771, c.id);
        EXPECT_EQ(s.id, c.id);
        EXPECT_EQ(s.x, c.x) << c.id;
        EXPECT_EQ(s.y, c.y) << c.id;
        EXPECT_EQ(s.width, c.width) << c.id;
        EXPECT_EQ(s.height, c.height) << c.id;
    }
}

TEST(HeaderLayout, CacherComesFirst) {
    HeaderSlot slots[kHeaderSlotCount];
    headerLayout(771, slots);
    EXPECT_EQ(slots[0].id, 33);
}

TEST(HeaderLayout, NarrowPanelsNeverGiveNegativeWidths) {
    for (int width : {349, 340, 324, 100, 0}) {
        HeaderSlot slots[kHeaderSlotCount];
        headerLayout(width, slots);
        for (const HeaderSlot& s : slots) EXPECT_GE(s.width, 0) << "id " << s.id << " at " << width;
    }
    // At 340 pixels slot 29 has shrunk to nothing while slot 28 still keeps 16.
    EXPECT_EQ(slotOf(340, 29).width, 0);
    EXPECT_EQ(slotOf(340, 28).width, 16);
}

TEST(LinkTarget, OnlyWebAndMailAddressesAreOpened) {
    struct Case {
        const char* text;
        const char* target;  // null: refused
    } cases[] = {
        {"http://tamzo.fr/quiz", "http://tamzo.fr/quiz"},
        {"HTTPS://Tamzo.fr", "HTTPS://Tamzo.fr"},
        {"mailto:auteur@tamzo.fr", "mailto:auteur@tamzo.fr"},
        {"www.tamzo.fr", "http://www.tamzo.fr"},
        {"tamzo.fr", "http://tamzo.fr"},
        {"tamzo.fr/jeux/1", "http://tamzo.fr/jeux/1"},
        // A program name looks like a host name: it goes to the browser, never runs.
        {"calc.exe", "http://calc.exe"},
        {"C:\\Windows\\calc.exe", nullptr},
        {"file:///C:/x.bat", nullptr},
        {"javascript:alert(1)", nullptr},
        {"cmd /c del", nullptr},
        {"http://a b", nullptr},
        {"\"http://x.fr\"", nullptr},
        {"http://", nullptr},
        {"mailto:", nullptr},
        {"", nullptr},
        {"tamzo", nullptr},
        {".fr", nullptr},
        {"tamzo..fr", nullptr},
    };
    for (const Case& c : cases) {
        // out starts non-empty so that a refusal can be seen to clear it.
        char out[64] = "x";
        bool ok = linkTarget(c.text, out, sizeof out);
        EXPECT_EQ(ok, c.target != nullptr) << c.text;
        EXPECT_STREQ(out, c.target ? c.target : "") << c.text;
    }
}

TEST(LinkTarget, ATargetThatDoesNotFitIsRefused) {
    char out[16];
    EXPECT_FALSE(linkTarget("www.un-nom-tres-long.fr", out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(linkTarget("a.fr", out, sizeof out));
}

}  // namespace
