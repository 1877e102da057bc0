#pragma once
// Texts that the player would cut on screen: each field is measured in the font and the box
// the player shows it in, with the advance widths of the fonts of Windows' metrics
// (font_widths.inc), so that authors learn it before players do.
#include <string>
#include <string_view>

#include "pack/lib/diagnostics.h"
#include "pack/lib/quiz_model.h"

enum class PlayerFont { gui, title, panel, link };

// Width in pixels of one line of Windows-1252 text as a label draws it ("&" marks the next
// character as a mnemonic and takes no room; "&&" shows one "&").
int textWidth(PlayerFont font, std::string_view cp1252);
// Height of one line of text.
int lineHeight(PlayerFont font);

// A box the player shows a text in: its font, its inner width, how many lines fit in it (1 for
// a box that never wraps), and whether it takes "&" as a mnemonic mark (labels do, the code
// box, an edit control, does not).
struct TextBox {
    PlayerFont font;
    int width;
    int lines;
    bool mnemonics = true;
};

// How many lines a label needs for the text, breaking between words as the player's labels
// do; a word wider than the box counts as not fitting at all (the label cuts it).
struct TextLayout {
    int lines = 0;
    int widest = 0;  // widest line, or the word that is too wide
    bool wordTooWide = false;
};
TextLayout layoutText(const TextBox& box, std::string_view cp1252);

// Warns, per field and question, about every text of the converted quiz (Windows-1252) that
// the player's window would cut.
void warnAboutTextFit(const QuizModel& quiz, Diagnostics& diags);
