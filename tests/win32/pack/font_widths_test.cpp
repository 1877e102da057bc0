// tamzo-pack's width table against what GDI draws in the project's Wine prefix: a table that no
// longer matches the fonts the player gets (another font mapping, other fonts installed) fails
// here; scripts/make_font_widths.sh writes it again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "pack/lib/player_font_gdi.h"
#include "pack/lib/text_fit.h"

namespace {

SIZE extentOf(HDC dc, const std::string& text) {
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent;
}

TEST(FontWidths, TheTableIsWhatThePlayersFontsDraw) {
    struct Case {
        PlayerFont font;
        const char* name;
    } cases[] = {
        {PlayerFont::gui, "GUI font"},
        {PlayerFont::title, "title font"},
        {PlayerFont::panel, "panel font"},
        {PlayerFont::link, "link font"},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        HFONT gdi = createPlayerFont(c.font);
        HGDIOBJ old = SelectObject(dc, gdi);
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        EXPECT_EQ(lineHeight(c.font), metrics.tmHeight) << c.name;
        for (int b = 0x20; b <= 0xFF; ++b) {
            if (b == '&') continue;  // a mnemonic mark in a label
            std::string one(1, static_cast<char>(b));
            EXPECT_EQ(textWidth(c.font, one), extentOf(dc, one).cx) << c.name << ", byte " << b;
        }
        // Labels add the advances up: GDI applies no kerning.
        std::string sentence = "Capitale et fleuve de l'\xC9gypte : Tour de France, \xE0 Paris !";
        EXPECT_EQ(textWidth(c.font, sentence), extentOf(dc, sentence).cx) << c.name;
        SelectObject(dc, old);
        if (c.font != PlayerFont::gui) DeleteObject(gdi);
    }
    DeleteDC(dc);
}

}  // namespace
