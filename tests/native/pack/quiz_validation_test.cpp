/*
 * Checks the quiz checker on small TOML texts built by oneQuestion and questions, taken from
 * validation_helpers.h. Each case runs checkToml and looks for a diagnostic by a piece of its
 * message, then compares the question number and field it names. Error cases must be found as
 * errors, and warning cases must leave the quiz without errors. Other tests pin the limits just
 * inside the bounds and the exact prefix of a formatted message.
 */
#include <gtest/gtest.h>

#include "tests/native/pack/validation_helpers.h"

namespace {

// One quiz text and the diagnostic it must give.
struct Expected {
    // A label used only in failure messages, naming the case.
    const char* what;
    std::string toml;
    // 0 when the diagnostic concerns the whole file rather than a question.
    int question;
    const char* field;
    // A piece of the expected message, matched by findDiagnostic.
    const char* message;
};

TEST(QuizValidation, EachKindOfBadInputIsNamedByQuestionAndField) {
    // 260 bytes is one over the title limit, since 259 bytes pass in the next test.
    const std::string longText(260, 'a');
    const Expected cases[] = {
        {"syntax", "titre = \n" + oneQuestion(), 0, "", "ligne 1"},
        {"unknown key", "titr = \"x\"\n" + oneQuestion(), 0, "titr", "cle inconnue"},
        {"unknown question key", oneQuestion("reponse = \"a\"\nindic = \"x\"\n"), 1, "indic", "cle inconnue"},
        {"kind", "genre = \"photo\"\n" + oneQuestion(), 0, "genre", "inconnu"},
        {"answer mode", "mode_reponse = 7\n" + oneQuestion(), 0, "mode_reponse", "0 a 6"},
        {"colour", "couleur_fond = \"bleu\"\n" + oneQuestion(), 0, "couleur_fond", "#RRVVBB"},
        {"text type", "titre = 3\n" + oneQuestion(), 0, "titre", "texte"},
        {"no question", "titre = \"x\"\n", 0, "question", "aucune question"},
        {"97 questions", questions(97), 0, "question", "97 questions: 96 au plus"},
        {"three answers", oneQuestion("reponses = [\"a\", \"b\", \"c\"]\n"), 1, "reponses", "1 ou 2"},
        {"answer counts differ", oneQuestion() + oneQuestion("reponses = [\"a\", \"b\"]\n"), 2, "reponses",
         "la question 1 en a 1"},
        {"both answer keys", oneQuestion("reponse = \"a\"\nreponses = [\"b\"]\n"), 1, "reponses", "pas les deux"},
        {"empty answer", oneQuestion("reponse = \"   \"\n"), 1, "reponse", "reponse vide"},
        {"title too long", "titre = \"" + longText + "\"\n" + oneQuestion(), 0, "titre", "260 octets"},
        {"link too long", "lien = \"" + std::string(25, 'l') + "\"\n" + oneQuestion(), 0, "lien", "24 au plus"},
        {"footer too long", "pied_de_page = \"" + std::string(43, 'p') + "\"\n" + oneQuestion(), 0,
         "pied_de_page", "42 au plus"},
        {"separator", oneQuestion("reponse = \"a\"\nindice = \"a|b\"\n"), 1, "indice", "le caractere |"},
        {"line break in a code", "codes = [\"A\\r\\nB\"]\n" + oneQuestion(), 0, "codes[1]", "U+000D"},
        {"not in the code page", oneQuestion("reponse = \"a \xE2\x86\x92 b\"\n"), 1, "reponse", "U+2192"},
        {"too many codes", "codes = [\"A\", \"B\"]\n" + oneQuestion(), 0, "codes", "2 codes pour 1 questions"},
        {"missing media file", "genre = \"images\"\n" + oneQuestion("reponse = \"a\"\nimage = \"absente.jpg\"\n"), 1,
         "image", "introuvable"},
    };
    // findDiagnostic is called with true here and with false in the warnings test, where the quiz
    // must also have no errors.
    for (const Expected& c : cases) {
        Diagnostics diags = checkToml(c.toml);
        const Diagnostic* d = findDiagnostic(diags, true, c.message);
        // ASSERT ends the test at the first missing diagnostic, since d is read just after.
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->question, c.question) << c.what;
        EXPECT_EQ(d->field, c.field) << c.what;
    }
}

TEST(QuizValidation, LimitsCountBytesAfterConversion) {
    // 259 é are 518 bytes of UTF-8 but 259 of Windows-1252: accepted.
    std::string title;
    // Each é is two bytes in UTF-8, so 259 of them are 518 bytes in the text but 259 once
    // converted, below the 260 rejected above.
    for (int i = 0; i < 259; ++i) title += "\xC3\xA9";
    EXPECT_FALSE(checkToml("titre = \"" + title + "\"\n" + oneQuestion()).hasErrors());
    // 96 questions is the most accepted; 97 gives the error in the table above.
    EXPECT_FALSE(checkToml(questions(96)).hasErrors());
    // A 24-character link passes, the 25-character one above fails.
    EXPECT_FALSE(checkToml("lien = \"" + std::string(24, 'l') + "\"\n" + oneQuestion()).hasErrors());
}

TEST(QuizValidation, MessagesNameTheFileTheQuestionAndTheField) {
    Diagnostics diags = checkToml(oneQuestion() + oneQuestion("reponse = \"a|b\"\n"));
    ASSERT_FALSE(diags.items().empty());
    // The formatted message must start with the file, the question, the field and then the error
    // mark.
    EXPECT_EQ(diags.format(diags.items().front()).rfind("quiz.toml: question 2, reponse: erreur: ", 0), 0u)
        << diags.format(diags.items().front());
}

TEST(QuizValidation, WarnsWhereTheQuizWouldShowSomethingEmpty) {
    const Expected cases[] = {
        {"empty hint shown", "genre = \"audio\"\nmode_reponse = 2\n" + oneQuestion(), 1, "indice",
         "vide alors que le mode_reponse 2"},
        {"hint of a text quiz", "genre = \"texte\"\nmode_reponse = 2\n" + oneQuestion("reponse = \"Paris\"\nindice = \"x\"\n"),
         1, "indice", "jamais affiche"},
        {"hint never carried", "mode_reponse = 0\n" + oneQuestion("reponse = \"Paris\"\nindice = \"x\"\n"), 1,
         "indice", "ignore"},
        {"second text never carried", "mode_reponse = 2\n" + oneQuestion("reponse = \"Paris\"\nindice = \"x\"\ntexte2 = \"y\"\n"),
         1, "texte2", "ignore"},
        {"empty code", "codes = [\"A\", \"\"]\n" + questions(3), 0, "codes", "code vide pour 2, 3 question"},
        {"picture quiz without picture", "genre = \"images\"\n" + oneQuestion(), 1, "image", "pas d'image"},
        {"audio quiz without clip", "genre = \"audio\"\n" + oneQuestion(), 1, "clip", "pas de clip"},
    };
    for (const Expected& c : cases) {
        Diagnostics diags = checkToml(c.toml);
        // A warning case must not also raise an error.
        EXPECT_FALSE(diags.hasErrors()) << c.what;
        const Diagnostic* d = findDiagnostic(diags, false, c.message);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->question, c.question) << c.what;
        EXPECT_EQ(d->field, c.field) << c.what;
    }
}

TEST(QuizValidation, MediaTheKindDoesNotShowIsWarnedAboutNotStored) {
    std::string toml = "genre = \"texte\"\n" + oneQuestion("reponse = \"a b c d\"\nimage = \"images/q1.bmp\"\n");
    // The data folder is given so that images/q1.bmp is found: the quiz is free of errors and only
    // warned.
    Diagnostics diags = checkToml(toml, TAMZO_PACK_TEST_DATA);
    EXPECT_FALSE(diags.hasErrors());
    EXPECT_NE(findDiagnostic(diags, false, "seul un quiz de genre images"), nullptr);
}

// A character Windows-1252 lacks is named once; the answer it stood in is not empty.
TEST(QuizValidation, AnAnswerOutsideTheCodePageIsNotAlsoCalledEmpty) {
    // The answer is that one character and nothing else, so after it is refused nothing of the
    // answer remains.
    Diagnostics diags = checkToml(oneQuestion("reponse = \"\xE2\x86\x92\"\n"));
    EXPECT_NE(findDiagnostic(diags, true, "U+2192"), nullptr);
    EXPECT_EQ(findDiagnostic(diags, true, "reponse vide"), nullptr);
}

}  // namespace
