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

}  // namespace
