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
