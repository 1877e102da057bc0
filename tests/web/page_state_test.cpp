// The web page's state of play: the answer check's consequences kept in arrays instead of
// controls. Each case is a small quiz built in memory and played as a person would.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/ui/answer_text.h"
#include "web/page_state.h"

namespace {

struct Play {
    std::unique_ptr<PageState> page = std::make_unique<PageState>();
    QuizRecord& rec = page->rec;

    // answers: "A" or "A/B" per question (two answers per question when any has a '/').
    Play(int mode, int answerMode, std::initializer_list<const char*> answers) {
        setRecordDefaults(rec);
        rec.mode = mode;
        rec.answerMode = answerMode;
        rec.answersPerQuestion = 1;
        rec.questionCount = 0;  // the defaults claim two
        for (const char* a : answers) {
            std::string text = a;
            size_t slash = text.find('/');
            if (slash != std::string::npos) rec.answersPerQuestion = 2;
            std::string first = text.substr(0, slash), second = slash == std::string::npos ? "" : text.substr(slash + 1);
            appendQuestion(rec, first.c_str(), second.c_str(), "?");
            ++rec.questionCount;
        }
        for (int n = 0; n < rec.questionCount; ++n) copyText(rec.codes[n], kTextSize, ("code" + std::to_string(n + 1)).c_str());
        resetPlay(*page);
    }

    std::string type(int box, const char* text) {
        setTyped(*page, box, text);
        checkBox(*page, box);
        return page->word[box];
    }
};

TEST(PageState, TwoAnswersSolveTheQuestionOnlyTogetherAndTheScoreFollowsTheLabels) {
    Play play(1, 2, {"PARIS/FRANCE", "ROME/ITALIE"});
    EXPECT_EQ(play.type(1, "paris"), "BRAVO");
    EXPECT_STREQ(play.page->score, " 0 / 2");
    EXPECT_STREQ(play.page->code, "      ");
    EXPECT_FALSE(play.page->hintShown[1]);
    EXPECT_EQ(play.type(2, "france"), "BRAVO");
    EXPECT_STREQ(play.page->score, " 1 / 2");
    EXPECT_STREQ(play.page->code, "code1");
    EXPECT_TRUE(play.page->hintShown[1]);
    // A changed word other than BRAVO hides the hint again and lowers the score.
    EXPECT_EQ(play.type(2, "franc"), "Quasiment");
    EXPECT_FALSE(play.page->hintShown[1]);
    EXPECT_STREQ(play.page->score, " 0 / 2");
}

TEST(PageState, RestoredProgressIsCutAt64BytesAndGradedBoxByBox) {
    Play play(0, 0, {"PARIS", "LYON", "NICE"});
    std::string file = "paris\r\n" + std::string(70, 'x') + "\r\nNICE";
    restoreProgress(*play.page, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    EXPECT_STREQ(play.page->word[1], "BRAVO");
    EXPECT_EQ(std::string(play.page->typed[2]), std::string(64, 'x'));
    EXPECT_STREQ(play.page->word[2], "FAUX");
    EXPECT_STREQ(play.page->word[3], "BRAVO");
    EXPECT_STREQ(play.page->score, " 2 / 3");
    char out[1024];
    size_t n = writeProgress(*play.page, out, sizeof out);
    EXPECT_EQ(std::string(out, n), "paris\r\n" + std::string(64, 'x') + "\r\nNICE\r\n");
}

TEST(PageState, F1SpreadsIntoEveryBoxNotYetRightAndGradesThemAll) {
    Play play(1, 0, {"PARIS", "ROME", "PARIS", "OSLO", "PARIS"});
    play.type(2, "rome");
    play.type(4, "berlin");
    setTyped(*play.page, 1, "paris");
    spreadAnswer(*play.page, 1);
    const char* words[] = {"", "BRAVO", "BRAVO", "BRAVO", "FAUX", "BRAVO"};
    const char* typed[] = {"", "paris", "rome", "paris", "paris", "paris"};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_STREQ(play.page->word[k], words[k]) << "box " << k;
        EXPECT_STREQ(play.page->typed[k], typed[k]) << "box " << k;
    }
    EXPECT_STREQ(play.page->score, " 4 / 5");
}

TEST(PageState, CompletionShowsEveryHintUnlessCacherIsOn) {
    for (bool hide : {false, true}) {
        Play play(1, 4, {"ABCD", "EFGH"});
        setHideFound(*play.page, hide);
        play.type(1, "abcd");
        EXPECT_FALSE(play.page->hintShown[1]) << "answer mode 4 shows nothing before the end";
        play.type(2, "efgh");
        EXPECT_EQ(play.rec.completed, 1);
        EXPECT_EQ(play.page->hintShown[1], !hide);
        EXPECT_EQ(play.page->hintShown[2], !hide);
    }
}

TEST(PageState, CacherHidesFoundQuestionsAndCollapsesFullRowsOnly) {
    Play play(1, 3, {"AAAA", "BBBB", "CCCC", "DDDD"});
    for (int k = 1; k <= 4; ++k) play.type(k, std::string(4, static_cast<char>('a' + k - 1)).c_str());
    EXPECT_FALSE(questionHidden(*play.page, 1)) << "nothing hides before Cacher";
    setHideFound(*play.page, true);
    for (int q = 1; q <= 4; ++q) EXPECT_TRUE(questionHidden(*play.page, q)) << q;
    EXPECT_EQ(play.rec.hideState[3], 2) << "the full first row collapses";
    EXPECT_EQ(play.rec.hideState[4], 1) << "a last row of one never collapses";
    setHideFound(*play.page, false);
    for (int q = 1; q <= 4; ++q) EXPECT_FALSE(questionHidden(*play.page, q)) << q;
}

// The check that a whole question is solved compares the texts of its boxes with the player's
// equality at every length: "oeufs" is only "Presque" for "\x8CUFS" in its own box, yet counts as
// equal when the other box is solved, as in the player (the hint line shows; the score, read
// from the words, does not count the question).
TEST(PageState, TwoAnswersSolveTheQuestionWithThePlayersEqualityAtEveryLength) {
    struct Case {
        const char* first;
        const char* typed;
        bool hintShown;
    };
    const Case cases[] = {
        {"\x8CUFS", "oeufs", true},     // OE ligature, 4 letters
        {"\x8CUFS", "\x9C" "ufs", false}, // the small ligature is another letter once upper-cased
        {"GR\xC6" "CE", "graece", true},   // AE ligature
        {"P\xADOULE", "poule", true},   // soft hyphen in the expected answer
        {"POULE", "poulet", false},
    };
    for (const Case& c : cases) {
        Play play(1, 2, {(std::string(c.first) + "/POULE").c_str()});
        play.type(1, c.typed);
        EXPECT_EQ(play.type(2, "poule"), "BRAVO") << c.typed;
        EXPECT_EQ(play.page->hintShown[1], c.hintShown) << c.typed;
        EXPECT_STREQ(play.page->score, std::strcmp(play.page->word[1], "BRAVO") == 0 ? " 1 / 1" : " 0 / 1") << c.typed;
    }
}

TEST(PageState, CacherExistsOnlyInPictureQuizzes) {
    Play play(2, 0, {"AAAA"});
    play.type(1, "aaaa");
    setHideFound(*play.page, true);
    EXPECT_FALSE(play.page->hideFound);
    EXPECT_FALSE(questionHidden(*play.page, 1));
}

}  // namespace
