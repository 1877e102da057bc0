// The focus kept in view, driven with real keys and clicks: whichever way an answer box gets
// the focus (Tab, Shift+Tab, Up, Down, a click, F1 spreading, the window restored), the panel
// scrolls just enough to show the box and its feedback label; Page Up and Page Down turn a
// page and take the focus to a box in view. The 96-question text quiz and the two-answer
// picture grid, whose Up and Down go through each question's two lines.
#include <gtest/gtest.h>

#include <string>

#include "picture_quiz.h"
#include "screen_check.h"

using namespace e2e;

namespace {

const std::string kQuizzes = std::string(TAMZO_BUILD_DIR) + "/tests/e2e/quizzes/";
const PanelColours kColours = {RGB(0x5A, 0x5F, 0x96), RGB(0, 0, 0)};

int focusedBox(PictureQuiz& quiz) {
    int id = GetDlgCtrlID(quiz.app().focus());
    return id > 4000 && id < 5000 ? id - 4000 : 0;
}

// The focus is in box k (none: any box), and that box and its label are wholly in view.
::testing::AssertionResult focusInView(PictureQuiz& quiz, int k = 0) {
    int focused = 0;
    // Every box the focus was seen in while waiting, for the message when it fails.
    std::string seen;
    // The program may still be handling the key or click, and a busy machine may keep it
    // waiting a while: wait for the whole condition.
    waitUntil([&] {
        int now = focusedBox(quiz);
        if (seen.empty() || now != focused) seen += " " + std::to_string(now);
        focused = now;
        return (focused == k || (k == 0 && focused)) && quiz.boxInView(focused);
    }, 10000);
    if (k && focused != k)
        return ::testing::AssertionFailure() << "the focus is in box " << focused << ", not " << k << " (seen in"
                                             << seen << ")";
    if (!focused) return ::testing::AssertionFailure() << "the focus is in no answer box (seen in" << seen << ")";
    if (!quiz.boxInView(focused)) {
        HWND panel = quiz.app().panel(Panel::Question);
        RECT view = clientRect(panel);
        MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
        RECT box = screenRect(quiz.control(answerBoxId(focused)));
        RECT label = screenRect(quiz.control(feedbackLabelId(focused)));
        return ::testing::AssertionFailure() << "box " << focused << " (" << box.left << ", " << box.top << " to "
                                             << label.right << ", " << label.bottom << ") is not wholly in view ("
                                             << view.left << ", " << view.top << " to " << view.right << ", "
                                             << view.bottom << "; the focus was seen in" << seen << ")";
    }
    return ::testing::AssertionSuccess();
}

void shiftTab(QuizApp& app) {
    app.keyDown(VK_SHIFT);
    app.key(VK_TAB);
    app.keyUp(VK_SHIFT);
}

int screenTop(HWND control) { return screenRect(control).top; }

// Clicks the middle of the part of the control that shows in the panel.
void clickShownPart(PictureQuiz& quiz, HWND control) {
    HWND panel = quiz.app().panel(Panel::Question);
    RECT view = clientRect(panel), shown, r = screenRect(control);
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
    IntersectRect(&shown, &r, &view);
    quiz.app().clickAt((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
}

TEST(FocusInView, TextQuizTabArrowsPagesClickF1AndRestore) {
    PictureQuiz quiz(kQuizzes + "text_long.exe", freshScratchDir("focus-text", "text_long"));
    ASSERT_TRUE(quiz.open());
    QuizApp& app = quiz.app();
    HWND panel = app.panel(Panel::Question);

    // A click in box 1: its feedback label sticks out on the right of an 800-pixel window.
    ASSERT_FALSE(quiz.boxInView(1));
    // (Right after start a click may reach the program before its window is ready for it.)
    for (int clicks = 0; clicks < 3 && !quiz.boxInView(1); ++clicks) {
        app.click(quiz.control(answerBoxId(1)));
        waitUntil([&] { return quiz.boxInView(1); }, 1000);
    }
    EXPECT_TRUE(focusInView(quiz, 1)) << "click";

    // Tab down past the rows in view and Shift+Tab back: the panel follows every step.
    for (int k = 2; k <= 30; ++k) {
        app.key(VK_TAB);
        ASSERT_TRUE(focusInView(quiz, k)) << "Tab";
    }
    for (int k = 29; k >= 25; --k) {
        shiftTab(app);
        ASSERT_TRUE(focusInView(quiz, k)) << "Shift+Tab";
    }
    struct Step {
        WORD key;
        int box;
    } arrows[] = {{VK_DOWN, 26}, {VK_DOWN, 27}, {VK_UP, 26}, {VK_UP, 25}, {VK_UP, 24}};
    for (const Step& s : arrows) {
        app.key(s.key);
        EXPECT_TRUE(focusInView(quiz, s.box)) << (s.key == VK_DOWN ? "Down" : "Up");
    }

    // Page Down: the content moves up by a page (the visible height less one) and the focus,
    // whose box went above the view, comes to the first box in view below it.
    const int page = clientRect(panel).bottom - 1;
    HWND reference = quiz.control(answerBoxId(1));
    int before = screenTop(reference);
    // The content moves first and the focus after it: wait for both.
    app.key(VK_NEXT);
    EXPECT_TRUE(waitUntil([&] { return screenTop(reference) == before - page; }, 3000)) << "Page Down";
    EXPECT_TRUE(waitUntil([&] { return focusedBox(quiz) != 24; }, 10000)) << "Page Down";
    EXPECT_TRUE(focusInView(quiz)) << "Page Down";
    EXPECT_GT(focusedBox(quiz), 24);
    int afterPageDown = focusedBox(quiz);
    app.key(VK_PRIOR);
    EXPECT_TRUE(waitUntil([&] { return screenTop(reference) == before; }, 3000)) << "Page Up";
    EXPECT_TRUE(waitUntil([&] { return focusedBox(quiz) != afterPageDown; }, 10000)) << "Page Up";
    EXPECT_TRUE(focusInView(quiz)) << "Page Up";
    EXPECT_LT(focusedBox(quiz), afterPageDown);
    EXPECT_EQ(panelPaintFaults(panel, kColours), "") << "after the pages";

    // Wheeled away, then the window minimised and restored: the focus comes back to its box,
    // which comes back into view.
    int box = focusedBox(quiz);
    app.pointAt(panel);
    app.wheel(-10);
    // The notches become scroll requests the panel posts itself: wait until they are done.
    int last = screenTop(reference);
    waitUntil([&] {
        Sleep(200);
        int now = screenTop(reference);
        bool still = now == last && now < before - 500;
        last = now;
        return still;
    }, 5000);
    EXPECT_FALSE(quiz.boxInView(box)) << "the wheel";
    SendMessageA(app.mainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(waitUntil([&] { return IsIconic(app.mainWindow()) != 0; }));
    SendMessageA(app.mainWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsIconic(app.mainWindow()); }));
    EXPECT_TRUE(focusInView(quiz, box)) << "restored";

    // F1 in box 96 writes its text into every other box, each given the focus in turn; the
    // focus ends in box 96, in view, and the panel stays where it was rather than racing
    // through every row on the way.
    for (int pages = 0; pages < 6; ++pages) {
        app.key(VK_NEXT);
        ASSERT_TRUE(focusInView(quiz)) << "Page Down";
    }
    for (int presses = 0; presses < 96 && focusedBox(quiz) != 96; ++presses) app.key(VK_DOWN);
    ASSERT_TRUE(focusInView(quiz, 96)) << "Down to the last box";
    ASSERT_TRUE(quiz.answer(96, "mot 96"));
    int lastPage = screenTop(reference);
    app.key(VK_F1);
    EXPECT_TRUE(waitUntil([&] { return windowText(quiz.control(answerBoxId(1))) == "mot 96"; }, 10000));
    EXPECT_TRUE(focusInView(quiz, 96)) << "F1";
    EXPECT_EQ(screenTop(reference), lastPage) << "F1";
    EXPECT_EQ(panelPaintFaults(panel, kColours), "") << "after F1";
    quiz.closeNormally();
}

// Two answers a question, three questions a grid row: Down goes from a question's first line
// to its second, then to the same column of the next grid row, far below the view.
TEST(FocusInView, TwoAnswerGridArrowsFollowTheColumn) {
    PictureQuiz quiz(kQuizzes + "pictures_two.exe", freshScratchDir("focus-grid", "pictures_two"));
    ASSERT_TRUE(quiz.open());
    QuizApp& app = quiz.app();
    // Question 3's first box, in the third column, sticks out on the right.
    ASSERT_FALSE(quiz.boxInView(5));
    clickShownPart(quiz, quiz.control(answerBoxId(5)));
    EXPECT_TRUE(focusInView(quiz, 5)) << "click";
    struct Step {
        WORD key;
        int box;
    } steps[] = {{VK_DOWN, 6}, {VK_DOWN, 11}, {VK_DOWN, 12}, {VK_DOWN, 12}, {VK_UP, 11},
                 {VK_UP, 6},   {VK_UP, 5},    {VK_UP, 5},    {VK_TAB, 6},  {VK_TAB, 7}};
    for (const Step& s : steps) {
        app.key(s.key);
        EXPECT_TRUE(focusInView(quiz, s.box)) << "key " << s.key;
    }
    EXPECT_EQ(panelPaintFaults(app.panel(Panel::Question), kColours), "");
    quiz.closeNormally();
}

}  // namespace
