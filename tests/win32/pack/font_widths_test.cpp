// tamzo-pack's width table against what GDI draws in the project's Wine prefix: a table that no
// longer matches the fonts the player gets (another font mapping, other fonts installed) fails
// here; scripts/make_font_widths.sh writes it again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tools/pack/text_fit.h"

namespace {

HFONT playerFont(int height, int weight, bool italic, bool underline) {
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    return CreateFontIndirectA(&lf);
}

SIZE extentOf(HDC dc, const std::string& text) {
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent;
}

TEST(FontWidths, TheTableIsWhatThePlayersFontsDraw) {
    // The fonts as the player makes them: the stock GUI font, the title, panel and link fonts.
    struct Case {
        PlayerFont font;
        HFONT gdi;
        const char* name;
    } cases[] = {
        {PlayerFont::gui, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), "GUI font"},
        {PlayerFont::title, playerFont(-15, FW_BOLD, true, false), "title font"},
        {PlayerFont::panel, playerFont(15, 100, false, false), "panel font"},
        {PlayerFont::link, playerFont(-13, FW_NORMAL, false, true), "link font"},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        HGDIOBJ old = SelectObject(dc, c.gdi);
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
        if (c.font != PlayerFont::gui) DeleteObject(c.gdi);
    }
    DeleteDC(dc);
}

}  // namespace
