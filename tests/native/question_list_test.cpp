/*
 * Tests for the singly linked question list. Appending keeps the first node and moves only the
 * tail, and lookups by number clamp to the first and last nodes. Texts are cut to their buffers,
 * and setRecordDefaults returns a QuizRecord, its list included, to its starting values.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/quiz/quiz_record.h"

namespace {

TEST(QuestionList, EmptyListGivesNoNodeForAnyNumber) {
    QuestionList list;
    // Every number, including 0 and negatives, gives nullptr while the list has no node.
    for (int n : {-1, 0, 1, 2, 96}) EXPECT_EQ(questionAt(list, n), nullptr) << n;
}

TEST(QuestionList, AppendLinksAtTheEndAndMovesOnlyTheLast) {
    QuestionList list;
    appendQuestion(list, "A1", "", "P1");
    QuestionNode* first = list.firstQuestion;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.lastQuestion, first);

    appendQuestion(list, "A2", "B2", "P2");
    EXPECT_EQ(list.firstQuestion, first);
    EXPECT_EQ(first->next, list.lastQuestion);
    EXPECT_STREQ(list.lastQuestion->answer2, "B2");
    EXPECT_EQ(list.lastQuestion->next, nullptr);
}

TEST(QuestionList, NewNodeHasEmptyHintAndNotFound) {
    QuestionList list;
    appendQuestion(list, "x", "y", "z");
    EXPECT_STREQ(list.firstQuestion->hint, "");
    EXPECT_EQ(list.firstQuestion->found, 0);
}

TEST(QuestionList, NumbersWalkTheListAndStopAtTheLastNode) {
    QuestionList list;
    appendQuestion(list, "first", "", "");
    appendQuestion(list, "second", "", "");
    // Numbers at or below 1 give the first node and numbers past the end give the last one, so 3
    // and 7 both read "second".
    struct Case {
        int n;
        const char* answer;
    } cases[] = {{1, "first"}, {2, "second"}, {3, "second"}, {7, "second"}, {0, "first"}, {-5, "first"}};
    for (const Case& c : cases) {
        ASSERT_NE(questionAt(list, c.n), nullptr) << c.n;
        EXPECT_STREQ(questionAt(list, c.n)->answer1, c.answer) << c.n;
    }
}

TEST(QuestionList, OverlongTextsAreCutToTheirBuffers) {
    QuestionList list;
    std::string longText(1000, 'x');
    appendQuestion(list, longText.c_str(), longText.c_str(), longText.c_str());
    // A 1000-character text keeps its first 259 characters, for answer1 and prompt alike.
    EXPECT_EQ(std::string(list.firstQuestion->answer1), std::string(259, 'x'));
    EXPECT_EQ(std::string(list.firstQuestion->prompt), std::string(259, 'x'));
}

TEST(QuizRecordDefaults, ConstructionValues) {
    QuizRecord rec{};
    // A node and a hide state are set before the reset to check that setRecordDefaults empties the
    // list and clears hideState instead of keeping them.
    appendQuestion(rec, "left over", "", "");
    rec.hideState[5] = 2;
    setRecordDefaults(rec);
    EXPECT_STREQ(rec.title, "Nom du tamzo");
    EXPECT_STREQ(rec.author, "Createur tamzo");
    EXPECT_EQ(rec.mode, 0);
    EXPECT_EQ(rec.questionCount, 2);
    EXPECT_EQ(rec.answersPerQuestion, 1);
    EXPECT_EQ(rec.answerMode, 0);
    EXPECT_EQ(rec.completed, 0);
    EXPECT_EQ(rec.backRed, 90);
    EXPECT_EQ(rec.backGreen, 95);
    EXPECT_EQ(rec.backBlue, 150);
    EXPECT_EQ(rec.hideState[5], 0);
    EXPECT_STREQ(rec.tempPrefix, "");
    EXPECT_EQ(rec.firstQuestion, nullptr);
    EXPECT_EQ(rec.lastQuestion, nullptr);
    EXPECT_EQ(questionAt(rec, 1), nullptr);
}

}  // namespace
