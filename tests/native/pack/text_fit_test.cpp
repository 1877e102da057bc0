// Texts that the player would cut: widths in the player's fonts, line wrapping as its labels
// do it, and the warnings of the check per field and question.
#include <gtest/gtest.h>

#include "tests/native/pack/validation_helpers.h"
#include "pack/lib/text_fit.h"

namespace {

TEST(TextFit, WidthsAreThoseTheLabelsDrawUnderWine) {
    // Measured with GetTextExtentPoint32 in the project's Wine prefix, independently of the table.
    struct Case {
        PlayerFont font;
        const char* text;
        int width;
    } cases[] = {
        {PlayerFont::gui, "Anagramme", 56},
        {PlayerFont::gui, "y a de l'id\xE9" "e", 56},
        {PlayerFont::gui, "TOUR-DE-FRANCE", 95},
        {PlayerFont::panel, "TOUR-DE-FRANCE", 115},
        {PlayerFont::panel, "y a de l'id\xE9" "e", 69},
        {PlayerFont::title, "Quasiment", 76},
        {PlayerFont::link, "Trop court", 59},
    };
    for (const Case& c : cases) EXPECT_EQ(textWidth(c.font, c.text), c.width) << c.text;
    EXPECT_EQ(lineHeight(PlayerFont::gui), 13);
    // A mnemonic mark takes no room; a doubled one shows one "&".
    EXPECT_EQ(textWidth(PlayerFont::gui, "R&D"), textWidth(PlayerFont::gui, "RD"));
    EXPECT_EQ(textWidth(PlayerFont::gui, "R&&D"), textWidth(PlayerFont::gui, "R&D") + textWidth(PlayerFont::gui, "&"));
}

TEST(TextFit, LabelsBreakBetweenWordsAndAtLineBreaks) {
    int word = textWidth(PlayerFont::gui, "mmmm");
    int space = textWidth(PlayerFont::gui, " ");
    TextBox twoWords{PlayerFont::gui, 2 * word + space, 3};
    struct Case {
        const char* text;
        int lines;
        bool wordTooWide;
    } cases[] = {
        {"mmmm mmmm", 1, false},            // exactly the width
        {"mmmm mmmm mmmm", 2, false},       // the third word wraps
        {"mmmm\nmmmm", 2, false},           // a line break starts a line
        {"mmmm\r\nmmmm mmmm mmmm", 3, false},
        {"mmmmmmmmmmmmmmmmmm", 1, true},    // one word wider than the label is cut
        {"  mmmm   ", 1, false},
    };
    for (const Case& c : cases) {
        TextLayout layout = layoutText(twoWords, c.text);
        EXPECT_EQ(layout.lines, c.lines) << c.text;
        EXPECT_EQ(layout.wordTooWide, c.wordTooWide) << c.text;
    }
    // A one-line box measures the whole text, spaces included.
    TextBox oneLine{PlayerFont::gui, 10, 1};
    EXPECT_EQ(layoutText(oneLine, "mmmm mmmm").widest, 2 * word + space);
}

std::string gridQuiz(const std::string& body) {
    return "genre = \"images\"\n" + body + "[[question]]\nreponses = [\"a\", \"b\"]\n";
}

struct Expected {
    const char* what;
    std::string toml;
    int question;
    const char* field;
};

TEST(TextFit, EachFieldTheScreenCutsIsWarnedByQuestionAndField) {
    const std::string words(40, 'm');
    const Expected cases[] = {
        {"code box", "codes = [\"TOUR-DE-FRANCE\"]\n" + oneQuestion(), 0, "codes[1]"},
        {"title", "titre = \"Le grand quiz des capitales, des fleuves et des montagnes du monde\"\n" + oneQuestion(), 0, "titre"},
        {"explanations", "explications = \"" + std::string(60, 'm').insert(30, " ") + " " + words + "\"\n" + oneQuestion(),
         0, "explications"},
        {"author", "auteur = \"Jean-Baptiste de La Fontaine\"\n" + oneQuestion(), 0, "auteur"},
        {"link", "lien = \"www.exemple-de-lien.fr\"\n" + oneQuestion(), 0, "lien"},
        {"footer", "pied_de_page = \"Un pied de page bien trop long ici\"\n" + oneQuestion(), 0, "pied_de_page"},
        {"prompt", oneQuestion() + "[[question]]\nenonce = \"" + words + words + "\"\nreponse = \"b\"\n", 2,
         "enonce"},
        {"caption", gridQuiz("legende_reponse1 = \"Nom de la ville ou du pays\"\n"), 0, "legende_reponse1"},
        {"hint", gridQuiz("mode_reponse = 2\n") + "indice = \"" + words + "\"\n", 1, "indice"},
    };
    for (const Expected& c : cases) {
        Diagnostics diags = checkToml(c.toml, TAMZO_PACK_TEST_DATA);
        const Diagnostic* d = findDiagnostic(diags, false, "coupe a l'ecran");
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->question, c.question) << c.what;
        EXPECT_EQ(d->field, c.field) << c.what;
    }
}

// A text of exactly `width` pixels in the GUI font, of m, i and at most one "t" (8, 2 and 3
// pixels); empty when none is.
std::string textOfWidth(int width) {
    for (int t = 0; t < 2; ++t)
        for (int m = 0; m < 20; ++m)
            for (int i = 0; i < 80; ++i) {
                std::string text = std::string(m, 'm') + std::string(t, 't') + std::string(i, 'i');
                if (textWidth(PlayerFont::gui, text) == width) return text;
            }
    return "";
}

// The room of each field is what the player's layout leaves visible: the footer's last five
// pixels are under the window's edge, the grid's captions end under the first column's number
// labels, the two legends of a text quiz stand over its 84-pixel boxes; and the author's "&"
// is drawn, so it takes room.
TEST(TextFit, EachFieldsRoomIsWhatThePlayerShows) {
    struct Case {
        const char* field;
        bool grid;
        int width;  // of the text, in pixels
        bool warned;
    } cases[] = {
        {"pied_de_page", false, 145, false}, {"pied_de_page", false, 146, true}, {"pied_de_page", false, 150, true},
        {"legende_reponse1", true, 74, false}, {"legende_reponse1", true, 75, true},
        {"legende_reponse2", true, 95, true}, {"legende_reponse2", false, 84, false},
        {"legende_reponse1", false, 85, true},
    };
    for (const Case& c : cases) {
        std::string text = textOfWidth(c.width);
        ASSERT_FALSE(text.empty()) << c.width;
        std::string assignment = std::string(c.field) + " = \"" + text + "\"\n";
        std::string toml = c.grid ? gridQuiz(assignment)
                                  : assignment + "[[question]]\nenonce = \"q\"\nreponses = [\"aaaa\", \"bbbb\"]\n";
        Diagnostics diags = checkToml(toml, TAMZO_PACK_TEST_DATA);
        const Diagnostic* d = findDiagnostic(diags, false, "coupe a l'ecran");
        EXPECT_EQ(d != nullptr, c.warned) << c.field << " " << c.width << (c.grid ? " grid" : " text");
        if (d) EXPECT_EQ(d->field, c.field);
    }
    // "&" is drawn: a footer of 145 pixels with an "&" added no longer fits.
    std::string footer = textOfWidth(145 - textWidth(PlayerFont::gui, "&"));
    ASSERT_FALSE(footer.empty());
    Diagnostics fits = checkToml("pied_de_page = \"" + footer + "&\"\n" + oneQuestion(), TAMZO_PACK_TEST_DATA);
    EXPECT_EQ(findDiagnostic(fits, false, "coupe a l'ecran"), nullptr);
    Diagnostics cut = checkToml("pied_de_page = \"" + footer + "&i\"\n" + oneQuestion(), TAMZO_PACK_TEST_DATA);
    EXPECT_NE(findDiagnostic(cut, false, "coupe a l'ecran"), nullptr);
}

TEST(TextFit, TextsThatFitOrAreNeverShownAreNotWarned) {
    const std::string words(40, 'm');
    const std::string cases[] = {
        "codes = [\"TOUR-DE\"]\ntitre = \"Capitales\"\nauteur = \"Jean\"\n" + oneQuestion(),
        // Hint lines wrap over five lines of 260 pixels.
        gridQuiz("mode_reponse = 2\n") + "indice = \"Une ville au bord de la mer, connue pour son port, ses " +
            "ruelles, ses musees et son marche aux poissons du matin\"\n",
        // A grid shows no question text; a text quiz shows no hint line and no captions.
        gridQuiz("") + "enonce = \"" + words + words + "\"\n",
        "legende_reponse1 = \"Nom de la ville ou du pays\"\n" + oneQuestion(),
    };
    for (const std::string& toml : cases) {
        Diagnostics diags = checkToml(toml, TAMZO_PACK_TEST_DATA);
        EXPECT_EQ(findDiagnostic(diags, false, "coupe a l'ecran"), nullptr) << toml;
    }
}

}  // namespace
