// Run only once tamzo-pack has written tests/win32/packed/quiz.toml into this program: the
// loader reads the package from its own executable, exactly as the player does.
#include <windows.h>

#include <gtest/gtest.h>

#include "player/quiz/package_loader.h"
#include "tests/win32/loader_support.h"

namespace {

// Reads the package from this test executable, so the expected values below must match what
// tamzo-pack wrote from quiz.toml. A successful load shows no message box.
TEST(PackedLoader, LoadsThePackageOfItsOwnExecutable) {
    loadertest::Record rec = loadertest::newRecord();
    loadertest::MessageBoxWatcher boxes;
    loadQuizPackage(*rec);
    EXPECT_TRUE(boxes.stop().empty());

    EXPECT_STREQ(rec->linkText, "quiz.example.fr");
    EXPECT_STREQ(rec->footerText, "Pied de page \xE0 tester");
    EXPECT_EQ(rec->mode, 0);
    EXPECT_EQ(rec->questionCount, 3);
    EXPECT_EQ(rec->answersPerQuestion, 2);
    EXPECT_EQ(rec->answerMode, 6);
    EXPECT_STREQ(rec->title, "Capitales d'\xC9t\xE9");
    EXPECT_STREQ(rec->author, "\xC9quipe de test");
    EXPECT_STREQ(rec->explanations, "Deux r\xE9ponses par question");
    EXPECT_STREQ(rec->answer1Label, "Ville");
    EXPECT_STREQ(rec->answer2Label, "Pays");

    struct Expected {
        const char* answer1;
        const char* answer2;
        const char* prompt;
        const char* hint;
    };
    const Expected questions[] = {{"Paris", "France", "Capitale au bord de la Seine ?", "Indice un"},
                                  {"Rome", "Italie", "Ville \xE9ternelle ?", ""},
                                  {"Berne", "Suisse", "Si\xE8ge du gouvernement f\xE9" "d\xE9ral ?", "Indice trois"}};
    // n is incremented before each use, so questionAt is called with 1, 2 and 3.
    int n = 0;
    for (const Expected& q : questions) {
        const QuestionNode* node = questionAt(*rec, ++n);
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->answer1, q.answer1) << n;
        EXPECT_STREQ(node->answer2, q.answer2) << n;
        EXPECT_STREQ(node->prompt, q.prompt) << n;
        EXPECT_STREQ(node->hint, q.hint) << n;
    }
    // lastQuestion must point at the third node, the end of the list.
    EXPECT_EQ(rec->lastQuestion, questionAt(*rec, 3));

    EXPECT_STREQ(rec->codes[0], "un");
    EXPECT_STREQ(rec->codes[1], "");
    EXPECT_STREQ(rec->codes[2], "trois \x96 fin");

    // The colour is kept both as three separate bytes and as the brush built from them, and the
    // two must agree.
    EXPECT_EQ(rec->backRed, 0x0C);
    EXPECT_EQ(rec->backGreen, 0x22);
    EXPECT_EQ(rec->backBlue, 0x38);
    LOGBRUSH brush = {};
    GetObjectA(rec->backBrush, sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, RGB(0x0C, 0x22, 0x38));
}

}  // namespace
