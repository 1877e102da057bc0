#pragma once
// The player's fonts made as the player makes them (player/quiz/quiz_record_gdi.cpp, player/ui/header_panel.cpp,
// player/ui/question_panel.cpp), for the programs that measure them under Wine: the width table's
// generator (scripts/font_widths.cpp) and its test. Windows only.
#include <windows.h>

#include "pack/lib/text_fit.h"

// The caller deletes the font unless it is the GUI font, a stock object.
inline HFONT createPlayerFont(PlayerFont font) {
    if (font == PlayerFont::gui) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA lf = {};
    lf.lfHeight = font == PlayerFont::title ? -15 : font == PlayerFont::panel ? 15 : -13;
    lf.lfWeight = font == PlayerFont::title ? FW_BOLD : font == PlayerFont::panel ? 100 : FW_NORMAL;
    lf.lfItalic = font == PlayerFont::title;
    lf.lfUnderline = font == PlayerFont::link;
    return CreateFontIndirectA(&lf);
}
