/*
 * Tests for the passes that hide the rows of found questions in a picture quiz and show them
 * again. Each pass reports its changes through a callback as RowAction values, which the fixture
 * gathers into a vector, and updates hideState and contentHeight on the record. The expectations
 * place questions 1 to 3 in the 200-pixel row, 4 to 6 in the 150-pixel row, and 7 alone in the
 * 100-pixel row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/row_hiding.h"

// Defined at global scope beside RowAction, so that gtest's EXPECT_EQ on vectors and its failure
// messages can find them.
bool operator==(const RowAction& a, const RowAction& b) {
    return a.kind == b.kind && a.question == b.question && a.amount == b.amount && a.sign == b.sign;
}

std::ostream& operator<<(std::ostream& os, const RowAction& a) {
    return os << "{" << a.kind << ", q" << a.question << ", " << a.amount << ", " << a.sign << "}";
}

namespace {

// A picture quiz of seven questions in rows of 200, 150 and 100 pixels.
class RowHidingTest : public ::testing::Test {
protected:
    // The record is reset first and seven nodes are appended, so questionAt finds a node for every
    // number from 1 to 7.
    void SetUp() override {
        setRecordDefaults(rec);
        rec.mode = 1;
        rec.questionCount = 7;
        for (int n = 1; n <= 7; ++n) appendQuestion(rec, "A", "", "");
        rec.rowHeights[0] = 200;
        rec.rowHeights[1] = 150;
        rec.rowHeights[2] = 100;
        rec.contentHeight = 1000;
    }
    // Marks questions found, which the next hide pass acts on; each number must reach a node.
    void find(std::initializer_list<int> questions) {
        for (int n : questions) questionAt(rec, n)->found = 1;
    }
    std::vector<RowAction> hide() {
        std::vector<RowAction> actions;
        runHidePass(rec, [&](const RowAction& a) { actions.push_back(a); });
        return actions;
    }
    std::vector<RowAction> show() {
        std::vector<RowAction> actions;
        runShowPass(rec, [&](const RowAction& a) { actions.push_back(a); });
        return actions;
    }

    QuizRecord rec{};
};

TEST_F(RowHidingTest, NothingFoundChangesNothing) {
    EXPECT_TRUE(hide().empty());
    EXPECT_EQ(rec.contentHeight, 1000);
}

TEST_F(RowHidingTest, AFoundQuestionIsHiddenByItsRowsPictureHeight) {
    find({2, 5});
    std::vector<RowAction> expected = {{kRowHide, 2, 200, -1}, {kRowHide, 5, 150, -1}};
    EXPECT_EQ(hide(), expected);
    EXPECT_EQ(rec.hideState[2], 1);
    EXPECT_EQ(rec.hideState[5], 1);
    // A second pass finds them hidden already.
    EXPECT_TRUE(hide().empty());
}

// hideState is 1 for a hidden question and 2 for the question whose hiding filled its row. That
// row then collapses once by its 200 pixels, moving questions 4 to 7 up and taking 1000 to 800.
TEST_F(RowHidingTest, AFullRowCollapsesOnceAndMovesEveryLaterQuestion) {
    find({1, 2});
    hide();
    find({3});
    std::vector<RowAction> expected = {{kRowHide, 3, 200, -1}, {kRowMoveUp, 4, 200, -1}, {kRowMoveUp, 5, 200, -1},
                                       {kRowMoveUp, 6, 200, -1}, {kRowMoveUp, 7, 200, -1}};
    EXPECT_EQ(hide(), expected);
    EXPECT_EQ(rec.contentHeight, 800);
    EXPECT_EQ(rec.hideState[3], 2);
    EXPECT_TRUE(hide().empty());
    EXPECT_EQ(rec.contentHeight, 800);
}

// With answerMode 2, a collapse also removes 65 pixels of hint lines: 200 + 65 = 265, so the
// content height drops to 735.
TEST_F(RowHidingTest, HintLinesAdd65ToTheCollapseDistance) {
    rec.answerMode = 2;
    find({1, 2, 3});
    std::vector<RowAction> actions = hide();
    ASSERT_EQ(actions.size(), 7u);
    EXPECT_EQ(actions[3], (RowAction{kRowMoveUp, 4, 265, -1}));
    EXPECT_EQ(rec.contentHeight, 1000 - 265);
}

TEST_F(RowHidingTest, ALastRowOfOneQuestionNeverCollapses) {
    find({7});
    std::vector<RowAction> expected = {{kRowHide, 7, 100, -1}};
    EXPECT_EQ(hide(), expected);
    EXPECT_EQ(rec.hideState[7], 1);
    EXPECT_EQ(rec.contentHeight, 1000);
}

TEST_F(RowHidingTest, ShowingUndoesEveryHideAndCollapse) {
    find({1, 2, 3, 5});
    hide();
    ASSERT_EQ(rec.contentHeight, 800);
    // Showing follows the hide order. kRowShowLast marks the question that had collapsed its row,
    // and the moves that bring every later question back down by the same 200 pixels come next;
    // question 5's plain hide is undone last.
    std::vector<RowAction> expected = {{kRowShow, 1, 200, +1},     {kRowShow, 2, 200, +1},
                                       {kRowShowLast, 3, 200, +1}, {kRowMoveDown, 4, 200, +1},
                                       {kRowMoveDown, 5, 200, +1}, {kRowMoveDown, 6, 200, +1},
                                       {kRowMoveDown, 7, 200, +1}, {kRowShow, 5, 150, +1}};
    EXPECT_EQ(show(), expected);
    EXPECT_EQ(rec.contentHeight, 1000);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(rec.hideState[n], 0) << n;
    EXPECT_TRUE(show().empty());
}

TEST_F(RowHidingTest, NetMovementOfEachQuestionIsZeroAfterHideThenShow) {
    find({1, 2, 3, 4, 6, 7});
    std::vector<int> moved(8, 0);
    // Each action's amount times its sign is one question's movement, so hiding and then showing
    // must sum to zero for every question; moved is indexed from 1.
    auto track = [&](const RowAction& a) { moved[a.question] += a.amount * a.sign; };
    runHidePass(rec, track);
    runShowPass(rec, track);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(moved[n], 0) << n;
}

TEST_F(RowHidingTest, AFoundFlagOnAClaimedButMissingQuestionUsesTheLastNode) {
    // A record that claims more questions than it holds walks to its last node.
    rec.questionCount = 9;
    find({7});
    std::vector<RowAction> actions = hide();
    ASSERT_EQ(actions.size(), 3u);  // questions 7, 8 and 9 all read node 7, so row 2 collapses
    EXPECT_EQ(actions[2], (RowAction{kRowHide, 9, 100, -1}));
    EXPECT_EQ(rec.hideState[9], 2);
    // Only the 100-pixel last row collapses and no later question moves, so the height goes from
    // 1000 to 900.
    EXPECT_EQ(rec.contentHeight, 900);
}

}  // namespace
