// Moving and showing the controls of one question row, on real child windows.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/quiz/quiz_record.h"
#include "core/ui/row_hiding.h"
#include "player/ui/row_moves.h"

namespace {

// Maps the screen rectangle into the parent's client coordinates. This makes a scrolled panel show
// up as shifted tops, not as unchanged ones.
int topOf(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r.top;
}

// Reads only the control's own WS_VISIBLE bit, not its parents', so SW_HIDE on the control alone
// is what it detects.
bool visible(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

class RowMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setRecordDefaults(rec);
        rec.questionCount = 3;
        // A visible top-level Static window serves as the panel, so the row controls are real
        // child windows that can be moved and hidden.
        panel = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(panel); }
    HWND add(int id, int y) {
        // The id passed as the menu handle becomes the child's control id. Every child starts 50
        // by 20 pixels at x = 10.
        return CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, y, 50, 20, panel,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }
    // Question 2 of a picture grid with two answers and a hint line.
    void buildQuestionTwo() {
        // Question 2 uses picture 9902, hint 8002 and number 2002. Its boxes sit in slots 3 and 4,
        // that is (2−1)·2+1 and +2 with two answers, under both the 4000 and the 5000 ids.
        picture = add(9902, 10);
        hint = add(8002, 300);
        number = add(2002, 270);
        for (int k : {3, 4}) {
            boxes.push_back(add(4000 + k, 270 + 20 * (k - 3)));
            boxes.push_back(add(5000 + k, 270 + 20 * (k - 3)));
        }
    }

    QuizRecord rec{};
    HWND panel = nullptr;
    HWND picture = nullptr, hint = nullptr, number = nullptr;
    std::vector<HWND> boxes;
};

TEST_F(RowMovesTest, MoveControlByKeepsXAndSizeAtAnyScrollPosition) {
    HWND label = add(1, 100);
    // Scrolling by −40 moves the label from 100 to 60. Later moves are then checked relative to
    // the scrolled position.
    ScrollWindow(panel, 0, -40, nullptr, nullptr);  // the content scrolled 40 pixels down
    ASSERT_EQ(topOf(label), 60);
    // A distance of 25 with direction −1 takes the top from 60 to 35. Direction +1 brings it back
    // to 60, and neither changes x or width.
    moveControlBy(label, 25, -1);
    EXPECT_EQ(topOf(label), 35);
    moveControlBy(label, 25, +1);
    EXPECT_EQ(topOf(label), 60);
    RECT r;
    GetWindowRect(label, &r);
    MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 50);
    moveControlBy(nullptr, 10, 1);  // a missing control is no error
}

TEST_F(RowMovesTest, HideMovesBothAnswersAndTheNumberOnceAndHidesPictureAndHint) {
    rec.answersPerQuestion = 2;
    rec.answerMode = 2;
    buildQuestionTwo();
    // Hiding question 2 by 200 pixels moves the number and both boxes at each level once: 270
    // becomes 70 and 290 becomes 90. The picture and hint are only hidden and keep their places.
    moveRowControls(rec, kRowHide, SW_HIDE, panel, 200, -1, 2);
    EXPECT_FALSE(visible(picture));
    EXPECT_FALSE(visible(hint));
    EXPECT_EQ(topOf(picture), 10);  // hidden, not moved
    EXPECT_EQ(topOf(number), 70);
    EXPECT_EQ(topOf(boxes[0]), 70);
    EXPECT_EQ(topOf(boxes[1]), 70);
    EXPECT_EQ(topOf(boxes[2]), 90);
    EXPECT_EQ(topOf(boxes[3]), 90);

    // Showing by the same distance with direction +1 undoes the move and makes the picture and
    // hint visible again.
    moveRowControls(rec, kRowShow, SW_SHOWNORMAL, panel, 200, +1, 2);
    EXPECT_TRUE(visible(picture));
    EXPECT_TRUE(visible(hint));
    EXPECT_EQ(topOf(number), 270);
    EXPECT_EQ(topOf(boxes[3]), 290);
}

TEST_F(RowMovesTest, MovesOfCollapsedRowsTakePictureAndHintAlong) {
    rec.answersPerQuestion = 2;
    buildQuestionTwo();
    // A collapsed-row move shifts every control of the question, picture and hint included (10→5,
    // 300→295), and leaves them visible.
    moveRowControls(rec, kRowMoveUp, SW_SHOWNORMAL, panel, 5, -1, 2);
    EXPECT_EQ(topOf(picture), 5);
    EXPECT_EQ(topOf(hint), 295);
    EXPECT_EQ(topOf(number), 265);
    EXPECT_TRUE(visible(picture));
    moveRowControls(rec, kRowMoveDown, SW_SHOWNORMAL, panel, 5, +1, 2);
    EXPECT_EQ(topOf(picture), 10);
    EXPECT_EQ(topOf(hint), 300);
}

TEST_F(RowMovesTest, HintLinesOfEndOfQuizModesStayHiddenUntilCompletion) {
    struct Case {
        // Answer modes 4 and 6 keep the hint hidden after kRowShowLast until completed is 1. Modes
        // 2 and 3 show it at once, and the picture comes back in every case.
        int answerMode, completed;
        bool hintShown;
    } cases[] = {{4, 0, false}, {6, 0, false}, {4, 1, true}, {6, 1, true}, {2, 0, true}, {3, 0, true}};
    rec.answersPerQuestion = 2;
    buildQuestionTwo();
    for (const Case& c : cases) {
        rec.answerMode = c.answerMode;
        rec.completed = c.completed;
        moveRowControls(rec, kRowHide, SW_HIDE, panel, 0, -1, 2);
        EXPECT_FALSE(visible(hint)) << c.answerMode;
        moveRowControls(rec, kRowShowLast, SW_SHOWNORMAL, panel, 0, +1, 2);
        EXPECT_EQ(visible(hint), c.hintShown) << c.answerMode << " completed " << c.completed;
        EXPECT_TRUE(visible(picture));
    }
}

}  // namespace
