#include <gtest/gtest.h>

#include "pack/lib/typing_warnings.h"

namespace {

TEST(TypingWarnings, NamesWhatAFrenchKeyboardDoesNotType) {
    struct Case {
        const char* answer;  // Windows-1252
        const char* warning; // part of the one warning expected, or null for none
    } cases[] = {
        {"l\x92" "eau de roche", "apostrophe typographique"},
        {"Le \x93" "Cid", "guillemet typographique"},
        {"mille\xA0" "bornes", "espace insecable"},
        {"c\x9C" "ur de pigeon", "\xC2\xAB\xC5\x93\xC2\xBB: un clavier francais"},   // œ
        {"\xAB" "ici Londres", "ne le tape pas directement"},                        // «
        {"Ca fera l'affaire", nullptr},
        {"\xC7" "a alors", nullptr},         // Ç: the player folds ç into it
        {"No\xEB" "l au balcon", nullptr},   // ë: dead key
        {"\xC9" "t\xC9" " indien", nullptr}, // É: folded with é
        {"Paris", nullptr},
    };
    for (const Case& c : cases) {
        Diagnostics diags("quiz.toml");
        warnAboutTyping(c.answer, 4, "reponse", diags);
        if (!c.warning) {
            EXPECT_TRUE(diags.items().empty()) << c.answer << ": " << diags.items().front().message;
            continue;
        }
        ASSERT_EQ(diags.items().size(), 1u) << c.answer;
        EXPECT_NE(diags.items()[0].message.find(c.warning), std::string::npos) << diags.items()[0].message;
        EXPECT_EQ(diags.items()[0].question, 4);
        EXPECT_FALSE(diags.items()[0].isError);
    }
}

TEST(TypingWarnings, AnswersOfThreeCharactersOrFewerMustBeExact) {
    struct Case {
        const char* answer;
        bool warned;
    } cases[] = {{"oui", true}, {"  \xE9t\xE9  ", true}, {"a  b", true}, {"ours", false}, {"a b c", false}};
    for (const Case& c : cases) {
        Diagnostics diags("quiz.toml");
        warnAboutTyping(c.answer, 1, "reponse", diags);
        EXPECT_EQ(!diags.items().empty(), c.warned) << c.answer;
    }
}

// The progress file gives back 64 characters of a line and a grid's box takes 128: longer
// answers (spaces folded as the grading folds them) are right once, or never.
TEST(TypingWarnings, AnswersLongerThanTheProgressLineOrTheGridBox) {
    struct Case {
        size_t letters;
        int mode;
        const char* warning;  // null: none
    } cases[] = {
        {64, 0, nullptr},     {65, 0, "n'en garde que 64"}, {65, 1, "n'en garde que 64"},
        {128, 2, "n'en garde que 64"}, {129, 3, "n'en accepte que 128"}, {129, 0, "n'en garde que 64"},
        {300, 1, "n'en accepte que 128"},
    };
    for (const Case& c : cases) {
        Diagnostics diags("quiz.toml");
        warnAboutAnswerLength(std::string(c.letters, 'a'), c.mode, 2, "reponse", diags);
        if (!c.warning) {
            EXPECT_TRUE(diags.items().empty()) << c.letters;
            continue;
        }
        ASSERT_EQ(diags.items().size(), 1u) << c.letters << " mode " << c.mode;
        EXPECT_NE(diags.items()[0].message.find(c.warning), std::string::npos) << diags.items()[0].message;
        EXPECT_EQ(diags.items()[0].question, 2);
        EXPECT_FALSE(diags.items()[0].isError);
    }
    // Spaces folded by the grading do not count: 146 characters that fold to 59 are kept whole.
    Diagnostics diags("quiz.toml");
    std::string spaced;
    for (int i = 0; i < 20; ++i) spaced += "ab     ";
    warnAboutAnswerLength("   " + spaced + "   ", 1, 1, "reponse", diags);
    EXPECT_TRUE(diags.items().empty());
}

}  // namespace
